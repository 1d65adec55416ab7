// The waypoint list's rows.

#include <gtest/gtest.h>

#include <memory>

#include "interaction/waypoint_list.h"

namespace interaction {
namespace {

TEST(WaypointList, RowsShowPositionsLegsAndTheRouteDefaults) {
    auto route = std::make_unique<shell::R_typ>();
    route->count = 3;
    route->defaultLane = 20;
    route->defaultTurnRadius = 50;
    route->wp[0].lat = deg2nrm(59.5);
    route->wp[0].lon = deg2nrm(-10.25);
    route->wp[0].name = "Pilot station\nboarding on the starboard side";
    route->wp[0].legCourse = 5.3f;
    route->wp[0].legDistance = 12.5f;
    route->wp[0].lane = 35;
    route->wp[1].legCourse = 270;
    route->wp[1].legDistance = 3;
    route->wp[1].turnRadius = 0;
    const std::vector<WaypointRow> rows = WaypointRows(*route);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells[kWpNumber], "1");
    EXPECT_EQ(rows[0].cells[kWpName], "Pilot station");
    EXPECT_NE(rows[0].cells[kWpLatitude].find("59\xB0 30.000' N"), std::string::npos);
    EXPECT_NE(rows[0].cells[kWpLongitude].find('W'), std::string::npos);
    EXPECT_EQ(rows[0].cells[kWpCourse], "005.3");
    EXPECT_EQ(rows[0].cells[kWpDistance], "12.50");
    EXPECT_EQ(rows[0].cells[kWpLane], "0.35");
    EXPECT_EQ(rows[0].cells[kWpTurn], "");        // no turn at the start
    EXPECT_EQ(rows[1].cells[kWpLane], "(0.20)");  // the route's default
    EXPECT_EQ(rows[1].cells[kWpTurn], "(0.50)");
    EXPECT_EQ(rows[2].cells[kWpCourse], "");  // the last waypoint has no leg
    EXPECT_EQ(rows[2].cells[kWpLane], "");

    route->count = 100000;  // a count past the plotted waypoints
    EXPECT_EQ(WaypointRows(*route).size(), static_cast<std::size_t>(shell::kRouteMaxWaypoints));
    route->count = -1;
    EXPECT_TRUE(WaypointRows(*route).empty());
}

}  // namespace
}  // namespace interaction
