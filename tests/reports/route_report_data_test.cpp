#include <gtest/gtest.h>

#include <memory>

#include "platform/geodesy/geodesy.h"
#include "reports/route_report_data.h"
#include "shell/route_types.h"
#include "support/temp_dir.h"

namespace {

using namespace reports;

struct RouteData : ::testing::Test {
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    TReportRouteData data;

    RouteData() {
        route->routeId = 3;
        route->mode = 1;
        std::snprintf(route->name, sizeof route->name, "Kiel - Oslo");
    }
    shell::WP_typ& Add(double lat, double lon, float leg) {
        shell::WP_typ& wp = route->wp[route->count++];
        wp.lat = deg2nrm(lat);
        wp.lon = deg2nrm(lon);
        wp.legLength = leg;
        wp.legCourse = 5.25f;
        return wp;
    }
};

TEST_F(RouteData, FileCarriesHeaderWaypointsAndEscapedRemarks) {
    shell::WP_typ& first = Add(56.25, 11.25, 250.0f);
    first.speed = 100;
    first.delay = -5;
    first.name = " \tPilot|VHF 12\r\nCall 1h before \n";
    Add(45.0, -90.0, 0).delay = 20;
    FillRouteReportData(data, *route, "created");
    EXPECT_EQ(data.title, "Kiel - Oslo");
    ASSERT_EQ(data.waypoints.size(), 2u);
    EXPECT_EQ(data.waypoints[0].legTime, "1 d 1 hr 00 min");
    EXPECT_EQ(data.totalTime, "24 hr 55 min");  // a delay below 0 shortens the voyage
    EXPECT_EQ(data.waypoints[0].delay, "");
    EXPECT_EQ(RouteReportDataText(data),
              "Kiel - Oslo\ncreated\n250.0\n24 hr 55 min\n"
              "1| 56\xB0 15.000' N|011\xB0 15.000' E|250.0|005.2\xB0|10.0|0.10|0.10||1 d 1 hr 00 min|"
              "Pilot\\sepVHF 12\\nCall 1h before|\n"
              "2| 45\xB0 00.000' N|090\xB0 00.000' W|||||||||\n");

    testsupport::TempDir dir;
    const auto file = dir.path() / "Temp" / "Route" / "route.rpd";
    ASSERT_TRUE(WriteRouteReportData(data, file));
    EXPECT_NE(testsupport::TempDir::read(file).find("created\r\n250.0\r\n"), std::string::npos);
    TReportRouteData back;
    ASSERT_TRUE(ReadRouteReportData(file, back));
    ASSERT_EQ(back.waypoints.size(), 2u);
    EXPECT_EQ(back.waypoints[0].remark, "Pilot|VHF 12\nCall 1h before");
    EXPECT_EQ(back.waypoints[1].longitude, "090\xB0 00.000' W");
}

TEST_F(RouteData, TitlesDefaultsAndEmptyRoutes) {
    std::snprintf(route->comment, sizeof route->comment, "via Skagen");
    Add(56.25, 11.25, 12.0f);
    Add(56.5, 11.25, 0);
    FillRouteReportData(data, *route, "now");
    EXPECT_EQ(data.title, "Kiel - Oslo /--/ via Skagen");
    EXPECT_EQ(data.waypoints[0].speed, "8.0");
    EXPECT_EQ(data.waypoints[0].lane, "0.10");
    EXPECT_EQ(data.waypoints[0].turnRadius, "0.10");
    EXPECT_EQ(data.waypoints[0].legTime, "1 hr 30 min");
    EXPECT_EQ(route->defaultSpeed, 0);  // the route is not changed by its report
    EXPECT_EQ(route->defaultLane, 0);

    route->mode = 2;
    FillRouteReportData(data, *route, "now");
    EXPECT_EQ(RouteReportDataText(data), "\n\n\n\n");
}

TEST(RouteDataFile, UnwritablePathFails) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "route.rpd");
    EXPECT_FALSE(WriteRouteReportData(TReportRouteData{}, dir.path() / "route.rpd"));
    TReportRouteData data;
    EXPECT_FALSE(ReadRouteReportData(dir.path() / "missing.rpd", data));
}

}  // namespace
