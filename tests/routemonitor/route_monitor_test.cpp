// Route monitoring driven by scripted own-ship positions along a zig-zag
// route: waypoint passes, cross-track distance, course to steer, distance,
// time and ETA to go, and the route alerts.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "route_fixture.h"
#include "routemonitor/monitor_panel_texts.h"
#include "routemonitor/route_activation.h"
#include "routemonitor/route_monitor.h"

namespace routemonitor {
namespace {

using testing::At;
using testing::MakeZigZag;
using testing::Offset;
using testing::RecordingAlerts;

constexpr int64_t kNow = 1'800'000'000;  // 2027-01-15 08:00 UTC

class RouteMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        route = std::make_unique<shell::R_typ>();
        MakeZigZag(*route);
        own.positionValid = true;
        own.sog = 12;
        own.cog = own.steeringCourse = 90;
        own.now = kNow;
        settings.waypointAlarm = true;
    }

    shell::ChartPoint Wp(int i) const { return PositionOf(route->wp[i]); }

    ActivationOutcome Activate(const shell::ChartPoint& position) {
        own.position = position;
        return ActivateRoute(*route, state, results, own, settings, ActivationRequest{}, hooks, {});
    }

    CycleOutcome Cycle(const shell::ChartPoint& position) {
        own.position = position;
        return monitor.Monitor(*route, own, settings, CycleGate{}, &alerts, hooks);
    }

    // Sails the route at the course to steer, 30 s per cycle.
    CycleOutcome Sail(int cycles, std::vector<int>* passes = nullptr) {
        CycleOutcome last;
        for (int i = 0; i < cycles; ++i) {
            last = Cycle(own.position);
            if (last.waypointPassed && passes) passes->push_back(state.fromWaypoint - 1);
            own.cog = own.steeringCourse = results.courseToSteer;
            own.position = Offset(own.position, results.courseToSteer, own.sog * 30.0 / 3600.0);
            own.now += 30;
        }
        return last;
    }

    std::unique_ptr<shell::R_typ> route;
    MonitorState state;
    MonitorResults results;
    MonitorSnapshotStore store;
    RouteMonitor monitor{state, results, &store};
    MonitorSettings settings;
    OwnShipInput own;
    MonitorHooks hooks;
    RecordingAlerts alerts;
};

TEST_F(RouteMonitorTest, ActivationChoosesTheWaypointAheadAndTheLastAsNextStop) {
    const ActivationOutcome out = Activate(Offset(Wp(0), 90, 2));
    EXPECT_TRUE(out.monitoringSwitchedOn);
    EXPECT_EQ(state.fromWaypoint, 1);
    EXPECT_EQ(state.toWaypoint, 3);
    EXPECT_EQ(state.activationCountdown, 3);
    EXPECT_EQ(state.graceCountdown, 5);
    // 10 kn on a 0.5 NM radius: 19.1 degrees per minute.
    EXPECT_EQ(route->wp[1].rateOfTurn, 190);
}

TEST_F(RouteMonitorTest, ActivationHeadingAgainstTheRouteSkipsWaypointsBehindTheCourse) {
    own.steeringCourse = 180;  // down the second leg's reverse
    Activate(Offset(Wp(2), 180, 1));
    // Only waypoints whose incoming leg lies within 90 degrees qualify: WP0.
    EXPECT_EQ(state.fromWaypoint, 1);
}

TEST_F(RouteMonitorTest, SailingTheRoutePassesEveryWaypointInOrderAndEndsAtTheFinal) {
    Activate(Offset(Wp(0), 90, 0.5));
    std::vector<int> passes;
    double worstXte = 0;
    bool final = false;
    for (int i = 0; i < 700 && !final; ++i) {
        final = Sail(1, &passes).finalPassed;
        if (!state.inTurn) worstXte = std::max(worstXte, std::fabs(results.crossTrack));
    }
    EXPECT_EQ(passes, (std::vector<int>{1, 2}));
    EXPECT_TRUE(final);
    EXPECT_TRUE(state.finalPassed);
    EXPECT_LT(worstXte, 0.2);
    // No track control: every pass asked for a course change, and the final once.
    EXPECT_EQ(alerts.Count("raise", alertcode::kWaypointAlarm), 2);
    EXPECT_EQ(alerts.Count("raise", alertcode::kFinalWaypoint), 1);
    Sail(5);
    EXPECT_EQ(alerts.Count("raise", alertcode::kFinalWaypoint), 1);
    EXPECT_FALSE(alerts.Active(alertcode::kOffTrack));
}

