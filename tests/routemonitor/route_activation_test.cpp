// Activation, the next stop and the end of monitoring, with full routes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "route_fixture.h"
#include "routemonitor/route_activation.h"
#include "routemonitor/position_jump.h"
#include "routemonitor/route_monitor.h"

namespace routemonitor {
namespace {

using testing::At;
using testing::Offset;
using testing::RecordingAlerts;

// A straight route of n waypoints 1 NM apart along 60 N.
void MakeLongRoute(shell::R_typ& route, int n) {
    ResetRoute(route);
    shell::ChartPoint p = At(60.0, 5.0);
    for (int i = 0; i < n; ++i) {
        route.wp[i].lon = p.lon;
        route.wp[i].lat = p.lat;
        p = Offset(p, i % 2 ? 80 : 100, 1.0);
    }
    route.count = n;
    route.routeId = 3;
    route.mode = 1;
    FillRouteDefaults(route);
    PrepareRouteGeometry(route);
}

TEST(NextStopTest, FirstDelayElseTheLastWaypoint) {
    auto route = std::make_unique<shell::R_typ>();
    MakeLongRoute(*route, 10);
    MonitorState state;
    state.fromWaypoint = 2;
    EXPECT_EQ(FindNextActiveWaypoint(*route, state), 9);
    route->wp[5].delay = 10;
    EXPECT_EQ(FindNextActiveWaypoint(*route, state), 5);
    state.fromWaypoint = 600;
    FindNextActiveWaypoint(*route, state);
    EXPECT_EQ(state.fromWaypoint, 499);
}

TEST(NextStopTest, TheLastWaypointOfAFullRouteCanBeTheNextStop) {
    auto route = std::make_unique<shell::R_typ>();
    MakeLongRoute(*route, shell::kRouteMaxWaypoints);
    MonitorState state;
    state.fromWaypoint = 10;
    EXPECT_EQ(FindNextActiveWaypoint(*route, state), 499);
    state.fromWaypoint = 499;
    EXPECT_EQ(FindNextActiveWaypoint(*route, state), 499);
    route->wp[499].delay = 5;
    state.fromWaypoint = 498;
    EXPECT_EQ(FindNextActiveWaypoint(*route, state), 499);
}

TEST(ActivationTest, AFullRouteIsActivatedWithoutWritingPastIt) {
    auto route = std::make_unique<shell::R_typ>();
    MakeLongRoute(*route, shell::kRouteMaxWaypoints);
    route->wp[500].rateOfTurn = 12345;  // the slot after the route
    MonitorState state;
    MonitorResults results;
    OwnShipInput own;
    own.positionValid = true;
    own.sog = 10;
    own.steeringCourse = 90;
    own.position = PositionOf(route->wp[498]);
    MonitorSettings settings;
    ActivateRoute(*route, state, results, own, settings, ActivationRequest{}, MonitorHooks{}, ActivationHooks{});
    EXPECT_EQ(route->wp[500].rateOfTurn, 12345);
    EXPECT_NE(route->wp[499].rateOfTurn, 0);
    EXPECT_EQ(state.toWaypoint, 499);

    // Monitoring reaches the 500th waypoint and ends there.
    settings.waypointAlarm = true;
    RouteMonitor monitor(state, results);
    RecordingAlerts alerts;
    state.activationCountdown = 0;
    state.fromWaypoint = 499;
    own.position = Offset(PositionOf(route->wp[499]), 90, 0.05);
    const CycleOutcome out = monitor.Monitor(*route, own, settings, CycleGate{}, &alerts, MonitorHooks{});
    EXPECT_TRUE(out.finalPassed);
    EXPECT_EQ(state.fromWaypoint, 499);
    EXPECT_EQ(alerts.Count("raise", alertcode::kFinalWaypoint), 1);
    EXPECT_EQ(route->wp[500].rateOfTurn, 12345);
}

TEST(ActivationTest, RequestedStartWaypointAndActivationOff) {
    auto route = std::make_unique<shell::R_typ>();
    MakeLongRoute(*route, 20);
    MonitorState state;
    MonitorResults results;
    OwnShipInput own;
    own.position = PositionOf(route->wp[0]);
    own.steeringCourse = 90;
    ActivationRequest request;
    request.activateAutomatically = false;
    ActivationOutcome out =
        ActivateRoute(*route, state, results, own, {}, request, MonitorHooks{}, ActivationHooks{});
    EXPECT_FALSE(out.monitoringSwitchedOn);
    EXPECT_FALSE(state.monitoring);
    EXPECT_EQ(route->mode, 1);
    EXPECT_NE(route->wp[3].rateOfTurn, 0);

    request.activateAutomatically = true;
    request.requestedStartWaypoint = 7;
    int sentTarget = 0;
    ActivationHooks activation;
    activation.queueRouteForSend = [&](int number) { sentTarget = number; };
    request.sendRoute = true;
    out = ActivateRoute(*route, state, results, own, {}, request, MonitorHooks{}, activation);
    EXPECT_TRUE(state.monitoring);
    EXPECT_EQ(state.fromWaypoint, 7);
    EXPECT_EQ(out.requestedStartWaypoint, -1);
    EXPECT_EQ(sentTarget, 8);
}

// The activation writes the active route's file (slot 1 the primary, 2 the
// secondary; none with the route files off); the secondary route is only
// stored, never monitored, and the monitor keeps its target.
TEST(ActivationTest, TheActiveRoutesFileIsWrittenAndOnlyThePrimaryIsMonitored) {
    struct Case {
        bool primary, writeFiles;
        int slotWritten;  // 0: none
        bool monitored;
    };
    for (const Case& c : {Case{true, true, 1, true}, Case{false, true, 2, false}, Case{true, false, 0, true},
                          Case{false, false, 0, false}}) {
        SCOPED_TRACE(std::string(c.primary ? "primary" : "secondary") + (c.writeFiles ? "" : ", no files"));
        auto route = std::make_unique<shell::R_typ>();
        MakeLongRoute(*route, 5);
        route->mode = 0;
        MonitorState state;
        state.fromWaypoint = 3;
        MonitorResults results;
        OwnShipInput own;
        own.position = PositionOf(route->wp[0]);
        own.steeringCourse = 90;
        ActivationRequest request;
        request.primaryIsActive = c.primary;
        request.writeRouteFiles = c.writeFiles;
        std::vector<int> written;
        int routingLoads = 0;
        ActivationHooks activation;
        activation.writeRouteFile = [&](int slot) { written.push_back(slot); };
        activation.loadRoutingResult = [&] { ++routingLoads; };
        const ActivationOutcome out =
            ActivateRoute(*route, state, results, own, {}, request, MonitorHooks{}, activation);
        EXPECT_EQ(written, c.slotWritten ? std::vector<int>{c.slotWritten} : std::vector<int>{});
        EXPECT_EQ(route->mode, 1);
        EXPECT_GE(routingLoads, 1);
        EXPECT_EQ(out.monitoringSwitchedOn, c.monitored);
        EXPECT_EQ(state.monitoring, c.monitored);
        if (!c.monitored) {
            EXPECT_EQ(state.fromWaypoint, 3) << "the primary route's target stays";
        }
    }
}

TEST(ActivationTest, EndOfMonitoringAsksAndClearsTheRouteAlerts) {
    auto route = std::make_unique<shell::R_typ>();
    MakeLongRoute(*route, 5);
    MonitorState state;
    state.monitoring = true;
    state.toWaypoint = 4;
    state.offTrackAlert = true;
    RecordingAlerts alerts;
    alerts.Raise(alertcode::kOffTrackInstance, alertcode::kOffTrack, "Vessel OFF TRACK");
    MonitorSettings settings;
    EXPECT_FALSE(EndRouteMonitoring(*route, state, settings, &alerts, [] { return false; }, MonitorHooks{}));
    EXPECT_EQ(route->routeId, 3);
    EXPECT_TRUE(alerts.Active(alertcode::kOffTrack));
    EXPECT_TRUE(EndRouteMonitoring(*route, state, settings, &alerts, [] { return true; }, MonitorHooks{}));
    EXPECT_EQ(route->routeId, 0);
    EXPECT_EQ(route->mode, 0);
    EXPECT_EQ(state.toWaypoint, -1);
    EXPECT_EQ(state.sentenceResendCounter, 3);
    EXPECT_FALSE(alerts.Active(alertcode::kOffTrack));
}

TEST(ActivationTest, CompanionTotalsFollowTheTarget) {
    auto route = std::make_unique<shell::R_typ>();
    MakeLongRoute(*route, 5);
    MonitorState state;
    state.monitoring = true;
    state.fromWaypoint = 3;
    MonitorResults results;
    results.distanceToWheelOver = 0.4f;
    OwnShipInput own;
    own.sog = 8;  // the legs have no planned speed of their own
    MonitorSettings settings;
    settings.wheelOverDistance = 10;
    const AcrRouteData data = ComputeAcrRouteData(*route, state, results, own, settings, false);
    EXPECT_TRUE(data.monitoringValid);
    double total = 0;
    for (int i = 0; i < 4; ++i) total += route->wp[i].turnArc + route->wp[i].legLength;
    EXPECT_NEAR(data.totalDistance, total, 1e-4);
    const double remaining = 0.5 + route->wp[3].turnArc + route->wp[3].legLength;
    EXPECT_NEAR(data.remainingDistance, remaining, 1e-4);
    EXPECT_NEAR(data.timeToGo, remaining / 8.0 / 24.0, 1e-6);
}

}  // namespace
}  // namespace routemonitor

