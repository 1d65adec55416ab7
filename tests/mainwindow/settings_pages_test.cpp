// The Data and Safety settings pages: their controls follow the plain logic,
// Execute hands over what was chosen, and the pages are grabbed to PNG.

#include "mainwindow/commands/settings_pages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <optional>

using namespace mainwindow;

namespace {

QAbstractButton* FunctionEntry(SettingsPages& pages, const QString& text) {
    for (QRadioButton* b : pages.findChild<QWidget*>("rgDataData")->findChildren<QRadioButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

void Grab(QWidget& page, const char* name) {
    const QString folder = QDir::temp().filePath("pelvo3-settings-pages");
    QDir().mkpath(folder);
    const QPixmap picture = page.grab();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(folder + "/" + name + ".png"));
}

TEST(SettingsPages, DataPageFollowsTheFunctionAndHandsOverTheRequest) {
    SettingsPages pages;
    pages.resize(640, 260);
    pages.SetStations({"192.168.10.21", "Bridge aft", "192.168.10.22", ""});
    std::optional<DataRequest> request;
    pages.execute = [&](const DataRequest& r) { request = r; };
    pages.show();
    // Starts on "from file": everything offered, date hidden, old format shown.
    EXPECT_EQ(pages.Function(), datatransfer::kCopyIn);
    EXPECT_FALSE(pages.findChild<QRadioButton*>("rbDataShown")->isEnabled());
    EXPECT_FALSE(pages.findChild<QWidget*>("dtCopyFrom")->isVisible());
    EXPECT_TRUE(pages.findChild<QCheckBox*>("ckOldFormat")->isVisible());

    // "to 2" (entry 3) is a transfer to the third station.
    QAbstractButton* toSecond = FunctionEntry(pages, "to 2");
    ASSERT_NE(toSecond, nullptr);
    toSecond->click();
    EXPECT_EQ(pages.Function(), datatransfer::kTransfer);
    EXPECT_TRUE(pages.findChild<QCheckBox*>("ckDataArea")->isChecked());
    pages.findChild<QCheckBox*>("ckDataArea")->click();  // the whole store, not an area
    pages.findChild<QPushButton*>("btnDataExecute")->click();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->function, datatransfer::kTransfer);
    EXPECT_EQ(request->station, 1);
    EXPECT_EQ(request->selectionMask, 1);
    EXPECT_EQ(request->kinds, (std::array<bool, 4>{true, true, true, true}));

    // "Delete" cannot leave the limited area.
    FunctionEntry(pages, "Delete")->click();
    EXPECT_EQ(pages.Function(), datatransfer::kDelete);
    EXPECT_FALSE(pages.findChild<QCheckBox*>("ckDataArea")->isEnabled());
    FunctionEntry(pages, "to Bridge aft")->click();
    pages.setCurrentIndex(0);
    Grab(pages, "data");
}

TEST(SettingsPages, SafetyPageKeepsTheContourBelowTheKeel) {
    SettingsPages pages;
    pages.resize(480, 420);
    pages.draughtDm = 95;
    pages.minimumSafetyDepth = 5;
    SafetyValues values;
    values.safetyContour = 20;
    values.safetyDepth = 20;
    values.wheelOver = 25;
    values.checkNonEnc = true;
    pages.ShowSafety(values);
    int changes = 0;
    pages.safetyChanged = [&](const SafetyValues&) { ++changes; };
    pages.setCurrentIndex(1);
    pages.show();
    EXPECT_EQ(pages.findChild<QLineEdit*>("edWheelover")->text(), "0.25 NM");
    EXPECT_EQ(pages.findChild<QComboBox*>("cbFwd")->currentText(), " 5 min.");

    // Typing 8 m with a draught of 9.5 m gives 10 m, and the depth follows.
    QLineEdit* typed = pages.findChild<QLineEdit*>("edSafetyContour");
    typed->setText("8 m");
    emit typed->textEdited("8 m");
    EXPECT_EQ(pages.Safety().safetyContour, 10);
    EXPECT_EQ(pages.Safety().safetyDepth, 10);
    EXPECT_EQ(pages.findChild<QLineEdit*>("edSafetyDepth")->text(), " 10 m");
    EXPECT_EQ(typed->text(), "8 m");  // what is being typed is not rewritten under the fingers
    // An unfinished number changes nothing.
    emit typed->textEdited("1,");
    EXPECT_EQ(pages.Safety().safetyContour, 10);
    pages.findChild<QSpinBox*>("udSafetyContour")->setValue(15);
    EXPECT_EQ(pages.Safety().safetyContour, 15);
    EXPECT_GE(changes, 2);
    Grab(pages, "safety");
}

}  // namespace
