// Side panel cycles, the tide button, dead reckoning entry and the position offset.

#include "mainwindow/commands/side_panels.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace mainwindow::sidepanels;

TEST(SidePanels, CyclesAndPages) {
    EXPECT_EQ(NextLayout(0, 4), 1);
    EXPECT_EQ(NextLayout(3, 4), 0);
    EXPECT_EQ(NextLayout(2, 3), 0);
    EXPECT_EQ(MiniSpeed(0), 1);
    EXPECT_EQ(MiniSpeed(9), 6);
    const std::vector<std::string> captions = {"Setup", "Chart", "Boat", "- - - -", "Log"};
    EXPECT_EQ(SettingsPageToOpen(3, captions), 1);
    EXPECT_EQ(SettingsPageToOpen(4, captions), 4);
}

TEST(SidePanels, TideButtonNeverShowsAStalePort) {
    TideButton b = TideButtonOverChartPorts(true, true);
    EXPECT_TRUE(b.hideWindow);
    EXPECT_FALSE(b.buttonDown);
    b = TideButtonOverChartPorts(false, true);
    EXPECT_TRUE(b.showPort);
    EXPECT_TRUE(b.buttonDown);
    // A failed search shows nothing, even when an earlier search found a port.
    b = TideButtonOverChartPorts(false, false);
    EXPECT_FALSE(b.showPort);
    EXPECT_TRUE(b.buttonDown);
}

TEST(PositionOffset, StepsAndTypedOffsets) {
    PositionOffset o;
    std::string text;
    for (int i = 0; i < 10; ++i) text = StepLatitudeOffset(o, true);
    EXPECT_EQ(text, "0.010' N");
    EXPECT_NEAR(o.latitude * 60, 0.010, 1e-9);
    PositionOffset down;
    for (int i = 0; i < 10; ++i) text = StepLatitudeOffset(down, false);
    EXPECT_EQ(text, "0.010' S");
    EXPECT_NEAR(down.latitude * 60, -0.010, 1e-9);
    EXPECT_EQ(StepLongitudeOffset(o, false), "0.001' W");
    PositionOffset typed;
    EXPECT_TRUE(ReadOffsetText("2.500' E", typed));
    EXPECT_NEAR(typed.longitude, 2.5 / 60, 1e-12);
    EXPECT_FALSE(ReadOffsetText("2.500' X", typed));
    EXPECT_FALSE(ReadOffsetText("2.5", typed));
}

}  // namespace
