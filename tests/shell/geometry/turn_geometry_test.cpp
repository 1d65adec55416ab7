#include "shell/geometry/route_geometry.h"

#include "route_fixture.h"

#include <gtest/gtest.h>

using namespace shell::geometry;

namespace {

using namespace routefixture;

TEST(RhumbDistBearing, EqualPointsAndWestwardBearing) {
    double d = 5, b = 5;
    RhumbDistBearing(&d, &b, Deg(3, 3), Deg(3, 3));
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(b, 0.0);
    RhumbDistBearing(&d, &b, Deg(-1, 0), Deg(0, 0));  // due west
    EXPECT_NEAR(b, 270.0, 1e-9);
    EXPECT_NEAR(d, 60.1, 0.1);
}

// North for a degree, then a 90-degree starboard turn to the east.
TEST(ComputeWheelOver, StarboardTurnOfNinetyDegrees) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {1, 1}});
    ComputeTurns(*r);
    const shell::WP_typ& wp = r->wp[1];
    const shell::ChartPoint here = Position(wp);
    EXPECT_EQ(wp.noTurn, 0);
    EXPECT_NEAR(Distance(here, wp.turnCentre), 0.7071, 1e-3);
    EXPECT_NEAR(BearingDeg(here, wp.turnCentre), 135.0, 0.01);
    EXPECT_NEAR(Distance(here, wp.turnStart), 0.5, 1e-3);
    EXPECT_NEAR(BearingDeg(here, wp.turnStart), 180.0, 0.01);
    EXPECT_NEAR(Distance(here, wp.turnEnd), 0.5, 1e-3);
    EXPECT_NEAR(BearingDeg(here, wp.turnEnd), 90.0, 0.01);
    // First waypoint: the outgoing leg starts at it; last (stored route): no turn.
    EXPECT_EQ(r->wp[0].turnEnd, Position(r->wp[0]));
    EXPECT_EQ(r->wp[2].turnStart, Position(r->wp[2]));
    EXPECT_EQ(r->wp[2].turnCentre, Position(r->wp[2]));

    // Leg lengths run between the turns; the arc is radius x change.
    EXPECT_NEAR(r->wp[0].legLength, r->wp[0].legDistance - 0.5, 2e-3);
    EXPECT_EQ(r->wp[0].turnArc, 0.0f);
    EXPECT_NEAR(r->wp[1].turnArc, 0.5 * 3.14159265 / 2, 1e-4);
    EXPECT_NEAR(r->wp[1].legLength, r->wp[1].legDistance - 0.5, 2e-3);
    EXPECT_EQ(r->wp[2].legLength, 0.0f);
    EXPECT_EQ(r->wp[2].turnArc, 0.0f);
}

TEST(ComputeWheelOver, StraightCourseThroughTheWaypoint) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {0, 2}});
    ComputeTurns(*r);
    const shell::WP_typ& wp = r->wp[1];
    EXPECT_EQ(wp.noTurn, 0);
    EXPECT_NEAR(Distance(Position(wp), wp.turnStart), 0.0, 1e-6);
    EXPECT_NEAR(Distance(Position(wp), wp.turnEnd), 0.0, 1e-6);
    EXPECT_NEAR(Distance(Position(wp), wp.turnCentre), 0.5, 1e-3);
    EXPECT_NEAR(BearingDeg(Position(wp), wp.turnCentre), 270.0, 0.01);  // to port
    EXPECT_NEAR(wp.turnArc, 0.0, 1e-9);
}

TEST(ComputeWheelOver, RouteBeingDrawnTurnsAtItsLastWaypoint) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {1, 1}});
    r->mode = 2;
    r->wp[2].legCourse = 180;  // the leg being drawn
    ComputeTurns(*r);
    EXPECT_NEAR(Distance(Position(r->wp[2]), r->wp[2].turnStart), 0.5, 1e-3);
}

TEST(ComputeWheelOver, SlotAfterTheLastTakesTheMainWindowPosition) {
    auto r = MakeRoute({{0, 0}, {0, 1}});
    TurnContext ctx;
    ctx.mainWindowPosition = Deg(4, 5);
    ComputeWheelOver(r.get(), 2, ctx);
    EXPECT_EQ(r->wp[2].turnStart, Deg(4, 5));
}