// The distance to go shrinks with every step sailed, through the turns too:
// the straight part after a turn is counted while the ship is in the turn.
TEST_F(RouteMonitorTest, DistanceToGoShrinksSteadilyThroughTheTurns) {
    Activate(Offset(Wp(0), 90, 0.5));
    Sail(6);
    float previous = results.distanceToGo;
    int turnCycles = 0;
    for (int i = 0; i < 500 && state.fromWaypoint < 3; ++i) {
        const CycleOutcome out = Sail(1);
        if (out.waypointPassed || !out.ran) continue;
        if (state.inTurn) ++turnCycles;
        const float step = previous - results.distanceToGo;
        EXPECT_GT(step, 0.0f) << "cycle " << i;
        EXPECT_LT(step, 0.2f) << "cycle " << i;  // 0.1 NM sailed per cycle
        previous = results.distanceToGo;
    }
    EXPECT_GT(turnCycles, 0);
}

TEST_F(RouteMonitorTest, NothingElseIsComputedInTheCycleOfAPass) {
    Activate(Offset(Wp(0), 90, 0.5));
    for (int i = 0; i < 4; ++i) Cycle(Offset(Wp(0), 90, 0.5));
    const float before = results.courseToSteer;
    // Abeam of WP1 and past its turn start: the waypoint is passed.
    const CycleOutcome out = Cycle(Offset(Wp(1), 0, 0.05));
    EXPECT_TRUE(out.waypointPassed);
    EXPECT_EQ(state.fromWaypoint, 2);
    EXPECT_TRUE(state.inTurn);
    EXPECT_EQ(results.courseToSteer, before);
    Cycle(Offset(Wp(1), 0, 0.05));
    EXPECT_NE(results.courseToSteer, before);
}

TEST_F(RouteMonitorTest, CrossTrackCourseToSteerAndDistanceToGoOnTheFirstLeg) {
    const shell::ChartPoint mid = Offset(Wp(0), 90, 10);
    Activate(mid);
    struct Case {
        double north;  // NM off the track, north is port on an eastbound leg
        double xte;
    } cases[] = {{0.1, 0.1}, {-0.1, -0.1}, {0.0, 0.0}, {0.6, 0.6}};
    for (const Case& c : cases) {
        Cycle(c.north >= 0 ? Offset(mid, 0, c.north) : Offset(mid, 180, -c.north));
        EXPECT_NEAR(results.crossTrack, c.xte, 0.002) << c.north;
        const DistBearing toStart = Toward(own.position, route->wp[1].turnStart);
        EXPECT_NEAR(results.courseToSteer, toStart.bearing, 1e-3);
        const double expected = toStart.distance + route->wp[1].turnArc + route->wp[1].legLength +
                                route->wp[2].turnArc + route->wp[2].legLength;
        EXPECT_NEAR(results.distanceToGo, expected, 1e-3);
        // No leg has a speed of its own: the time to go is at the own speed.
        EXPECT_NEAR(results.timeToGo, expected / 12.0, 1e-4);
        EXPECT_NEAR(results.distanceToWheelOver, toStart.distance - 0.1, 1e-4);
    }
    // The ETA at planned speeds takes the route's 10 kn.
    const double toGo = results.distanceToGo;
    EXPECT_NEAR(static_cast<double>(results.eta - kNow), toGo / 10.0 * 3600.0, 2.0);
    EXPECT_FLOAT_EQ(results.nextLegCourse, route->wp[1].legCourse);
}

TEST_F(RouteMonitorTest, EtaAtActualSpeedAddsDelaysAndShowsDotsWhenStopped) {
    route->wp[2].delay = 30;  // a stop at WP2
    route->wp[1].speed = 0;
    settings.etaActualSpeed = true;
    Activate(Offset(Wp(0), 90, 10));
    EXPECT_EQ(state.toWaypoint, 2);
    Cycle(Offset(Wp(0), 90, 10));
    EXPECT_NEAR(results.etaHours, results.timeToGo, 1e-9);  // the stop's own delay is not before it
    PanelOptions options;
    options.etaActualSpeed = true;
    MonitorPanelTexts texts = BuildPanelTexts(*route, state, results, own, settings, options);
    EXPECT_EQ(texts.wpEta, "wp 3");
    EXPECT_EQ(texts.etaLabel, "WP 3 ETA");
    // The conning display's speed-to-go choice shows only where a speed to go exists.
    options.speedToGoDisplay = true;
    EXPECT_EQ(BuildPanelTexts(*route, state, results, own, settings, options).etaLabel, "WP 3 ETA");
    MonitorResults required = results;
    required.speedToGo = 9.5;
    EXPECT_EQ(BuildPanelTexts(*route, state, required, own, settings, options).etaLabel, "WP 3 STG");
    options.speedToGoDisplay = false;
    own.sog = 0;
    texts = BuildPanelTexts(*route, state, results, own, settings, options);
    EXPECT_EQ(texts.eta, ".............. ");
    EXPECT_EQ(texts.timeToGo, ".............. ");
}

