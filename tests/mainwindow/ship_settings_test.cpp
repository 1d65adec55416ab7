// The Setup tab: draught, chart sets, alarm volume and monitor aspect.

#include "mainwindow/commands/ship_settings.h"

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::shipsettings;

TEST(ShipSettings, DraughtIsClampedAndRaisesTheContour) {
    const DraughtLimits limits{20, 150, 5};
    EXPECT_EQ(ChangeDraught(10, limits, 10, false).draughtDm, 20);
    EXPECT_EQ(ChangeDraught(400, limits, 10, false).draughtDm, 150);
    // 12.3 m deep against a 10 m contour: contour and depth to 13 m.
    DraughtResult r = ChangeDraught(123, limits, 10, false);
    EXPECT_EQ(r.contourFloor, 13);
    EXPECT_EQ(r.raisedContour, 13);
    // Lowering the draught never lowers the contour; a chart-led contour is left alone.
    EXPECT_FALSE(ChangeDraught(40, limits, 13, false).raisedContour);
    EXPECT_EQ(ChangeDraught(40, limits, 13, false).contourFloor, 5);
    EXPECT_FALSE(ChangeDraught(123, limits, 10, true).raisedContour);
    EXPECT_EQ(DraughtText(95), " 9.5 m");
}

TEST(ShipSettings, WorldAndProfessionalExcludeEachOther) {
    const std::vector<std::string> names = {"World [2]", "Professional+", "CM93"};
    EXPECT_EQ(ExcludedChartSet(names, {true, true, false}, 0), 1);
    EXPECT_EQ(ExcludedChartSet(names, {true, true, false}, 1), 0);
    EXPECT_FALSE(ExcludedChartSet(names, {true, false, true}, 2));
}

TEST(ShipSettings, VolumeAndBuzzer) {
    const AlarmVolume v = AlarmVolumeAt(2, 10000, 50000);
    EXPECT_EQ(v.volume, 30000);
    EXPECT_EQ(v.buzzer, 5);
    EXPECT_EQ(AlarmVolumeAt(9, 10000, 50000).volume, 50000);
    EXPECT_EQ(BuzzerText(5, true), "A02,5,5");
    EXPECT_EQ(BuzzerText(5, false), "A02,6,5");
}

}  // namespace
