// Route monitoring in the running program: the primary route is activated
// when it appears, monitored from the own-ship record, and its results reach
// what the output threads compose from.

#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>

#include "alerts/alarm_manager.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "tests/programs/pelvo3/running_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/sensors/program_own_ship.h"
#include "mainwindow/qt_controls.h"
#include "shell/cycles/own_ship_motion.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/routes/program_monitor_window.h"
#include "programs/pelvo3/routes/program_route_check.h"
#include "routemonitor/ui/monitor_panel_window.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/sensors/program_output.h"
#include "programs/pelvo3/targets/program_targets.h"
#include "sensors/targets/target_sentence_router.h"
#include "routemonitor/route_fixture.h"
#include "sensors/own_ship.h"
#include "shell/route_types.h"
#include "shell/settings_block.h"
#include "support/temp_dir.h"

#include <QLabel>

using namespace pelvo3;

namespace {

using routemonitor::testing::MakeZigZag;
using routemonitor::testing::Offset;

TEST(ProgramRouteMonitorTest, ActivatesTheLoadedRouteAndPublishesForTheOutputs) {
    ProgramContext context = MakeProgramContext();
    shell::R_typ& route = context.records.primaryRoute;
    MakeZigZag(route);
    sensors::OwnShipState& ship = context.records.ownShip;
    const shell::ChartPoint position = Offset(Offset(routemonitor::PositionOf(route.wp[0]), 90, 5), 0, 0.1);
    ship.ownPosition = {position.lon, position.lat};
    ship.ownPositionValid = true;
    ship.cog = 90;
    ship.sog = 12;

    ProgramRouteMonitor monitor(context);
    monitor.Start();
    EXPECT_EQ(context.routeMonitor, &monitor);
    // With the route-activation setting off the new route waits for the activate button.
    context.records.settings.rtActivate = 0;
    monitor.Tick(routemonitor::CycleGate{});
    EXPECT_FALSE(monitor.state().monitoring);
    EXPECT_EQ(context.records.primaryRoute.mode, 1);
    monitor.RequestActivation();
    monitor.Tick(routemonitor::CycleGate{});  // the route is activated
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

// The cross-track distance is that of the reference position the ship is
// drawn at, not of the antenna: with the fix 0.1 NM north of the leg and the
// reference handed on 0.1 NM south of the fix, the ship is on the track.
TEST(ProgramRouteMonitorTest, MonitorsTheReferencePositionTheShipIsDrawnAt) {
    ProgramContext context = MakeProgramContext();
    shell::R_typ& route = context.records.primaryRoute;
    MakeZigZag(route);
    sensors::OwnShipState& ship = context.records.ownShip;
    const shell::ChartPoint onLeg = Offset(routemonitor::PositionOf(route.wp[0]), 90, 5);
    const shell::ChartPoint fix = Offset(onLeg, 0, 0.1);
    ship.ownPosition = {fix.lon, fix.lat};
    ship.ownPositionValid = true;
    ship.cog = 90;
    ship.sog = 12;

    QWidget root;
    mainwindow::QtControls controls(root);
    ProgramOwnShip update(context, controls);
    cycles::ReferencePoints points;
    points.predicted = GeoPoint{fix.lon, fix.lat};
    points.reference = GeoPoint{onLeg.lon, onLeg.lat};
    update.Handover(points, cycles::ShipGeometry{}, 90);
    ProgramOverlay overlay(context);
    overlay.SetOwnShipUpdate(&update);

    ProgramRouteMonitor monitor(context);
    monitor.Start();
    monitor.RequestActivation();  // as the activate button does
    monitor.Tick(routemonitor::CycleGate{});
    monitor.Tick(routemonitor::CycleGate{});
    ASSERT_TRUE(monitor.state().monitoring);
    EXPECT_NEAR(monitor.snapshots().Read().results.crossTrack, 0.0, 0.002);
    // Without the update the fix itself is monitored.
    overlay.SetOwnShipUpdate(nullptr);
    monitor.Tick(routemonitor::CycleGate{});
    EXPECT_NEAR(monitor.snapshots().Read().results.crossTrack, 0.1, 0.002);
    monitor.Stop();
}

// With no valid own position (no source at all) the route is activated but
// nothing is computed for a ship at 0 N 0 E: the panels say the position is
// missing and show no figures, no route sentence goes out, and the leg is
// chosen from the first valid position that comes.
TEST(ProgramRouteMonitorTest, ShowsNoFiguresWithoutAValidPosition) {
    ProgramContext context = MakeProgramContext();
    shell::R_typ& route = context.records.primaryRoute;
    MakeZigZag(route);
    sensors::OwnShipState& ship = context.records.ownShip;
    ship.ownPosition = {0, 0};
    ship.ownPositionValid = false;

    ProgramRouteMonitor monitor(context);
    monitor.Start();
    monitor.RequestActivation();  // as the activate button does
    int panelUpdates = 0;
    monitor.panelUpdated = [&panelUpdates] { ++panelUpdates; };
    monitor.Tick(routemonitor::CycleGate{});
    ASSERT_TRUE(monitor.state().monitoring);
    monitor.Tick(routemonitor::CycleGate{});
    EXPECT_EQ(panelUpdates, 1);
    const routemonitor::MonitorPanelView& view = monitor.panelView();
    EXPECT_TRUE(view.monitoring);
    EXPECT_TRUE(view.noPosition);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].value, routemonitor::kNoPositionText);
    const routemonitor::MonitorPanelTexts& texts = monitor.panelTexts();
    EXPECT_TRUE(texts.noPosition);
    for (const std::string& figure : {texts.crossTrack, texts.distanceToGo, texts.distanceToWol, texts.eta,
                                      texts.timeToGo, texts.cts, texts.deviation})
        EXPECT_EQ(figure, "---");
    EXPECT_EQ(texts.crossTrackUnit, "");
    sensors::output::RouteMonitorOutput out;
    CopyMonitorSnapshot(monitor.snapshots().Read(), out);
    EXPECT_FALSE(out.monitoring);

