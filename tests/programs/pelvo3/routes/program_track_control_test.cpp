// The autopilot panel in the running program: the buttons in the main
// window's right-hand panel, the readiness check over the sensors, the ship
// and the monitored leg with the refusals told, the commands of a track
// and a heading request in their order, and the sensor input's hooks that
// show the autopilot's mode and enable the buttons.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/routes/program_track_control.h"
#include "routemonitor/route_fixture.h"
#include "sensors/autopilot_input.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "shell/cycles/initial_settings.h"
#include "shell/settings_block.h"

using namespace pelvo3;

namespace {

using routemonitor::testing::MakeZigZag;
using routemonitor::testing::Offset;

TEST(ProgramTrackControl, ChecksTheMonitoredLegTellsRefusalsAndSendsInOrder) {
    ProgramContext context = MakeProgramContext();
    shell::SettingsRecord& settings = context.records.settings;
    settings.tcApType = 2;
    settings.tcCrsDelta = 20;
    settings.tcSpeedMin = 2;
    settings.tcLaneDelta = 0;
    settings.tcTurnStd = 5;
    settings.tcClassAW = 1;
    for (int32_t& t : context.records.sensorTimeouts) t = 10;
    shell::R_typ& route = context.records.primaryRoute;
    MakeZigZag(route);
    sensors::OwnShipState& ship = context.records.ownShip;
    const shell::ChartPoint position = Offset(Offset(routemonitor::PositionOf(route.wp[0]), 90, 5), 0, 0.05);
    ship.ownPosition = {position.lon, position.lat};
    ship.ownPositionValid = true;
    ship.cog = 90;
    ship.sog = 12;

    mainwindow::MainWindow window;
    window.SetContext(&context);
    ProgramTrackControl track(context);
    std::vector<std::string> boxes;
    std::vector<mainwindow::trackcontrol::Command> sent;
    track.auxText = [](int key) { return "text " + std::to_string(key); };
    track.box = [&](const std::string& caption, const std::string& text) {
        EXPECT_EQ(caption, "Track Control");
        boxes.push_back(text);
    };
    track.sent = [&](const mainwindow::trackcontrol::Command& c) { sent.push_back(c); };
    track.ConnectMainWindow(window);
    auto* trackButton = window.findChild<QPushButton*>("btnApTrack");
    auto* headingButton = window.findChild<QPushButton*>("btnApHdg");
    auto* mode = window.findChild<QLabel*>("pnApMode");
    ASSERT_TRUE(trackButton && headingButton && mode);
    EXPECT_EQ(mode->text(), "Offline");

    // No monitored route: refused, nothing sent.
    trackButton->click();
    EXPECT_EQ(boxes, (std::vector<std::string>{"text 16"}));
    EXPECT_TRUE(sent.empty());

    ProgramRouteMonitor monitor(context);
    monitor.Start();
    monitor.RequestActivation();  // as the activate button does
    monitor.Tick(routemonitor::CycleGate{});
    monitor.Tick(routemonitor::CycleGate{});
    ASSERT_TRUE(monitor.state().monitoring);
    const int current = monitor.state().fromWaypoint;
    ASSERT_GE(current, 1);

    // A lost sensor stops the request at once.
    boxes.clear();
    context.records.sensorTimeouts[4] = -1;  // heading 1
    trackButton->click();
    EXPECT_EQ(boxes, (std::vector<std::string>{"text 26"}));
    EXPECT_TRUE(sent.empty());

    // Ready: the extended set in its order, the request countdown running.
    boxes.clear();
    context.records.sensorTimeouts[4] = 10;
    sensors::routeMonitorLink.trackModeConfirm = 2;
    EXPECT_TRUE(track.Track());
    EXPECT_EQ(sensors::routeMonitorLink.trackModeConfirm, 0) << "the waypoints ahead went with the request";
    EXPECT_TRUE(boxes.empty());
    // The approach warning comes as early as the end-of-track warning times say.
    const shell::SettingsRecord& block = context.records.settings;
    const int warnSeconds = cycles::EndOfTrackWarningTimes(block.tcWarning, block.tcApType).firstSeconds;
    EXPECT_EQ(sent, mainwindow::trackcontrol::TrackRequestCommands(track.SettingsNow(), current, route.count, warnSeconds));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(track.countdowns().trackRequest, 30);
    track.SecondTick();
    EXPECT_EQ(track.countdowns().trackRequest, 29);

    // Too slow: each failing test is told, then the refusal.
    sent.clear();
    ship.sog = 0.5;
    trackButton->click();
    EXPECT_EQ(boxes, (std::vector<std::string>{"text 23", "text 16"}));
    EXPECT_TRUE(sent.empty());

    // Heading: "C", the track request ended, the hold from the button only.
    headingButton->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, 1u);
    EXPECT_EQ(sent[0].letter, 'C');
    EXPECT_EQ(track.countdowns().trackRequest, 0);
    EXPECT_EQ(track.countdowns().headingRequest, 20);
    EXPECT_EQ(track.countdowns().headingHold, 5);

    // The sensor input's hooks reach the panel on the main thread.
    sensors::ApHooks().showMode('T', "Track control", 1);
    sensors::ApHooks().setTrackButton(false);
    sensors::Hooks().sendHeadingModeCommand();
    QApplication::processEvents();
    EXPECT_EQ(mode->text(), "Track control");
    EXPECT_FALSE(trackButton->isEnabled());
    EXPECT_EQ(sent.size(), 2u);

    track.Stop();
    EXPECT_FALSE(sensors::ApHooks().showMode);
    EXPECT_FALSE(sensors::Hooks().sendHeadingModeCommand);
    monitor.Stop();
}

}  // namespace
