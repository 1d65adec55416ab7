// Draught and wheel-over edits, video inputs, vessel watch and the route bar.

#include "mainwindow/commands/panel_buttons.h"
#include "mainwindow/commands/safety_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace mainwindow::panelbuttons;

TEST(PanelButtons, EditsReadTheSameOnEveryLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale)) continue;
        EXPECT_EQ(ParseDraughtEdit("9,5 m"), 95) << locale;
        EXPECT_EQ(ParseDraughtEdit("9.5"), 95) << locale;
        EXPECT_EQ(mainwindow::safetysettings::ParseWheelOver("0.25 m."), 25) << locale;
        EXPECT_EQ(mainwindow::safetysettings::ParseWheelOver("0,25"), 25) << locale;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(mainwindow::safetysettings::ParseWheelOver("-"), -1);
    EXPECT_EQ(mainwindow::safetysettings::ParseWheelOver(" -- "), -1);
    EXPECT_EQ(ParseDraughtEdit("900"), 500);
    EXPECT_FALSE(ParseDraughtEdit("9,"));
    EXPECT_FALSE(mainwindow::safetysettings::ParseWheelOver("abc"));
}

TEST(PanelButtons, VideoInputs) {
    VideoSetup s;
    s.allowed = true;
    s.inputPort[0] = 2;
    s.chartInput = 1;
    EXPECT_FALSE(ShowVideoInput(s, 4).select);
    EXPECT_FALSE(ShowVideoInput(s, -1).select);
    VideoStep step = ShowVideoInput(s, 0);
    EXPECT_EQ(step.command, 31);
    EXPECT_TRUE(step.shown);
    s.secondMonitor = true;
    EXPECT_EQ(ShowVideoInput(s, 0).command, 33);
    EXPECT_EQ(HideVideoInput(s), 32);
    // An input that is not wired sends nothing but is still selected.
    step = ShowVideoInput(s, 1);
    EXPECT_TRUE(step.select);
    EXPECT_FALSE(step.command);
    // Standby holds the monitor unless a keypad is attached.
    s.standby = true;
    EXPECT_FALSE(ShowVideoInput(s, 0).command);
    s.keypadAttached = true;
    EXPECT_TRUE(ShowVideoInput(s, 0).command);
    s.chartInput = -1;
    EXPECT_FALSE(HideVideoInput(s));
}

TEST(PanelButtons, VesselWatchRouteBarAndWind) {
    EXPECT_FALSE(VesselWatchAlertCode(0));
    EXPECT_EQ(VesselWatchAlertCode(1), 550);
    EXPECT_EQ(VesselWatchAlertCode(2), 282);
    EXPECT_TRUE(RouteBarFliesOut(4, 100, true, true, false));
    EXPECT_FALSE(RouteBarFliesOut(5, 100, true, true, false));
    EXPECT_FALSE(RouteBarFliesOut(0, 390, true, true, false));
    EXPECT_FALSE(RouteBarFliesOut(0, 10, true, true, true));
    EXPECT_EQ(NextWindReference("T"), "R");
    EXPECT_EQ(NextWindReference("R"), "T");
    EXPECT_EQ(NextWindReference(""), "T");
}

}  // namespace