    // A fix on the third leg: monitoring picks that leg and shows figures.
    const shell::ChartPoint onThird = Offset(routemonitor::PositionOf(route.wp[2]), 90, 5);
    ship.ownPosition = {onThird.lon, onThird.lat};
    ship.ownPositionValid = true;
    ship.cog = 90;
    ship.sog = 10;
    monitor.Tick(routemonitor::CycleGate{});
    EXPECT_EQ(monitor.state().fromWaypoint, 3);
    EXPECT_FALSE(monitor.panelView().noPosition);
    EXPECT_EQ(monitor.panelView().rows.front().caption, "XTE");
    EXPECT_EQ(monitor.panelTexts().crossTrackUnit, "m");
    CopyMonitorSnapshot(monitor.snapshots().Read(), out);
    EXPECT_TRUE(out.monitoring);
    monitor.Stop();
}

// A jump of the own position (a replay starting over, a GNSS glitch) makes
// monitoring choose the leg again as activation does; moves the ship's speed
// can explain keep the leg.
TEST(ProgramRouteMonitorTest, ChoosesTheLegAgainAfterAJumpOfTheOwnPosition) {
    ProgramContext context = MakeProgramContext();
    shell::R_typ& route = context.records.primaryRoute;
    MakeZigZag(route);
    sensors::OwnShipState& ship = context.records.ownShip;
    const auto place = [&ship](const shell::ChartPoint& p, float cog) {
        ship.ownPosition = {p.lon, p.lat};
        ship.ownPositionValid = true;
        ship.cog = cog;
        ship.sog = 10;
    };
    shell::ChartPoint onLast = Offset(routemonitor::PositionOf(route.wp[2]), 90, 10);
    place(onLast, 90);
    ProgramRouteMonitor monitor(context);
    monitor.Start();
    monitor.RequestActivation();  // as the activate button does
    monitor.Tick(routemonitor::CycleGate{});
    monitor.Tick(routemonitor::CycleGate{});
    ASSERT_EQ(monitor.state().fromWaypoint, 3);
    // 0.2 NM on along the leg within the same second: no jump, same leg.
    place(Offset(onLast, 90, 0.2), 90);
    monitor.Tick(routemonitor::CycleGate{});
    EXPECT_EQ(monitor.state().fromWaypoint, 3);
    EXPECT_EQ(monitor.panelTexts().ctsCaption, "To WOL 4 ");

    // The replay starts over on the first leg.
    place(Offset(routemonitor::PositionOf(route.wp[0]), 90, 2), 90);
    monitor.Tick(routemonitor::CycleGate{});
    EXPECT_EQ(monitor.state().fromWaypoint, 1);
    EXPECT_NEAR(monitor.snapshots().Read().results.crossTrack, 0.0, 0.01);
    EXPECT_EQ(monitor.panelTexts().ctsCaption, "To WOL 2 ");
    EXPECT_FALSE(monitor.state().offTrackAlert);
    monitor.Stop();
}