// How far the own position may move before it counts as a jump: what the
// speed could cover with a margin, never less than 0.5 NM.
TEST(PositionJumpWatchTest, AJumpIsMoreThanTheSpeedCouldCover) {
    struct Case {
        double sog;
        int64_t seconds;
        double reach;
    } cases[] = {
        {0, 0, 0.5},        // the floor: whole-second clock, standing ship
        {10, 1, 0.5},       // a second at 10 kn
        {10, 60, 20.0 / 60},  // a replayed minute: under the floor still
        {20, 3600, 35.0},   // an hour at 20 kn: 1.5 x 20 + 5
        {10, -30, 0.5},     // a clock gone back gives no time
    };
    for (const Case& c : cases)
        EXPECT_NEAR(routemonitor::PositionJumpWatch::ReachNm(c.sog, c.seconds), std::max(c.reach, 0.5), 1e-9)
            << c.sog << " kn " << c.seconds << " s";

    routemonitor::PositionJumpWatch watch;
    routemonitor::OwnShipInput own;
    own.position = routemonitor::testing::At(60, 5);
    own.positionValid = true;
    own.sog = 10;
    own.now = 1000;
    watch.Restart(own);
    own.now = 1060;
    own.position = routemonitor::testing::Offset(own.position, 90, 0.3);
    EXPECT_FALSE(watch.Step(own));
    own.now = 1061;
    own.position = routemonitor::testing::Offset(own.position, 90, 0.6);
    EXPECT_TRUE(watch.Step(own));
    // Lost and back again: nobody knows where the ship went meanwhile.
    own.positionValid = false;
    EXPECT_FALSE(watch.Step(own));
    own.positionValid = true;
    EXPECT_TRUE(watch.Step(own));
    EXPECT_FALSE(watch.Step(own));
}