TEST_F(RouteMonitorTest, OffTrackAlertHasHysteresisAroundTheLane) {
    const shell::ChartPoint mid = Offset(Wp(0), 90, 10);
    Activate(mid);
    for (int i = 0; i < 6; ++i) Cycle(mid);  // grace countdown runs out
    ASSERT_EQ(state.graceCountdown, 0);
    // Lane 0.20 NM: raised beyond 0.2041, cleared within 0.1961.
    struct Step {
        double north;
        bool active;
    } steps[] = {{0.203, false}, {0.206, true}, {0.199, true}, {0.197, true}, {0.195, false}, {0.203, false}};
    for (const Step& s : steps) {
        Cycle(Offset(mid, 0, s.north));
        EXPECT_EQ(state.offTrackAlert, s.active) << s.north;
        EXPECT_EQ(alerts.Active(alertcode::kOffTrack), s.active) << s.north;
    }
    EXPECT_EQ(alerts.Count("raise", alertcode::kOffTrack), 1);
    EXPECT_EQ(alerts.calls.front().text, "Vessel OFF TRACK");
    // Standby clears an active alert.
    Cycle(Offset(mid, 0, 0.3));
    ASSERT_TRUE(state.offTrackAlert);
    settings.standby = true;
    Cycle(Offset(mid, 0, 0.3));
    EXPECT_FALSE(alerts.Active(alertcode::kOffTrack));
}

TEST_F(RouteMonitorTest, ApproachWarningsBeforeTheWheelOverLineThenEscalation) {
    settings.trackControlAvailable = true;
    settings.autopilotMode = 'T';
    settings.autopilotType = 0;
    settings.waypointAlarm = false;
    settings.firstWarningSeconds = 120;
    settings.secondWarningSeconds = 30;
    const shell::ChartPoint start = Offset(Wp(0), 90, 10);
    Activate(start);
    for (int i = 0; i < 4; ++i) Cycle(start);
    const shell::ChartPoint wol = Offset(route->wp[1].turnStart, 270, 0.1);  // the wheel-over line, W = 0.1 NM
    // 12 kn: 0.5 NM is 150 s, 0.35 NM 105 s, 0.09 NM 27 s.
    Cycle(Offset(wol, 270, 0.5));
    EXPECT_EQ(alerts.Count("raise", alertcode::kApproachFirst), 0);
    Cycle(Offset(wol, 270, 0.35));
    EXPECT_EQ(alerts.Count("raise", alertcode::kApproachFirst), 1);
    EXPECT_TRUE(alerts.IsPending(1, alertcode::kApproachFirst));
    Cycle(Offset(wol, 270, 0.3));
    EXPECT_EQ(alerts.Count("raise", alertcode::kApproachFirst), 1);  // once
    Cycle(Offset(wol, 270, 0.09));
    EXPECT_EQ(alerts.Count("escalate", alertcode::kApproachFirst), 1);
    EXPECT_TRUE(alerts.IsPending(1, alertcode::kWaypointAlarm));
    // The pass resets the warnings for the next waypoint.
    Cycle(Offset(Wp(1), 0, 0.05));
    EXPECT_EQ(state.fromWaypoint, 2);
    EXPECT_FALSE(state.firstWarning);
}

TEST_F(RouteMonitorTest, WithTheWheelOverTestOffTheTurnStartAbeamPasses) {
    settings.wheelOverDistance = -1;
    Activate(Offset(Wp(0), 90, 10));
    for (int i = 0; i < 4; ++i) Cycle(Offset(Wp(0), 90, 10));
    // No wheel-over line: the turn start is the passing point.
    EXPECT_FALSE(Cycle(Offset(route->wp[1].turnStart, 270, 0.05)).waypointPassed);
    EXPECT_FALSE(state.wheelOverReached);
    EXPECT_TRUE(Cycle(Offset(route->wp[1].turnStart, 90, 0.02)).waypointPassed);
    EXPECT_FALSE(state.wheelOverReached);
}