TEST(ComputeWheelOver, NoTurnRules) {
    struct Case {
        const char* what;
        int16_t delay;
        float incomingCourse;  // written over the first leg's course
        uint16_t radius;
        bool trackControl;
        bool expectNoTurn;
    };
    const Case cases[] = {
        {"plain turn", 0, -1, 0, false, false},
        {"delay", 5, -1, 0, false, true},
        {"course 20 degrees off the leg", 0, 20.0f, 0, false, true},
        {"course 359.9 against a leg of about 0", 0, 359.9f, 0, false, false},
        {"radius below the track-control minimum", 0, -1, 40, true, true},
        {"default radius below the minimum", 0, -1, 0, true, true},  // default 0.5 < 0.6
        {"radius above the minimum", 0, -1, 80, true, false},
        {"small radius without track control", 0, -1, 40, false, false},
    };
    for (const auto& c : cases) {
        auto r = MakeRoute({{0, 0}, {0, 1}, {1, 1}});
        r->wp[1].delay = c.delay;
        r->wp[1].turnRadius = c.radius;
        if (c.incomingCourse >= 0) r->wp[0].legCourse = c.incomingCourse;
        TurnContext ctx;
        ctx.trackControl = c.trackControl;
        ctx.minTurnRadius = 60;
        ComputeTurns(*r, ctx);
        const shell::WP_typ& wp = r->wp[1];
        EXPECT_EQ(wp.noTurn != 0, c.expectNoTurn) << c.what;
        if (c.expectNoTurn && !c.trackControl) {
            EXPECT_EQ(wp.turnStart, Position(wp)) << c.what;
            EXPECT_EQ(wp.turnEnd, Position(wp)) << c.what;
            EXPECT_EQ(wp.turnCentre, Position(wp)) << c.what;
        }
    }
}

TEST(ComputeWheelOver, OutgoingLegMismatchOnceTheNextTurnIsKnown) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    ComputeTurns(*r);
    EXPECT_EQ(r->wp[1].noTurn, 0);
    r->wp[1].legCourse = 110;  // 20 degrees off the leg towards waypoint 2
    ComputeWheelOver(r.get(), 1, {});
    EXPECT_EQ(r->wp[1].noTurn, 1);
    // A route received from outside is not checked against its legs.
    r->routeId = kExternalRouteId;
    ComputeWheelOver(r.get(), 1, {});
    EXPECT_EQ(r->wp[1].noTurn, 0);
}

TEST(ComputeWheelOver, OpenWaypointFlagIgnoresDelays) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {1, 1}});
    r->wp[1].delay = 10;
    ComputeTurns(*r);
    ASSERT_EQ(r->wp[1].noTurn, 1);
    r->hasOpenWaypoint = 1;
    RouteFlagOpenWaypoint(r.get());
    EXPECT_EQ(r->hasOpenWaypoint, 0);
    r->wp[1].delay = 0;
    RouteFlagOpenWaypoint(r.get());
    EXPECT_EQ(r->hasOpenWaypoint, 1);
    RouteFlagOpenWaypoint(nullptr);
}

TEST(ComputeWheelOver, WheelOverDistanceOfTheToWaypoint) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {1, 1}});
    int32_t wheelOver = -1;
    TurnContext ctx;
    ctx.trackControl = true;
    ctx.toWaypointIndex = 1;
    ctx.primaryRoute = r.get();
    ctx.wheelOverDistance = &wheelOver;
    ComputeTurns(*r, ctx);
    EXPECT_NEAR(wheelOver, 926, 2);  // 0.5 NM in metres
}

TEST(ComputeWheelOver, IndexesOutsideTheTurnRangeAreIgnored) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {1, 1}});
    const shell::WP_typ before = r->wp[1];
    ComputeWheelOver(r.get(), -1, {});
    ComputeWheelOver(r.get(), 500, {});
    ComputeLegLength(r.get(), 500);
    ComputeWheelOver(nullptr, 1, {});
    ComputeLegLength(nullptr, 1);
    EXPECT_EQ(r->wp[500].turnStart, shell::ChartPoint{});
    EXPECT_EQ(r->wp[500].legLength, 0.0f);
    EXPECT_EQ(r->wp[1].turnStart, before.turnStart);
    // A corrupt count does not take the computation past the record.
    r->count = 100000;
    ComputeWheelOver(r.get(), 499, {});
    ComputeLegLength(r.get(), 499);
}

}  // namespace
