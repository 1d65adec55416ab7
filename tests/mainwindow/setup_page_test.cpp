// The "Setup" page: a deeper draught raises the safety contour it hands
// over, "World" and "Professional+" exclude each other, the menu returns to
// its title after each choice, and the page is grabbed to PNG.

#include "mainwindow/commands/setup_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>

#include <vector>

using namespace mainwindow;

namespace {

TEST(SetupPage, DraughtChartSetsVolumeAndMenu) {
    SetupPage page;
    page.resize(620, 360);
    page.limits = {20, 200, 5};
    SetupPageValues shown;
    shown.draughtDm = 93;
    shown.safetyContour = 10;
    shown.chartSets = {"World [2]", "Professional+", "Harbour ENC"};
    shown.chartSetOn = {true, false, true};
    shown.alarmPosition = 2;
    std::vector<SetupChoice> choices;
    SetupPageValues handed;
    page.changed = [&](const SetupPageValues& v, SetupChoice c) {
        handed = v;
        choices.push_back(c);
    };
    std::vector<SetupMenuEntry> opened;
    page.setupMenu = [&](SetupMenuEntry e) { opened.push_back(e); };
    page.Show(shown);
    EXPECT_EQ(page.findChild<QLineEdit*>("edDraught")->text(), " 9.3 m");
    EXPECT_TRUE(choices.empty());

    // 12.4 m: the contour of 10 m goes to 13 m; the limit holds at 20 m.
    page.findChild<QSpinBox*>("udDraught")->setValue(124);
    EXPECT_EQ(handed.draughtDm, 124);
    EXPECT_EQ(handed.safetyContour, 13);
    page.findChild<QSpinBox*>("udDraught")->setValue(250);
    EXPECT_EQ(handed.draughtDm, 200);
    // Typed with a comma on any locale.
    page.findChild<QLineEdit*>("edDraught")->setText("8,5");
    emit page.findChild<QLineEdit*>("edDraught")->editingFinished();
    EXPECT_EQ(handed.draughtDm, 85);
    EXPECT_EQ(handed.safetyContour, 20);  // never lowered

    // Ticking "Professional+" drops "World".
    QListWidget* sets = page.findChild<QListWidget*>("cklDataSet");
    sets->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(handed.chartSetOn, (std::vector<bool>{false, true, true}));
    page.findChild<QSlider*>("tbAlarmVolume")->setValue(4);
    EXPECT_EQ(handed.alarmPosition, 4);
    EXPECT_EQ(choices.back(), SetupChoice::kAlarmVolume);

    QComboBox* menu = page.findChild<QComboBox*>("cmbSetup");
    emit menu->activated(1);
    EXPECT_EQ(opened, (std::vector<SetupMenuEntry>{SetupMenuEntry::kChartCatalogue}));
    EXPECT_EQ(menu->currentIndex(), 0);

    const QString folder = QDir::temp().filePath("pelvo3-settings-pages");
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + "/setup.png"));
}

}  // namespace
