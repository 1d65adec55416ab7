// Route monitoring in the running program: the primary route is activated
// when it appears, monitored from the own-ship record, and its results reach
// what the output threads compose from.

#include <gtest/gtest.h>

#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_route_check.h"
#include "programs/pelvo3/program_route_monitor.h"
#include "programs/pelvo3/program_targets.h"
#include "sensors/targets/target_sentence_router.h"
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

// Without a chart view to run it the check never ends: after its time the
// mariner is told it failed.
TEST(ProgramRouteCheckTest, ACheckWithoutResultsIsReportedFailed) {
    ProgramContext context = MakeProgramContext();
    R_typ& route = context.records.primaryRoute;
    const R_typ before = route;
    MakeZigZag(route);
    std::vector<std::string> notices;
    ProgramRouteCheck check(context, [&](const std::string& text) { notices.push_back(text); });
    check.RequestCheck(1);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), "Checking route 1");
    for (int i = 0; i < routemonitor::RouteCheckRuns::kCheckSeconds; ++i) check.Tick1s();
    EXPECT_EQ(notices.back(), "Route check of route 1 failed: no result within 60 s");
    EXPECT_EQ(check.runs().Counter(1), 0);
    route = before;
}

// The target input's hooks reach the target side while it runs: safety texts
// are shown, radar and AIS targets are associated.
TEST(ProgramTargetsTest, SafetyTextsAreShownAndTargetsAssociated) {
    ProgramContext context = MakeProgramContext();
    ProgramTargets side(context);
    std::vector<std::string> shown;
    side.Start([&](const std::string& text) { shown.push_back(text); });
    targets::TargetSentenceRouter& router = context.sensors.targetRouter;
    ASSERT_TRUE(router.in.hooks.showTextMessage);
    router.in.hooks.showTextMessage(-1, "2027-01-15  08:00  257000111  Bd.Safe", "SECURITE");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(side.dialog().Messages().back().text, "SECURITE");
    router.hooks.showAisAlarm(3, "AIS: Tx malfunction");
    EXPECT_EQ(side.dialog().AisAlarmNumber(), 3);

    auto& table = context.records.targets;
    const Arpa_typ radarBefore = table[10], aisBefore = table[11];
    table[10].slotInUse = 1004;
    table[10].kind = 0;
    table[10].ais.stat.mmsi = 257000222;
    table[11].slotInUse = 257000222;
    table[11].kind = 4;
    table[11].ais.stat.mmsi = 257000222;
    router.in.hooks.updateTarget(10);
    EXPECT_EQ(table[10].association, 1);
    EXPECT_EQ(side.connector().Partner(11), 10);
    EXPECT_EQ(router.in.hooks.mapTargetNumber(1, 12), 3012);

    // The radar route link is kept by the upkeep; closed, it sends nothing.
    side.Tick1s();
    side.radarLink().Close();
    EXPECT_FALSE(side.radarLink().SendAndFlush("$PAESW,,,,,,1,,,V\r\n", 19));

    side.Stop();
    EXPECT_FALSE(router.in.hooks.showTextMessage);
    table[10] = radarBefore;
    table[11] = aisBefore;
}

}  // namespace
