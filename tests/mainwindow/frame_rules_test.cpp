// The main window's frame rules without a display: the tool bars fitted to
// the screen, the sensor read-outs stacked in the right-hand panel, and the
// notice bar with its countdown.

#include <gtest/gtest.h>

#include <array>

#include "mainwindow/message_panel.h"
#include "mainwindow/sensor_panel_stack.h"
#include "mainwindow/toolbar_fit.h"
#include "shell/sensor_slots.h"

using namespace mainwindow;

namespace {

TEST(FitToolbarsToScreen, ButtonsGiveWayByScreenSize) {
    struct Case {
        int width, height;
        bool crowding;
        bool world, optional, twins, forceHide;
    };
    const Case cases[] = {
        {1280, 1024, true, true, false, false, false},   // exactly 1280 with all five: "World" goes
        {1280, 1024, false, false, false, false, false},
        {1920, 1080, true, false, false, false, false},
        {1279, 1024, true, false, true, false, false},   // narrower: the seven optional buttons go
        {1280, 1023, false, false, false, true, false},  // lower: their vertical twins go
        {1024, 600, false, false, true, true, true},     // 600 high: "Hide" is ticked and hidden
        {1024, 601, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        toolbarfit::Input in;
        in.screenWidth = c.width;
        in.screenHeight = c.height;
        in.crowdingButtonsShown = c.crowding;
        in.buttonCount = 40;
        const toolbarfit::Fit f = toolbarfit::FitToolbarsToScreen(in);
        EXPECT_EQ(f.hideWorldPreset, c.world) << c.width << "x" << c.height;
        EXPECT_EQ(f.hideOptional, c.optional) << c.width << "x" << c.height;
        EXPECT_EQ(f.hideOptionalTwins, c.twins) << c.width << "x" << c.height;
        EXPECT_EQ(f.forceHide, c.forceHide) << c.width << "x" << c.height;
    }
}

TEST(FitToolbarsToScreen, ButtonSizesAndTheLogo) {
    toolbarfit::Input in;
    in.screenWidth = 1280;
    in.screenHeight = 1024;
    in.buttonCount = 40;
    toolbarfit::Fit f = toolbarfit::FitToolbarsToScreen(in);
    EXPECT_EQ(f.buttonWidth, 26);     // (1280 - 202) / 40
    EXPECT_EQ(f.separatorWidth, 39);  // 1280 - 26 x 40 - 201
    in.screenWidth = 100;             // never a separator narrower than a pixel
    EXPECT_EQ(toolbarfit::FitToolbarsToScreen(in).separatorWidth, 1);

    in.verticalToolbar = true;
    in.buttonCount = 30;
    in.logoHeight = 60;
    f = toolbarfit::FitToolbarsToScreen(in);
    EXPECT_EQ(f.toolBar2Height, 1024);
    EXPECT_EQ(f.buttonHeight, 29);  // 1024 / 34.5
    EXPECT_FALSE(f.showLogo);
    in.screenHeight = 1200;
    f = toolbarfit::FitToolbarsToScreen(in);
    EXPECT_EQ(f.buttonHeight, 32);  // (1200 - 60 - 2) / 34.5
    EXPECT_TRUE(f.showLogo);
    EXPECT_EQ(f.logoLeft, 2);
    EXPECT_EQ(f.logoTop, 1200 - 60 - 2);
}

struct Sensors {
    std::array<int, shell::kSensorTimeoutSlots> t{};
    Sensors& Valid(std::initializer_list<int> valid) {
        for (int s : valid) t[static_cast<std::size_t>(s)] = 5;
        return *this;
    }
};

sensorpanels::Stack Arrange(const Sensors& s, std::set<std::string, std::less<>> visible, int expand,
                            int screenHeight = 1024) {
    sensorpanels::Input in;
    in.timeouts = s.t;
    in.visible = std::move(visible);
    in.screenHeight = screenHeight;
    return sensorpanels::ArrangeSensorPanels(in, expand);
}

TEST(ArrangeSensorPanels, WindAndDriftShowOnlyWhileTheirSensorsDeliver) {
    const Sensors none;
    sensorpanels::Stack s = Arrange(none, {"GpsPanel", "CursPanel"}, sensorpanels::kExpandNone);
    EXPECT_TRUE(s.Shown("DepthPanel"));
    EXPECT_FALSE(s.Shown("WindPanel"));
    EXPECT_FALSE(s.Shown("WindBevel"));
    EXPECT_FALSE(s.Shown("DriftPanel"));
    EXPECT_FALSE(s.Shown("DriftBevel"));

    Sensors all;
    all.Valid({shell::kTimeoutRelativeWind, shell::kTimeoutCogSog2, shell::kTimeoutHeading1, shell::kTimeoutSpeedLog});
    s = Arrange(all, {"GpsPanel"}, sensorpanels::kExpandNone);
    EXPECT_TRUE(s.Shown("WindPanel"));
    EXPECT_TRUE(s.Shown("DriftPanel"));

    // No log speed: no drift, but the drift button still opens the expanded form.
    Sensors noLog;
    noLog.Valid({shell::kTimeoutRelativeWind, shell::kTimeoutCogSog1, shell::kTimeoutHeading2});
    s = Arrange(noLog, {"GpsPanel"}, sensorpanels::kExpandNone);
    EXPECT_FALSE(s.Shown("DriftPanel"));
    EXPECT_FALSE(s.Shown("DriftBevel"));
    s = Arrange(noLog, {"GpsPanel"}, sensorpanels::kExpandDrift);
    EXPECT_TRUE(s.Shown("DriftPanelX"));
    EXPECT_FALSE(s.Shown("DriftPanel"));

    // An expanded wind rose folds away when the wind stops; the depth history stays.
    s = Arrange(none, {"GpsPanel", "WindPanelX", "DepthPanelX"}, sensorpanels::kExpandNone);
    EXPECT_FALSE(s.Shown("WindPanelX"));
    EXPECT_FALSE(s.Shown("WindPanel"));
    EXPECT_TRUE(s.Shown("DepthPanelX"));
    EXPECT_FALSE(s.Shown("DepthPanel"));
}

TEST(ArrangeSensorPanels, StacksTopDownAndSizesTheGpsPanel) {
    Sensors all;
    all.Valid({shell::kTimeoutRelativeWind, shell::kTimeoutCogSog1, shell::kTimeoutHeading1, shell::kTimeoutSpeedLog});
    sensorpanels::Stack s = Arrange(all, {"GpsPanel", "CursPanelB", "BrgPanelY", "RoutePanel", "WpPanel", "ToolDlg"},
                                    sensorpanels::kExpandWind);
    const std::vector<std::string> order = {"GpsPanel",   "BearingBevel", "CursPanelB", "CursorBevel", "BrgPanelY",
                                            "EblBevel",   "RoutePanel",   "RouteBevel", "DepthPanel",  "DepthBevel",
                                            "WindPanelX", "WindBevel",    "DriftPanel", "DriftBevel"};
    EXPECT_EQ(s.order, order);
    EXPECT_EQ(s.gpsPanelHeight, 149);
    EXPECT_EQ(Arrange(all, {"GpsPanel", "WpPanel", "ToolDlg"}, 0, 1080).gpsPanelHeight, 179);
    EXPECT_EQ(Arrange(all, {"GpsPanel", "WpPanel"}, 0).gpsPanelHeight, 179);
    // No cursor panel shows: the last form is taken; no bearing panel: no bevel.
    s = Arrange(Sensors{}, {"GpsPanelX"}, 0);
    EXPECT_EQ(s.order[0], "GpsPanelX");
    EXPECT_EQ(s.gpsPanelHeight, 0);
    EXPECT_EQ(s.order[2], "CursPanelY");
    EXPECT_FALSE(s.Shown("EblBevel"));
}

messagepanel::Notice NoticeOf(messagepanel::Kind kind, int countdown, std::string button1, std::string line2 = {},
                              std::string button2 = {}) {
    messagepanel::Notice n;
    n.line1 = "Line one";
    n.line2 = std::move(line2);
    n.kind = kind;
    n.countdown = countdown;
    n.button1 = std::move(button1);
    n.button2 = std::move(button2);
    return n;
}

TEST(MessagePanel, RowsButtonsAndPlace) {
    messagepanel::MessagePanel p;
    p.Show(NoticeOf(messagepanel::kPlain, -1, "OK"), 1000, 0, 500);
    EXPECT_TRUE(p.look().shown);
    EXPECT_EQ(p.look().height, 41);  // one row: line 1 and button 1
    EXPECT_FALSE(p.look().line2Shown);
    EXPECT_FALSE(p.look().button2Shown);
    EXPECT_EQ(p.look().left, 250);
    p.Show(NoticeOf(messagepanel::kNewCharts, -1, "Load Charts", "", "Later"), 1000, 40, 500);
    EXPECT_EQ(p.look().height, 73);  // a second button takes the second row
    EXPECT_EQ(p.look().button2Top, 40);
    EXPECT_EQ(p.look().buttonWidth, 91);
    EXPECT_EQ(p.look().left, 230);
    EXPECT_EQ(p.Button1(), messagepanel::Action::kLoadNewCharts);
    EXPECT_FALSE(p.look().shown);
    p.Show(NoticeOf(messagepanel::kNewCharts, -1, "Load Charts", "", "Later"), 1000, 0, 500);
    EXPECT_EQ(p.Button2(), messagepanel::Action::kNone);
    EXPECT_FALSE(p.look().shown);
}

TEST(MessagePanel, AnOfferedRouteIsNotTakenWhenItsTimeRunsOut) {
    messagepanel::MessagePanel p;
    p.Show(NoticeOf(messagepanel::kOfferedRoute, 300, "Yes", "Select this route as primary now?", "No"), 1000, 0, 500);
    for (int i = 0; i < 299; ++i) p.Second("Close");
    EXPECT_TRUE(p.look().shown);
    p.Second("Close");
    EXPECT_FALSE(p.look().shown);
    EXPECT_EQ(p.countdown(), -1);
}

TEST(MessagePanel, ACountdownShowsItsSecondsFromAMinuteOnInRisingColours) {
    messagepanel::MessagePanel p;
    p.Show(NoticeOf(messagepanel::kCountdown, 90, "Restart"), 1000, 0, 500);
    EXPECT_EQ(p.look().buttonWidth, 123);
    for (int i = 0; i < 29; ++i) p.Second("Close");
    EXPECT_EQ(p.look().button1, "Restart");
    EXPECT_EQ(p.look().style, messagepanel::kNormalStyle);
    p.Second("Close");
    EXPECT_EQ(p.look().button1, "Close (60)");
    EXPECT_EQ(p.look().style, messagepanel::kNoticeStyle);
    // The same notice again keeps the running countdown.
    p.Show(NoticeOf(messagepanel::kCountdown, 90, "Restart"), 1000, 0, 500);
    EXPECT_EQ(p.look().button1, "Restart");
    EXPECT_EQ(p.countdown(), 60);
    for (int i = 0; i < 50; ++i) p.Second("Close");
    EXPECT_EQ(p.look().style, messagepanel::kUrgentStyle);
    p.Show(NoticeOf(messagepanel::kCountdown, 90, "Restart"), 1000, 0, 500);
    EXPECT_EQ(p.look().button1, "Restart (10)");
    for (int i = 0; i < 10; ++i) p.Second("Close");
    EXPECT_FALSE(p.look().shown);
}

}  // namespace