// Without a chart view to run it the check never ends: after its time the
// mariner is told it failed.
TEST(ProgramRouteCheckTest, ACheckWithoutResultsIsReportedFailed) {
    ProgramContext context = MakeProgramContext();
    shell::R_typ& route = context.records.primaryRoute;
    const shell::R_typ before = route;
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

// The monitoring panel comes with the activation that switches monitoring
// on and goes when monitoring ends, telling each change; the off-track
// question at activation is asked in the language's texts.
TEST(ProgramMonitorWindowTest, FollowsMonitoringAndAsksTheOffTrackQuestion) {
    ProgramContext context = MakeProgramContext();
    mainwindow::WindowRegistry windows;
    context.windows = &windows;
    shell::R_typ& route = context.records.primaryRoute;
    const shell::R_typ before = route;
    MakeZigZag(route);
    sensors::OwnShipState& ship = context.records.ownShip;
    const sensors::OwnShipState shipBefore = ship;
    // Two NM off the first leg.
    const shell::ChartPoint position = Offset(Offset(routemonitor::PositionOf(route.wp[0]), 90, 5), 0, 2);
    ship.ownPosition = {position.lon, position.lat};
    ship.ownPositionValid = true;
    ship.cog = 90;
    ship.sog = 12;
    context.records.settings.selectWpAccess = 1;

    ProgramRouteMonitor monitor(context);
    monitor.Start();
    monitor.RequestActivation();  // as the activate button does
    ProgramMonitorWindow panel(context);
    std::vector<routemonitor::QuestionTexts> asked;
    panel.ask = [&](const routemonitor::QuestionTexts& q) {
        asked.push_back(q);
        return true;
    };
    panel.auxText = [](int key) { return key == 20 ? std::string("Reitti") : std::string(); };
    // The route-check results are open; the question puts them away and the
    // mouse beside its buttons.
    windows.Register(mainwindow::windowname::kDangerResults, [] { return std::make_unique<QWidget>(); });
    windows.Show(mainwindow::windowname::kDangerResults);
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 800, 600);
    bool resultsShownWhenAsked = true;
    QPoint cursorWhenAsked;
    panel.ask = [&](const routemonitor::QuestionTexts& q) {
        asked.push_back(q);
        resultsShownWhenAsked = windows.Find(mainwindow::windowname::kDangerResults)->isVisible();
        cursorWhenAsked = QCursor::pos();
        return true;
    };
    int shownChanges = 0;
    panel.panelShownChanged = [&shownChanges] { ++shownChanges; };
    panel.Start(&mainWindow);
    for (int i = 0; i < 4; ++i) {
        monitor.Tick(routemonitor::CycleGate{});
        panel.Tick();
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Reitti");
    EXPECT_EQ(asked[0].text, "The ship is off the route.\nContinue monitoring?");
    EXPECT_TRUE(monitor.state().offTrackAccepted);
    EXPECT_FALSE(resultsShownWhenAsked);
    EXPECT_EQ(cursorWhenAsked, mainWindow.mapToGlobal(mainWindow.rect().center()) + QPoint(-25, 60));

    // The panel, in a window without a side panel, is the window's own child.
    auto* window = mainWindow.findChild<routemonitor::ui::MonitorPanelWindow*>(ProgramMonitorWindow::kPanelName);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, panel.Panel());
    EXPECT_FALSE(window->isWindow());
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->title()->text(), "Route 1: Zig zag");
    EXPECT_EQ(shownChanges, 1);

    route.routeId = 0;  // the route removed: monitoring and the panel go
    monitor.Tick(routemonitor::CycleGate{});
    monitor.Tick(routemonitor::CycleGate{});
    panel.Tick();
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(shownChanges, 2);

    panel.Stop();
    EXPECT_FALSE(monitor.hooks().askOffTrack);
    monitor.Stop();
    context.records.settings.selectWpAccess = 0;
    ship = shipBefore;
    route = before;
}

