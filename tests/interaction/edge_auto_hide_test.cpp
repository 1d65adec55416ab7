// The tool bars and the side panel hiding and coming back at the screen edges.

#include <gtest/gtest.h>

#include "interaction/edge_auto_hide.h"

namespace interaction {
namespace {

TEST(EdgeAutoHide, ToolBarsFollowTheMouseWithAMargin) {
    EdgeLayout off;
    off.toolBar1Height = 40;
    EXPECT_FALSE(EdgeAutoHide(off, 500, 500).Any());  // switches off: nothing moves

    EdgeLayout top = off;
    top.hideToolbar = true;
    EXPECT_EQ(EdgeAutoHide(top, 500, 41).toolBar1, false);
    EXPECT_FALSE(EdgeAutoHide(top, 500, 40).Any());
    top.toolBar1Shown = false;
    EXPECT_FALSE(EdgeAutoHide(top, 500, 30).Any());  // back only well inside its strip
    EXPECT_EQ(EdgeAutoHide(top, 500, 29).toolBar1, true);

    EdgeLayout side;
    side.sideToolbarLayout = true;
    side.hideToolbar = true;
    side.toolBar2Width = 60;
    const EdgeChanges hidden = EdgeAutoHide(side, 70, 5);
    EXPECT_EQ(hidden.toolBar2, false);
    EXPECT_FALSE(hidden.toolBar1);

    EdgeLayout strip;
    strip.hideSideToolbar = true;
    strip.toolBar2Width = 60;
    strip.toolBar2Shown = false;
    strip.screenHeight = 1200;
    EXPECT_EQ(EdgeAutoHide(strip, 29, 500).toolBar2, true);
    EXPECT_EQ(EdgeAutoHide(strip, 29, 500).logo, true);
    EXPECT_FALSE(EdgeAutoHide(strip, 30, 500).Any());
    strip.screenHeight = 1080;
    EXPECT_FALSE(EdgeAutoHide(strip, 29, 500).logo);  // no room for the logo
    strip.toolBar2Shown = true;
    const EdgeChanges gone = EdgeAutoHide(strip, 61, 500);
    EXPECT_EQ(gone.toolBar2, false);
    EXPECT_EQ(gone.logo, false);
}

TEST(EdgeAutoHide, TheSidePanelStaysWhileAnAlertOrTrackControlNeedsIt) {
    EdgeLayout p;
    p.hidePanel = true;
    p.screenWidth = 1920;  // edge at 1890
    const struct {
        bool shown, alarm, track, side;
        int x;
        std::optional<bool> main;
    } cases[] = {
        {true, false, false, false, 1000, false},
        {true, false, false, false, 1890, std::nullopt},  // at the edge: stays
        {false, false, false, false, 1900, std::nullopt},  // within the hysteresis
        {false, false, false, false, 1901, true},
        {false, true, false, false, 100, true},   // an alert brings it back at once
        {true, true, false, false, 100, std::nullopt},  // and keeps it
        {true, false, true, false, 100, std::nullopt},  // so does track control
        {false, false, false, true, 1841, true},  // the side tool bar narrows the screen
    };
    for (const auto& c : cases) {
        EdgeLayout in = p;
        in.mainPanelShown = c.shown;
        in.alarmIndicated = c.alarm;
        in.trackControlEngaged = c.track;
        in.sideToolbarLayout = c.side;
        in.toolBar2Width = 60;
        const EdgeChanges out = EdgeAutoHide(in, c.x, 500);
        EXPECT_EQ(out.mainPanel, c.main) << c.x;
        if (c.main) {
            EXPECT_EQ(out.slavePanel, !*c.main) << c.x;
        }
    }
}

}  // namespace
}  // namespace interaction
