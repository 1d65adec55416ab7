// The ship's places along a planned route at the forecast's quarter hours.

#include <gtest/gtest.h>

#include "platform/geodesy/geodesy.h"
#include "weather/route_points.h"

namespace {

TEST(WeatherRoutePoints, QuarterHoursWhileOnTheRoute) {
    shell::R_typ route;
    route.count = 3;
    route.defaultSpeed = 100;  // 10 kn
    // Due north 10 NM, then due east about 10 NM with a 30-minute stop before it.
    route.wp[0].lat = deg2nrm(59.0);
    route.wp[0].lon = deg2nrm(10.0);
    route.wp[1].lat = deg2nrm(59.0 + 10.0 / 60.0);
    route.wp[1].lon = deg2nrm(10.0);
    route.wp[1].delay = 30;
    route.wp[1].speed = 200;  // 20 kn on the second leg
    route.wp[2].lat = route.wp[1].lat;
    route.wp[2].lon = deg2nrm(10.0 + 20.0 / 60.0);
    const double departure = 45000.0;
    std::vector<weather::TWRoutePoint> points;
    const int made = weather::ComputeWeatherRoutePoints(route, departure - 0.5, departure - 1, departure + 1, &points);
    ASSERT_EQ(made, static_cast<int>(points.size()));
    ASSERT_GT(made, 4);
    // Points only while on the route: the first at the departure, the last before the end.
    EXPECT_NEAR(points.front().time, departure - 0.5, 1e-9);
    EXPECT_EQ(points.front().speed, 0.0);  // at the first waypoint still
    EXPECT_EQ(points[1].speed, 10.0);
    EXPECT_NEAR(points.front().course, 0.0, 0.01);
    // An hour and a quarter out: at the first waypoint, waiting (no speed).
    const weather::TWRoutePoint& hour = points[5];
    EXPECT_NEAR(hour.time, departure - 0.5 + 1.25 / 24, 1e-9);
    EXPECT_EQ(hour.speed, 0.0);
    EXPECT_NEAR(nrm2deg(hour.position.lat), 59.0 + 10.0 / 60.0, 0.01);
    // Then east at 20 kn.
    EXPECT_EQ(points.back().speed, 20.0);
    EXPECT_NEAR(points.back().course, 90.0, 0.5);
    EXPECT_LE(points.back().time, departure - 0.5 + (1.5 + 10.0 / 20.0) / 24 + 0.02);

    // Fewer than two waypoints, or no speed: no points.
    shell::R_typ one = route;
    one.count = 1;
    EXPECT_EQ(weather::ComputeWeatherRoutePoints(one, departure, departure, departure + 1, &points), 0);
    shell::R_typ still = route;
    still.defaultSpeed = 0;
    still.wp[1].speed = 0;
    EXPECT_EQ(weather::ComputeWeatherRoutePoints(still, departure, departure, departure + 1, &points), 0);
    EXPECT_TRUE(points.empty());
}

}  // namespace
