// The brilliance panel: when it opens, how long it stays, what the slider
// gives the monitor.

#include "mainwindow/brilliance_panel.h"

#include <gtest/gtest.h>

#include "fake_controls.h"

namespace {

using namespace mainwindow::brilliancepanel;

TEST(BrilliancePanel, OpensOnASteeredMonitorAndHidesTenSecondsAfterTheLastTouch) {
    FakeControls c;
    c.Add(kPanel).visible = false;
    c.Add(kSlider);
    BrilliancePanel panel(c);
    EXPECT_FALSE(panel.DropDown(0, true));  // a monitor the program does not steer
    EXPECT_FALSE(panel.DropDown(kSteeredMonitorType, false));
    EXPECT_FALSE(c.IsVisible(kPanel));
    ASSERT_TRUE(panel.DropDown(kSteeredMonitorType, true));
    EXPECT_TRUE(c.IsVisible(kPanel));
    for (int i = 0; i < 9; ++i) panel.Second();
    EXPECT_TRUE(c.IsVisible(kPanel));
    c.SetValue(kSlider, 3);
    panel.Moved(255);  // a touch: ten seconds more
    for (int i = 0; i < 9; ++i) panel.Second();
    EXPECT_TRUE(c.IsVisible(kPanel));
    panel.Second();
    EXPECT_FALSE(c.IsVisible(kPanel));
    // Hidden by the mariner meanwhile: no second hide, no count below 0.
    panel.Second();
    EXPECT_EQ(panel.countdown(), 0);
}

TEST(BrilliancePanel, SliderFollowsTheStoredBrightnessAndAMoveGivesTheStepsLevel) {
    FakeControls c;
    c.Add(kPanel);
    c.Add(kSlider);
    BrilliancePanel panel(c);
    panel.Position(85);  // the night default lies in the step from 82 to 115
    EXPECT_EQ(c.Value(kSlider), 6);
    EXPECT_EQ(StoredBrightness(2, 255, 240, 85), 85);
    EXPECT_EQ(StoredBrightness(7, 255, 240, 85), 255);
    // Within its step the stored brightness stays (green); elsewhere the step's own level (red).
    mainwindow::displaycommands::SliderMove move = panel.Moved(85);
    EXPECT_TRUE(move.green);
    EXPECT_EQ(move.sliderBrightness, 85);
    c.SetValue(kSlider, 2);
    move = panel.Moved(85);
    EXPECT_FALSE(move.green);
    EXPECT_EQ(move.sliderBrightness, 15);
    panel.Calibrate(255);
    EXPECT_EQ(c.Value(kSlider), 9);
}

}  // namespace
