// The "Boat/TGT" page: the controls show the values they are given, each
// change hands over the whole set with the choice that changed, the class-B
// note follows its box, and the page is grabbed to PNG.

#include "mainwindow/commands/target_settings_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSlider>

#include <vector>

using namespace mainwindow;

namespace {

TEST(TargetSettingsPage, ShowsValuesAndHandsOverEachChange) {
    TargetSettingsPage page;
    page.resize(620, 380);
    TargetPageValues shown;
    shown.aisRange = 3;   // 12 NM
    shown.aisActive = 4;  // 6 NM
    shown.aisTrack = 12;  // 12 h.(6m)
    shown.cpaPos = 1;
    shown.shipOutline = true;
    shown.boatOff = 4;
    std::vector<TargetChoice> choices;
    TargetPageValues handed;
    page.changed = [&](const TargetPageValues& v, TargetChoice c) {
        handed = v;
        choices.push_back(c);
    };
    page.Show(shown);
    EXPECT_TRUE(choices.empty());  // showing is no change
    EXPECT_EQ(page.findChild<QComboBox*>("cmbAisRange")->currentText(), "12 NM");
    EXPECT_EQ(page.findChild<QComboBox*>("cmbAisTrack")->currentText(), "12 h.(6m)");
    EXPECT_TRUE(page.findChild<QCheckBox*>("ckShipoutline")->isChecked());
    EXPECT_EQ(page.findChild<QSlider*>("tbBoatOff")->value(), 4);
    EXPECT_TRUE(page.findChild<QLabel*>("txAisClassBMore")->isHidden());

    page.findChild<QComboBox*>("cmbAisActive")->setCurrentIndex(0);  // "off"
    page.findChild<QCheckBox*>("ckAisClassB")->click();
    page.findChild<QCheckBox*>("ckAisRelCrs")->click();
    page.findChild<QComboBox*>("cmbAisRange")->setCurrentIndex(8);  // "no limit"
    EXPECT_EQ(choices, (std::vector<TargetChoice>{TargetChoice::kActiveRange, TargetChoice::kClassB,
                                                  TargetChoice::kRelativeCog, TargetChoice::kAisRange}));
    EXPECT_EQ(handed.aisActive, 0);
    EXPECT_EQ(handed.aisRange, 8);
    EXPECT_TRUE(handed.hideClassB && handed.relativeCog && handed.shipOutline);
    EXPECT_EQ(handed.aisTrack, 12);
    EXPECT_FALSE(page.findChild<QLabel*>("txAisClassBMore")->isHidden());

    const QString folder = QDir::temp().filePath("pelvo3-settings-pages");
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + "/boat_tgt.png"));
}

}  // namespace