// A turn of 15 degrees or less has no wheel-over line across the track:
// the wheel-over point passing abeam ends the leg, also for a ship off the
// track, which would not reach the (almost parallel) line in time.
TEST_F(RouteMonitorTest, ASmallTurnIsPassedAtTheWheelOverPointAbeam) {
    const shell::ChartPoint wp2 = Offset(Wp(1), 100, 20);
    route->wp[2].lon = wp2.lon;
    route->wp[2].lat = wp2.lat;
    PrepareRouteGeometry(*route);
    settings.wheelOverDistance = 50;
    Activate(Offset(Wp(0), 90, 10));
    for (int i = 0; i < 4; ++i) Cycle(Offset(Wp(0), 90, 10));
    const shell::ChartPoint wheelOver = Offset(route->wp[1].turnStart, 270, 0.5);
    EXPECT_FALSE(Cycle(Offset(Offset(wheelOver, 270, 0.05), 0, 0.3)).waypointPassed);
    EXPECT_TRUE(Cycle(Offset(Offset(wheelOver, 90, 0.05), 0, 0.3)).waypointPassed);
    EXPECT_EQ(state.fromWaypoint, 2);
}

TEST(PassingPointTest, LastLegSmallTurnsAndNoWheelOverLine) {
    const auto owned = std::make_unique<shell::R_typ>();
    shell::R_typ& route = *owned;
    MakeZigZag(route);  // turns of 90 degrees at waypoints 1 and 2
    struct Case {
        int target, wheelOver;
        bool set;
        shell::ChartPoint point;
    };
    const Case cases[] = {
        {3, 50, true, PositionOf(route.wp[3])},       // the last leg: the last waypoint
        {1, 50, false, {}},                           // a big turn: the line decides
        {1, -1, true, route.wp[1].turnStart},         // no line: the turn start
        {0, 50, false, {}},   {4, 50, false, {}},     // outside the legs
    };
    for (const Case& c : cases) {
        const PassingPoint p = MonitorPassingPoint(route, c.target, c.wheelOver);
        EXPECT_EQ(p.set, c.set) << c.target << " " << c.wheelOver;
        if (c.set) {
            EXPECT_EQ(p.point, c.point) << c.target;
        }
    }
}

TEST_F(RouteMonitorTest, APassFartherThanTheLegLengthCountsOnlyRightAfterActivation) {
    // Activation: the countdown lets a far pass count.
    Activate(Offset(Wp(0), 90, 1));
    EXPECT_TRUE(Cycle(Offset(Wp(1), 90, 25)).waypointPassed);
    // Later it does not.
    Activate(Offset(Wp(0), 90, 1));
    for (int i = 0; i < 4; ++i) Cycle(Offset(Wp(0), 90, 1));
    ASSERT_EQ(state.activationCountdown, 0);
    EXPECT_FALSE(Cycle(Offset(Wp(1), 90, 25)).waypointPassed);
    EXPECT_EQ(state.fromWaypoint, 1);
}

TEST_F(RouteMonitorTest, OffTrackAtActivationWithoutQuestionLeavesAlarmsAndPassingDistanceWorking) {
    settings.selectWpAccess = false;
    const shell::ChartPoint off = Offset(Offset(Wp(0), 90, 2), 0, 1.0);  // 1 NM off a 0.2 NM lane
    Activate(off);
    for (int i = 0; i < 4; ++i) Cycle(off);
    EXPECT_EQ(state.activationCountdown, 0);
    EXPECT_TRUE(state.activationCheckRepeats);
    EXPECT_EQ(state.sentenceResendCounter, 3);
    EXPECT_TRUE(WaypointAlarmWanted(*route, state, settings));
    // A pass 25 NM beyond the waypoint needs the normal distance: not passed.
    EXPECT_FALSE(Cycle(Offset(Offset(Wp(1), 90, 25), 0, 1.0)).waypointPassed);
    // Back on track the repeated check ends.
    Cycle(Offset(Wp(0), 90, 3));
    EXPECT_FALSE(state.activationCheckRepeats);
    EXPECT_TRUE(state.onTrackConfirmed);
    // And a normal pass raises the waypoint alarm.
    EXPECT_TRUE(Cycle(Offset(Wp(1), 0, 0.05)).waypointPassed);
    EXPECT_EQ(alerts.Count("raise", alertcode::kWaypointAlarm), 1);
}