// A check's results become rows of the right route and leg-danger flags on
// the waypoints the records name; flags of a former check do not linger.
TEST(ProgramRouteCheckTest, ResultsBecomeRowsAndLegFlags) {
    auto record = [](int32_t cls, int32_t leg, int32_t piece, bool turn, bool danger) {
        chart::dangers::TDangerObject d;
        d.objectClass = cls;
        d.leg = leg;
        d.piece = piece;
        d.turn = turn ? 1 : 0;
        d.flags[0] = danger ? 1 : 0;
        d.guid.Data1 = static_cast<uint32_t>(cls * 100 + leg);
        return d;
    };
    const std::vector<chart::dangers::TDangerObject> dangers = {record(86, 1, 2, false, true),  // OBSTRN on leg 2
                                                                record(153, 2, 0, true, true)};  // UWTROC in a turn
    const std::vector<chart::dangers::TDangerObject> areas = {record(112, 0, 1, false, false),   // RESARE, leg 1
                                                              record(alerts::kCheckFailureClass, 2, 1, false, false)};
    static shell::R_typ route;
    MakeZigZag(route);
    ASSERT_EQ(route.count, 4);
    route.wp[3].legFlags = alerts::kLegDanger;  // from an earlier check

    alerts::RouteCheckResults results;
    StoreRouteCheckResults(results, 2, dangers, areas);
    EXPECT_EQ(results.mode, 2);
    EXPECT_TRUE(results.routeDangers1.empty());
    alerts::RouteCheckResults::FillContext ctx;
    ctx.waypointCount = route.count;
    std::vector<uint8_t> flags;
    results.FillResults(ctx, &flags);
    ApplyLegFlags(route, flags);

    ASSERT_EQ(results.rows.size(), 4u);
    EXPECT_EQ(results.Cell(1, 0).substr(0, 4), "1 = ");
    EXPECT_EQ(route.wp[0].legFlags, alerts::kLegArea);
    EXPECT_EQ(route.wp[1].legFlags, alerts::kLegDanger);
    EXPECT_EQ(route.wp[2].legFlags, alerts::kTurnDanger | alerts::kLegCheckFailure);
    EXPECT_EQ(route.wp[3].legFlags, 0);

    // A clean check: one "Route clear" row, every flag gone.
    StoreRouteCheckResults(results, 2, {}, {});
    results.FillResults(ctx, &flags);
    ApplyLegFlags(route, flags);
    EXPECT_EQ(results.Cell(1, 0), "Route clear, no results.");
    for (int i = 0; i < route.count; ++i) EXPECT_EQ(route.wp[i].legFlags, 0) << i;
}

// The end reported by the chart view is taken on the next second: the panel
// goes and the check is done, well before its 60 s.
TEST(ProgramRouteCheckTest, AReportedEndTakesTheResults) {
    ProgramContext context = MakeProgramContext();
    shell::R_typ& route = context.records.primaryRoute;
    const shell::R_typ before = route;
    MakeZigZag(route);
    route.wp[1].legFlags = alerts::kLegDanger;
    std::vector<std::string> notices;
    ProgramRouteCheck check(context, [&](const std::string& text) { notices.push_back(text); });
    check.RequestCheck(1);
    check.CheckEnded();
    check.Tick1s();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "");
    EXPECT_EQ(check.runs().Counter(1), 0);
    EXPECT_EQ(route.wp[1].legFlags, 0);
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
    // The station's alarm beeps once through the alert sound as it is shown.
    testsupport::RunningAlerts running(context);
    ProgramAlerts& alerts = running.alerts;
    platform::sound::RecordingSoundSink& sound = running.sound;
    const uint64_t played = sound.playCount();
    router.hooks.showAisAlarm(3, "AIS: Tx malfunction");
    EXPECT_EQ(side.dialog().AisAlarmNumber(), 3);
    ASSERT_EQ(sound.playCount(), played + 1);
    const auto beep = sound.played().back();
    EXPECT_EQ(beep.bytes, static_cast<std::size_t>(beep.sampleRate / 20 * beep.channels * beep.bitsPerSample / 8))
        << "50 ms";
    context.alerts = nullptr;
    alerts.Stop();

    auto& table = context.records.targets;
    const shell::Arpa_typ radarBefore = table[10], aisBefore = table[11];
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

