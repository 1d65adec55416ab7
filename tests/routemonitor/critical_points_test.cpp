// Critical points along the monitored route.

#include <gtest/gtest.h>

#include "route_fixture.h"
#include "routemonitor/critical_points.h"
#include "routemonitor/route_activation.h"
#include "routemonitor/route_monitor.h"

namespace routemonitor {
namespace {

using testing::MakeZigZag;
using testing::Offset;
using testing::RecordingAlerts;

class CriticalPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        route = std::make_unique<shell::R_typ>();
        MakeZigZag(*route);
        own.positionValid = true;
        own.sog = 12;
        own.cog = own.steeringCourse = 90;
        hooks.showRouteInfo = [this](int32_t id, int slot, int number) {
            shownId = id;
            shownSlot = slot;
            shownNumber = number;
        };
    }
    shell::ChartPoint Wp(int i) const { return PositionOf(route->wp[i]); }
    void Activate(const shell::ChartPoint& at) {
        own.position = at;
        ActivateRoute(*route, state, results, own, settings, ActivationRequest{}, MonitorHooks{}, {});
    }
    int Check(const shell::ChartPoint& at) {
        own.position = at;
        return CheckCriticalPoints(*route, state, own, &alerts, hooks, MonitorHooks{});
    }

    std::unique_ptr<shell::R_typ> route;
    MonitorState state;
    MonitorResults results;
    MonitorSettings settings;
    OwnShipInput own;
    RecordingAlerts alerts;
    CriticalPointHooks hooks;
    int32_t shownId = 0;
    int shownSlot = -1, shownNumber = 0;
};

TEST_F(CriticalPointTest, WaypointAndSeparatePointAlertOnceWithinTheirDistance) {
    route->wp[2].warnMode = 2;  // miles
    route->wp[2].warnValue = 3;
    route->wp[2].dbId = 41;
    route->wp[2].number = 2;
    route->criticalPointCount = 1;
    shell::WP_typ& cp = route->wp[shell::kFirstCriticalPointSlot];
    const shell::ChartPoint cpAt = Offset(Wp(1), 0, 10);
    cp.lon = cpAt.lon;
    cp.lat = cpAt.lat;
    cp.warnMode = 1;  // minutes at 12 kn: 5 minutes is 1 NM
    cp.warnValue = 5;
    Activate(Offset(Wp(0), 90, 1));
    state.activationCountdown = 0;

    EXPECT_EQ(Check(Offset(Wp(2), 180, 3.2)), 0);
    EXPECT_EQ(Check(Offset(Wp(2), 180, 2.9)), 1);
    EXPECT_EQ(alerts.calls.back().text, "Critical point at WP 3");
    EXPECT_EQ(alerts.calls.back().instance, 2);
    EXPECT_EQ(shownId, 41);
    EXPECT_EQ(shownNumber, 3);
    EXPECT_EQ(Check(Offset(Wp(2), 180, 1)), 0);  // once

    EXPECT_EQ(Check(Offset(cpAt, 180, 1.1)), 0);
    EXPECT_EQ(Check(Offset(cpAt, 180, 0.9)), 1);
    EXPECT_EQ(alerts.calls.back().text, "Critical point CP 1");
    EXPECT_EQ(alerts.Count("raise", alertcode::kCriticalPoint), 2);
}

TEST_F(CriticalPointTest, AWaypointPassedBetweenChecksIsStillAlerted) {
    route->wp[1].warnMode = 2;
    route->wp[1].warnValue = 1;
    Activate(Offset(Wp(0), 90, 1));
    state.activationCountdown = 0;
    state.fromWaypoint = 2;  // WP1 was passed since the last check, far from it now
    EXPECT_EQ(Check(Offset(Wp(1), 0, 5)), 1);
    EXPECT_EQ(alerts.calls.back().text, "Critical point at WP 2");
}

TEST_F(CriticalPointTest, StoppedShipWithAMinutesDistanceAlertsOnlyAtThePoint) {
    route->wp[2].warnMode = 1;
    route->wp[2].warnValue = 10;
    own.sog = 0;
    Activate(Offset(Wp(0), 90, 1));
    state.activationCountdown = 0;
    own.sog = 0;
    EXPECT_EQ(Check(Offset(Wp(2), 180, 0.01)), 0);
    EXPECT_EQ(Check(Wp(2)), 1);
}

TEST_F(CriticalPointTest, OffTrackAtActivationWithoutQuestionStillChecksCriticalPoints) {
    route->wp[1].warnMode = 2;
    route->wp[1].warnValue = 5;
    settings.selectWpAccess = false;
    settings.waypointAlarm = true;
    const shell::ChartPoint off = Offset(Offset(Wp(1), 270, 4), 0, 1.0);  // 1 NM off a 0.2 NM lane, 4 NM before WP1
    Activate(off);
    RouteMonitor monitor(state, results);
    for (int i = 0; i < 4; ++i) monitor.Monitor(*route, own, settings, CycleGate{}, &alerts, MonitorHooks{});
    ASSERT_TRUE(state.activationCheckRepeats);
    EXPECT_EQ(Check(off), 1);
}

}  // namespace
}  // namespace routemonitor
