// Route monitoring in the running program: the primary route is activated
// when it appears, monitored from the own-ship record, and its results reach
// what the output threads compose from.

#include <gtest/gtest.h>

#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_route_monitor.h"
#include "routemonitor/route_fixture.h"
#include "sensors/own_ship.h"
#include "shell/route_types.h"

namespace {

using routemonitor::testing::MakeZigZag;
using routemonitor::testing::Offset;

TEST(ProgramRouteMonitorTest, ActivatesTheLoadedRouteAndPublishesForTheOutputs) {
    ProgramContext context = MakeProgramContext();
    R_typ& route = context.records.primaryRoute;
    MakeZigZag(route);
    sensors::OwnShipState& ship = context.records.ownShip;
    const ChartPoint position = Offset(Offset(routemonitor::PositionOf(route.wp[0]), 90, 5), 0, 0.1);
    ship.ownPosition = {position.lon, position.lat};
    ship.ownPositionValid = true;
    ship.cog = 90;
    ship.sog = 12;

    ProgramRouteMonitor monitor(context);
    monitor.Start();
    EXPECT_EQ(context.routeMonitor, &monitor);
    monitor.Tick(routemonitor::CycleGate{});  // the new route is activated
    EXPECT_TRUE(monitor.state().monitoring);
    monitor.Tick(routemonitor::CycleGate{});
    const routemonitor::MonitorSnapshot snapshot = monitor.snapshots().Read();
    EXPECT_EQ(snapshot.fromWaypoint, 1);
    EXPECT_NEAR(snapshot.results.crossTrack, 0.1, 0.002);
    EXPECT_EQ(monitor.panelTexts().crossTrackUnit, "m");

    sensors::output::RouteMonitorOutput out;
    CopyMonitorSnapshot(snapshot, out);
    EXPECT_TRUE(out.monitoring);
    EXPECT_EQ(out.toWaypoint, 1);
    EXPECT_DOUBLE_EQ(out.crossTrackError, snapshot.results.crossTrack);

    // The route removed: monitoring ends.
    route.routeId = 0;
    monitor.Tick(routemonitor::CycleGate{});
    EXPECT_FALSE(monitor.state().monitoring);
    monitor.Stop();
    EXPECT_EQ(context.routeMonitor, nullptr);
}

}  // namespace