namespace {

// The acknowledgements of the running program reach what they stand for:
// the critical-point alert ends the route's pending critical point, a
// target's own alert (key 3000 + slot) its alarm, and the lost AIS sensor
// the alarms of the AIS targets, a lost one leaving the table.
TEST(ProgramAcknowledgementTest, TheCriticalPointAlertEndsThePendingPoint) {
    ProgramContext context = MakeProgramContext();
    testsupport::RunningAlerts alerts(context);
    shell::R_typ& route = context.records.primaryRoute;
    MakeZigZag(route);
    route.wp[1].warnMode = 2;  // NM
    route.wp[1].warnValue = 50;
    sensors::OwnShipState& ship = context.records.ownShip;
    const shell::ChartPoint position = Offset(Offset(routemonitor::PositionOf(route.wp[0]), 90, 5), 0, 0.01);
    ship.ownPosition = {position.lon, position.lat};
    ship.ownPositionValid = true;
    ship.cog = 90;
    ship.sog = 12;
    ProgramRouteMonitor monitor(context);
    monitor.Start();
    monitor.RequestActivation();  // as the activate button does
    for (int i = 0; i < 10 && (!monitor.state().monitoring || monitor.state().activationCountdown != 0); ++i)
        monitor.Tick(routemonitor::CycleGate{});
    ASSERT_TRUE(monitor.state().monitoring);
    monitor.TenSecondTick();
    ASSERT_EQ(monitor.state().lastCriticalPoint, 1);
    alerts::AlarmManager& manager = *alerts.alerts.manager();
    ASSERT_TRUE(manager.HasUnacknowledged(260));

    manager.AcknowledgeAlert(1, 260);
    EXPECT_EQ(monitor.state().lastCriticalPoint, -1);
    EXPECT_EQ(route.wp[1].criticalPoint, 1);
    monitor.Stop();
}

TEST(ProgramAcknowledgementTest, TargetAlertsAcknowledgeTheTargetsAlarms) {
    ProgramContext context = MakeProgramContext();
    testsupport::RunningAlerts alerts(context);
    alerts::AlarmManager& manager = *alerts.alerts.manager();
    auto& targets = context.records.targets;
    for (shell::Arpa_typ& t : targets) t.slotInUse = -1;
    auto target = [&targets](int slot, uint8_t kind, int8_t alarm) -> shell::Arpa_typ& {
        shell::Arpa_typ& t = targets[static_cast<std::size_t>(slot)];
        t.slotInUse = 1000 + slot;
        t.kind = kind;
        t.alarmState = alarm;
        return t;
    };
    shell::Arpa_typ& radar = target(5, 0, 1);
    shell::Arpa_typ& ais = target(6, 4, 1);
    shell::Arpa_typ& lostAis = target(7, 5, 2);
    shell::Arpa_typ& radarInAlarm = target(8, 0, 1);

    // Its own alert: only that target's alarm.
    manager.RaiseAlert(3005, 542, "CPA");
    manager.AcknowledgeAlert(3005, 542);
    EXPECT_EQ(radar.alarmState, 5);
    EXPECT_EQ(ais.alarmState, 1);
    EXPECT_EQ(radarInAlarm.alarmState, 1);

    // The lost AIS sensor: every AIS target's alarm, the lost one removed.
    manager.RaiseAlert(3534, 534);
    manager.AcknowledgeAlert(3534, 534);
    EXPECT_EQ(ais.alarmState, 5);
    EXPECT_EQ(lostAis.slotInUse, -1);
    EXPECT_EQ(radarInAlarm.alarmState, 1);
}

}  // namespace
