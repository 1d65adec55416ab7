#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/geodesy/geodesy.h"
#include "reports/charts_report_data.h"
#include "shell/route_types.h"
#include "support/temp_dir.h"

namespace {

using namespace reports;

struct ChartsData : ::testing::Test {
    testsupport::TempDir home;
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    ChartsReportPreferences prefs{"ENC", true, true, false};
    std::filesystem::path input = home.path() / "Temp" / "Charts";

    ChartsData() {
        std::filesystem::create_directories(input);
        route->routeId = 4;
        route->mode = 1;
        std::snprintf(route->name, sizeof route->name, "Kiel - Oslo");
        route->defaultLane = 25;
        const double points[][2] = {{54.5, 10.2}, {-33.9, -18.4}, {59.9, 10.7}};
        const uint16_t lanes[] = {0, 50, 30};
        for (int i = 0; i < 3; ++i) {
            shell::WP_typ& wp = route->wp[route->count++];
            wp.lat = deg2nrm(points[i][0]);
            wp.lon = deg2nrm(points[i][1]);
            wp.lane = lanes[i];
        }
        route->wp[0].name = "Kiel\nBerth 12";
        route->wp[2].name = std::string(50, 'o');
    }
    std::string Read(const char* name) const { return testsupport::TempDir::read(input / name); }
    void Product(const std::string& serialLine, bool products = true) {
        const auto base = home.path() / "S63SYS" / "Products" / "GB";
        std::filesystem::create_directories(base / "ENC_ROOT");
        std::filesystem::create_directories(base / "INFO");
        std::ofstream(base / "SERIAL.ENC") << serialLine << "\r\n";
        if (products) std::ofstream(base / "INFO" / "PRODUCTS.TXT") << ":DATE 20150309\r\n";
    }
};

TEST_F(ChartsData, ConfigOfAPlainDatabaseAndTheRouteAlongIt) {
    std::string error;
    ASSERT_TRUE(WriteChartsReportFiles(input, home.path(), "Aurora", 265000001, *route, prefs, error)) << error;
    EXPECT_EQ(Read("config.chd"), "Aurora\r\nMMSI 265000001\r\nENC\r\n\r\n\r\nofficial\r\ncoverage\r\n");
    const std::string text = Read("route.chd");
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("0,50"))),
              "Kiel - Oslo\r\nKiel\r\n" + std::string(40, 'o') + "\r\n0,50");
    EXPECT_NE(text.find("\r\n" + std::to_string(deg2nrm(-33.9)) + "|" + std::to_string(deg2nrm(-18.4)) + "|\r\n"),
              std::string::npos);

    TReportChartsData back;
    ASSERT_TRUE(ReadChartsReportFiles(input, back));
    EXPECT_EQ(back.vesselName, "Aurora");
    EXPECT_FALSE(back.includeNonOfficial);
    ASSERT_EQ(back.routePoints.size(), 3u);
    EXPECT_EQ(back.routePoints[1].lat, deg2nrm(-33.9));
    EXPECT_DOUBLE_EQ(back.widestLane, 0.5);

    // Not along the route, or no usable route: the route file goes.
    prefs.alongRoute = false;
    ASSERT_TRUE(WriteChartsReportFiles(input, home.path(), "Aurora", 1, *route, prefs, error));
    EXPECT_FALSE(std::filesystem::exists(input / "route.chd"));
    prefs.alongRoute = true;
    route->count = 1;
    prefs.officialOnly = false;
    prefs.allScales = true;
    ASSERT_TRUE(WriteChartsReportFiles(input, home.path(), "Aurora", 1, *route, prefs, error));
    EXPECT_FALSE(std::filesystem::exists(input / "route.chd"));
    EXPECT_NE(Read("config.chd").find("\r\nall\r\npyramid\r\n"), std::string::npos);
}

TEST_F(ChartsData, S63ProductGivesItsEncRootAndSerial) {
    TReportChartsData data;
    prefs.database = "(S63-GB)";
    Product("GB" + std::string("1234567890") + std::string(23, 'x'));  // 35 characters
    ASSERT_TRUE(data.Collect(home.path(), "Aurora", 1, *route, prefs));
    EXPECT_EQ(data.encRoot, (home.path() / "S63SYS" / "Products" / "GB" / "ENC_ROOT").string());
    EXPECT_EQ(data.serial, "1234567890");

    Product(std::string(34, 's'));
    ASSERT_TRUE(data.Collect(home.path(), "Aurora", 1, *route, prefs));
    EXPECT_EQ(data.encRoot, "");
    EXPECT_EQ(data.serial, "");
    data.encRoot = (home.path() / "S63SYS" / "Products" / "GB" / "ENC_ROOT").string();
    std::string reason;
    EXPECT_FALSE(data.CheckEncRoot(reason));
    EXPECT_EQ(reason, "Serial.enc file content is too short");

    std::filesystem::remove(home.path() / "S63SYS" / "Products" / "GB" / "INFO" / "PRODUCTS.TXT");
    EXPECT_FALSE(data.CheckEncRoot(reason));
    EXPECT_NE(reason.find("PRODUCTS.TXT' does not exist."), std::string::npos);
    data.encRoot = "/nowhere/ENC_ROOT";
    EXPECT_FALSE(data.CheckEncRoot(reason));
    EXPECT_EQ(reason, "Folder '/nowhere/ENC_ROOT' does not exist.");
}

TEST_F(ChartsData, FilesThatCannotBeWrittenAreNamed) {
    std::string error;
    std::filesystem::create_directories(input / "config.chd");
    EXPECT_FALSE(WriteChartsReportFiles(input, home.path(), "Aurora", 1, *route, prefs, error));
    EXPECT_EQ(error, "Failed to save charts report config file '" + (input / "config.chd").string() + "'");
    std::filesystem::remove(input / "config.chd");
    std::filesystem::create_directories(input / "route.chd" / "inside");
    prefs.alongRoute = false;
    EXPECT_FALSE(WriteChartsReportFiles(input, home.path(), "Aurora", 1, *route, prefs, error));
    EXPECT_EQ(error, "Failed to remove charts report route file '" + (input / "route.chd").string() + "'");
}

}  // namespace
