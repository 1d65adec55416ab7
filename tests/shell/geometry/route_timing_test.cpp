#include "shell/geometry/route_geometry.h"

#include "route_fixture.h"

#include <gtest/gtest.h>

using namespace shell::geometry;

namespace {

using namespace routefixture;

// Four waypoints with hand-set legs: 10, 1 + 20 and 2 + 30 NM.
std::unique_ptr<shell::R_typ> TimedRoute() {
    auto r = MakeRoute({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    r->wp[0].legLength = 10;
    r->wp[1].turnArc = 1;
    r->wp[1].legLength = 20;
    r->wp[2].turnArc = 2;
    r->wp[2].legLength = 30;
    return r;
}

TEST(RouteDistanceAndTime, DefaultSpeedsGiveDistanceAndOnlyTheDelays) {
    auto r = TimedRoute();
    r->wp[1].delay = 30;
    r->wp[2].delay = 60;
    r->wp[3].delay = 90;  // at the end waypoint: not counted
    double d = -1, t = -1;
    ASSERT_TRUE(RouteDistanceAndTime(r.get(), 0, 3, &d, &t, {}));
    EXPECT_DOUBLE_EQ(d, 63.0);
    EXPECT_DOUBLE_EQ(t, 90.0 / 1440.0);
    ASSERT_TRUE(RouteDistanceAndTime(r.get(), 1, 2, &d, &t, {}));
    EXPECT_DOUBLE_EQ(d, 21.0);
    EXPECT_DOUBLE_EQ(t, 30.0 / 1440.0);
}

TEST(RouteDistanceAndTime, PlannedSpeedsGiveSailingTime) {
    auto r = TimedRoute();
    r->wp[0].speed = 100;  // 10 kn on the first leg
    r->wp[2].speed = 150;  // 15 kn on the last leg
    double d = 0, t = 0;
    ASSERT_TRUE(RouteDistanceAndTime(r.get(), 0, 3, &d, &t, {}));
    EXPECT_DOUBLE_EQ(d, 21.0);
    EXPECT_NEAR(t, (10.0 / 10 + 32.0 / 15) / 24, 1e-12);

    // The ETA-check speed makes every leg one without planned speed.
    RouteTimingContext eta;
    eta.etaCheckVisible = true;
    eta.etaCheckSpeed = 12;
    ASSERT_TRUE(RouteDistanceAndTime(r.get(), 0, 3, &d, &t, eta));
    EXPECT_DOUBLE_EQ(d, 63.0);
    EXPECT_DOUBLE_EQ(t, 0.0);
}

TEST(RouteDistanceAndTime, FromTheToWaypointUsesTheOwnShipDistance) {
    auto r = TimedRoute();
    r->wp[1].speed = 100;
    RouteTimingContext ctx;
    ctx.toWaypointIndex = 1;
    ctx.distanceToWaypoint = 4.5f;
    ctx.waypointPanelVisible = true;
    r->wp[0].speed = 50;  // 5 kn towards waypoint 1
    double d = 0, t = 0;
    ASSERT_TRUE(RouteDistanceAndTimeFromToWaypoint(r.get(), 3, &t, &d, ctx));
    EXPECT_DOUBLE_EQ(d, 32.0);
    EXPECT_NEAR(t, (4.5 / 5 + 21.0 / 10) / 24, 1e-9);
    // Without the waypoint panel the first leg is not counted.
    ctx.waypointPanelVisible = false;
    ASSERT_TRUE(RouteDistanceAndTime(r.get(), 1, 3, &d, &t, ctx));
    EXPECT_NEAR(t, 21.0 / 10 / 24, 1e-9);
}

TEST(RouteDistanceAndTime, SumsTheRouteItIsAskedAbout) {
    auto primary = TimedRoute();
    auto secondary = MakeRoute({{5, 5}, {5, 6}, {5, 7}});
    secondary->wp[0].legLength = 7;
    secondary->wp[1].turnArc = 0.5f;
    secondary->wp[1].legLength = 8;
    double d = 0, t = 0;
    ASSERT_TRUE(RouteDistanceAndTime(secondary.get(), 0, 2, &d, &t, {}));
    EXPECT_DOUBLE_EQ(d, 15.5);
    ASSERT_TRUE(RouteDistanceAndTime(primary.get(), 0, 2, &d, &t, {}));
    EXPECT_DOUBLE_EQ(d, 31.0);
}

TEST(RouteDistanceAndTime, InvalidArgumentsGiveFalseAndZeros) {
    auto r = TimedRoute();
    double d = 9, t = 9;
    EXPECT_FALSE(RouteDistanceAndTime(r.get(), 2, 2, &d, &t, {}));  // start equal to end
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(t, 0.0);
    EXPECT_FALSE(RouteDistanceAndTime(r.get(), 0, 4, &d, &t, {}));
    EXPECT_FALSE(RouteDistanceAndTime(r.get(), -1, 2, &d, &t, {}));
    EXPECT_FALSE(RouteDistanceAndTime(nullptr, 0, 2, &d, &t, {}));
    RouteTimingContext noWindow;
    noWindow.mainWindowExists = false;
    EXPECT_FALSE(RouteDistanceAndTime(r.get(), 0, 2, &d, &t, noWindow));
    EXPECT_FALSE(RouteDistanceAndTimeFromToWaypoint(r.get(), 2, &t, &d, {}));  // no to-waypoint
    r->routeId = 0;
    EXPECT_FALSE(RouteDistanceAndTime(r.get(), 0, 2, &d, &t, {}));
    // A corrupt count keeps the walk inside the record.
    r->routeId = 7;
    r->count = 1000000;
    EXPECT_FALSE(RouteDistanceAndTime(r.get(), 0, 999999, &d, &t, {}));
    EXPECT_TRUE(RouteDistanceAndTime(r.get(), 0, shell::kRouteSlots - 1, &d, &t, {}));
}

}  // namespace