TEST_F(RouteMonitorTest, OffTrackAtActivationAsksWhenTheSettingSaysSo) {
    settings.selectWpAccess = true;
    int asked = 0;
    hooks.askOffTrack = [&] {
        ++asked;
        return true;
    };
    const shell::ChartPoint off = Offset(Offset(Wp(0), 90, 2), 0, 1.0);
    Activate(off);
    for (int i = 0; i < 5; ++i) Cycle(off);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(state.offTrackAccepted);
    EXPECT_FALSE(state.activationCheckRepeats);
}

TEST_F(RouteMonitorTest, AClosedRouteStartsAgainAtWaypointOne) {
    // WP3 back onto WP0: a closed square.
    route->wp[3].lon = route->wp[0].lon;
    route->wp[3].lat = route->wp[0].lat;
    route->wp[2].lon = Offset(Wp(0), 0, 20).lon;
    route->wp[2].lat = Offset(Wp(0), 0, 20).lat;
    route->wp[4] = route->wp[3];
    route->wp[3].lon = Offset(Wp(1), 0, 20).lon;
    route->wp[3].lat = Offset(Wp(1), 0, 20).lat;
    std::swap(route->wp[2], route->wp[3]);
    route->count = 5;
    PrepareRouteGeometry(*route);
    Activate(Offset(Wp(0), 90, 0.5));
    std::vector<int> passes;
    for (int i = 0; i < 1000 && passes.size() < 4; ++i) Sail(1, &passes);
    EXPECT_EQ(passes, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_FALSE(state.finalPassed);
    EXPECT_EQ(alerts.Count("raise", alertcode::kFinalWaypoint), 0);
}

TEST_F(RouteMonitorTest, GateSkipsTheCycle) {
    Activate(Offset(Wp(0), 90, 10));
    CycleGate gate;
    gate.redrawPending = true;
    EXPECT_FALSE(monitor.Monitor(*route, own, settings, gate, &alerts, hooks).ran);
    gate = CycleGate{};
    gate.routeChangePending = true;
    EXPECT_FALSE(monitor.Monitor(*route, own, settings, gate, &alerts, hooks).ran);
    EXPECT_EQ(store.Read().generation, 0u);
    EXPECT_TRUE(monitor.Monitor(*route, own, settings, CycleGate{}, nullptr, hooks).ran);
    EXPECT_EQ(store.Read().generation, 1u);
}

TEST(MonitorPanelTextTest, CrossTrackForms) {
    struct Case {
        double nm;
        const char* text;
        const char* unit;
    } cases[] = {{0.2, "370", "m"}, {-0.2, "370", "m"}, {0.5, "0.500", "NM"}, {2.345, "2.35", "NM"}, {12.34, "12.3", "NM"}};
    for (const Case& c : cases) {
        std::string text, unit;
        FormatCrossTrack(c.nm, text, unit);
        EXPECT_EQ(text, c.text) << c.nm;
        EXPECT_EQ(unit, c.unit) << c.nm;
    }
    EXPECT_EQ(FormatPanelDistance(150.4), "150");
    EXPECT_EQ(FormatPanelDistance(15.44), "15.4");
    EXPECT_EQ(FormatPanelDistance(1.234), "1.23");
}

// The output threads read whole records: a reader never sees the waypoint of
// one publication with the cross-track error of another.
TEST(MonitorSnapshotTest, ReadersSeeWholeRecords) {
    MonitorSnapshotStore store;
    // The first record is published before the reader starts: the empty
    // record before it would not fit the pattern the reader checks.
    MonitorSnapshot s;
    s.toWaypoint = 1;
    store.Publish(s);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            const MonitorSnapshot s = store.Read();
            if (s.results.crossTrack != s.fromWaypoint * 0.5 || s.results.distanceToGo != s.fromWaypoint * 2.0f ||
                s.toWaypoint != s.fromWaypoint + 1)
                ++torn;
        }
    });
    for (int i = 1; i < 20000; ++i) {
        s.fromWaypoint = i;
        s.toWaypoint = i + 1;
        s.results.crossTrack = i * 0.5;
        s.results.distanceToGo = i * 2.0f;
        store.Publish(s);
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(store.Read().generation, 20000u);
}

}  // namespace
}  // namespace routemonitor
