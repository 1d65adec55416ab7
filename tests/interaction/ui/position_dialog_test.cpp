// The position dialog wired to its logic, offscreen.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

#include "interaction/ui/position_dialog.h"

namespace interaction::ui::test {
namespace {

void KeyClick(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

QString PicturePath(const char* name) {
    QString dir = qEnvironmentVariable("PELVO_TEST_PNG_DIR");
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + "/" + name;
}

TEST(PositionDialog, ShowsTheCentreTogglesTheHemisphereAndTheFormat) {
    PositionEntry entry;
    int oks = 0, closes = 0;
    PositionDialog::Hooks hooks;
    hooks.chartCentre = [] { return GeoPoint{deg2nrm(10.5), deg2nrm(59 + 54.123 / 60)}; };
    hooks.ok = [&] { ++oks; };
    hooks.close = [&] { ++closes; };
    PositionDialog dialog(entry, hooks);
    dialog.show();
    EXPECT_EQ(dialog.latitudeField()->displayText(), QString::fromUtf8(" 59°54.123' N"));
    EXPECT_EQ(dialog.longitudeField()->displayText(), QString::fromUtf8("010°30.000' E"));
    EXPECT_EQ(entry.entryStep, 1);
    EXPECT_EQ(dialog.okButton()->text(), "Chart centre");

    dialog.latitudeField()->setFocus();
    KeyClick(&dialog, Qt::Key_Up);
    EXPECT_EQ(dialog.latitudeField()->displayText(), QString::fromUtf8(" 59°54.123' S"));
    EXPECT_EQ(entry.latitude.back(), 'S');

    dialog.ToggleFormat();
    EXPECT_EQ(dialog.latitudeField()->displayText(), QString::fromUtf8(" 59°54'07\" N"));
    dialog.ToggleKeypad();
    EXPECT_EQ(dialog.height(), 300);
    EXPECT_TRUE(dialog.grab().save(PicturePath("position_dialog.png")));

    KeyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
    KeyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace interaction::ui::test
