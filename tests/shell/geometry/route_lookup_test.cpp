#include "shell/geometry/route_geometry.h"

#include "route_fixture.h"

#include <gtest/gtest.h>

using namespace shell::geometry;

namespace {

using namespace routefixture;

TEST(FindRouteWaypoint, ByNumberAndId) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {0, 2}, {0, 3}});  // numbers 1..4, ids 100..103
    r->wp[1].number = 2;
    EXPECT_EQ(FindRouteWaypoint(2, r.get(), 0), 1);  // found by search
    r->wp[2].number = 2;                             // index 2 holds number 2 as well
    EXPECT_EQ(FindRouteWaypoint(2, r.get(), 0), 2);  // the direct index wins
    EXPECT_EQ(FindRouteWaypoint(2, r.get(), 101), 1);
    EXPECT_EQ(FindRouteWaypoint(2, r.get(), 555), -1);
    EXPECT_EQ(FindRouteWaypoint(4, r.get(), 0), -1);  // number at least the count
    EXPECT_EQ(FindRouteWaypoint(-1, r.get(), 0), -1);
    EXPECT_EQ(FindRouteWaypoint(1, nullptr, 0), -1);
    r->count = 1 << 30;  // corrupt count
    EXPECT_EQ(FindRouteWaypoint(60000, r.get(), 0), -1);
}

TEST(RouteHasId, RouteOrWaypointIds) {
    auto r = MakeRoute({{0, 0}, {0, 1}});
    EXPECT_TRUE(RouteHasId(7, r.get()));
    EXPECT_FALSE(RouteHasId(101, r.get()));  // not loaded
    r->loaded = 1;
    EXPECT_TRUE(RouteHasId(101, r.get()));
    EXPECT_FALSE(RouteHasId(102, r.get()));
    EXPECT_FALSE(RouteHasId(7, nullptr));
}

TEST(RouteWaypointFieldTest, NumberAboveTheNext) {
    auto r = MakeRoute({{0, 0}, {0, 1}, {0, 2}});
    EXPECT_FALSE(RouteWaypointFieldTest(100, r.get()));
    r->wp[0].number = 9;
    EXPECT_TRUE(RouteWaypointFieldTest(100, r.get()));
    EXPECT_FALSE(RouteWaypointFieldTest(102, r.get()));  // the last has no next
    r->count = 1;
    EXPECT_FALSE(RouteWaypointFieldTest(100, r.get()));
}

}  // namespace
