// A routing result as an LST route file: the exact text, the rules for
// names, speeds, leg letters and stoppages, and the store's import of it.

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "support/temp_dir.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"
#include "weatherrouting/result_fixtures.h"
#include "weatherrouting/route_file.h"
#include "weatherrouting/sw_routing_manager.h"

namespace {

using namespace SWRouting;
using resultfixture::Wp;

std::vector<std::string> linesOf(const Response& r, const Request* q) {
    std::string error;
    return RouteLinesFromResponse(r, q, 10, 120, 20, &error);
}

TEST(RouteFile, ExactText) {
    auto response = resultfixture::makeResponse({
        {.lat = 38.5, .lon = -9.25, .time = "2026-12-13T12:00:00Z", .wind = 20, .speed = 14.5, .legType = 2,
         .legDistance = 300.5},
        {.lat = -33.5, .lon = 0, .time = "2026-12-14T12:00:00Z", .wind = 20, .speed = 13.0, .stoppage = 1.5,
         .legType = 2, .legDistance = 300, .legSpeedSetting = 14.0},
        {.lat = -34.0, .lon = 1.0, .time = "2026-12-15T12:00:00Z", .wind = 20, .speed = 0, .legType = 0,
         .legDistance = 400},
    });
    response->evaluatedRoute->GetWaypoint(2)->LegIsTrackOptimizable = 1;
    auto request = resultfixture::makeRequestCopy(14.5, 4);
    const auto lines = linesOf(*response, request.get());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("$PODNR,", 0), 0u);
    EXPECT_EQ(lines[1].substr(lines[1].rfind(',')), ",Lisbon-Dakar");
    const std::vector<std::string> expected = {
        "$PODNAD",
        lines[1],
        "$PODNP,8,3830.000,N,00915.000,W,10,20,145,0,L,N,0",
        "$PODNP,9,3830.000,N,00915.000,W,10,0,145,0,G,N,0",
        "$PODNI,{FR}",
        "$PODNI,{TO}",
        "$PODNI,{OW}",
        "$PODNI,{TG}SeaWare,Optimized,TotalCost",
        "$PODNI,{SW}REQ-1",
        "$PODNP,9,3330.000,S,00000.000,W,10,0,130,90,L,N,0",
        "$PODNI,Speed setting: 14.00 kn",
        "$PODNP,9,3400.000,S,00100.000,E,0,0,145,0,G,N,0",
    };
    EXPECT_EQ(lines, expected);
}

TEST(RouteFile, NamesSpeedsAndTags) {
    // One waypoint: length 0.0 and the information lines after it.
    auto one = resultfixture::makeResponse({{.time = "2026-12-13T12:00:00Z"}}, "Short", 3, "REQ-1", 1);
    auto lines = linesOf(*one, nullptr);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "$PODNR,0.0,1,Short");
    EXPECT_EQ(lines[2], "$PODNP,8,0000.000,S,00000.000,W,10,20,120,0,L,N,0");  // no request, no leg speed: the default
    EXPECT_EQ(lines[7], "$PODNI,{TG}SeaWare,Evaluated");

    // Names: none gets the date, long ones lose the tags and are cut; commas
    // and line breaks never reach the sentence.
    auto unnamed = resultfixture::makeResponse({{.time = "2026-12-13T12:00:00Z"}}, nullptr);
    EXPECT_EQ(linesOf(*unnamed, nullptr)[1],
              "$PODNR,0.0,1,Seaware response " +
                  QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString());
    auto tagged = resultfixture::makeResponse({{.time = "2026-12-13T12:00:00Z"}},
                                              "Rotterdam - New York, winter(OPTIMIZED)");
    EXPECT_EQ(linesOf(*tagged, nullptr)[1], "$PODNR,0.0,1,Rotterdam - New York winter");
    auto broken = resultfixture::makeResponse({{.time = "2026-12-13T12:00:00Z"}},
                                              "A very long route name, with\r\nline breaks in it");
    EXPECT_EQ(linesOf(*broken, nullptr)[1], "$PODNR,0.0,1,A very long route name with  l");

    // A request speed of 0 knots gives 10.
    auto zero = resultfixture::makeRequestCopy(0, 0);
    EXPECT_EQ(linesOf(*one, zero.get())[2], "$PODNP,8,0000.000,S,00000.000,W,10,20,10,0,L,N,0");

    // An id that could leave the folder is refused.
    auto foreign = resultfixture::makeResponse({{.time = "2026-12-13T12:00:00Z"}}, "x", 3, "..\\..\\evil");
    std::string error;
    EXPECT_TRUE(RouteLinesFromResponse(*foreign, nullptr, 10, 120, 20, &error).empty());
    EXPECT_EQ(error, "The response's request id is not a plain identifier.");
}

TEST(RouteFile, WrittenFromDiskAndImportedByTheStore) {
    testsupport::TempDir dir;
    auto response = resultfixture::makeResponse({
        {.lat = 38.5, .lon = -9.25, .time = "2026-12-13T12:00:00Z", .wind = 20},
        {.lat = 37.0, .lon = -10.0, .time = "2026-12-13T20:00:00Z", .wind = 20},
        {.lat = 36.0, .lon = -11.0, .time = "2026-12-14T04:00:00Z", .wind = 20},
    });
    const auto rsp = resultfixture::writeResult(dir.path(), "REQ-1", *response);
    SWRoutingManager m;
    ASSERT_TRUE(m.CreateRouteFile(rsp, 10, 120, 20)) << m.GetLastError();
    EXPECT_FALSE(m.HasRoute(1));

    testsupport::TempDir storeDir;
    userobjects::StoreSettings settings;
    settings.programFolder = storeDir.path();
    userobjects::TDbObj store(settings, userobjects::StoreHooks{});
    ASSERT_TRUE(store.OpenDatabase());
    userobjects::CopyOptions options;
    options.routes = options.singleRoute = true;
    userobjects::CopyContext context;
    context.file = dir.file("REQ-1.lst");
    context.weatherRoutingImporting = true;
    std::string importedName;
    context.setImportedRoute = [&](int32_t, const std::string& name) { importedName = name; };
    const auto result = userobjects::CopyUserObjects(store, options, context);
    EXPECT_EQ(result.routes, 1);
    ASSERT_GT(result.importedRouteId, 0);
    EXPECT_EQ(importedName, "Lisbon-Dakar");
    EXPECT_NE(store.ReadInfo(result.importedRouteId, 1).find("{SW}REQ-1"), std::string::npos)
        << store.ReadInfo(result.importedRouteId, 1);

    // A failed answer writes no file.
    auto failed = resultfixture::makeResponse({{.time = "2026-12-13T12:00:00Z"}}, "x", 4);
    const auto bad = resultfixture::writeResult(dir.path(), "REQ-2", *failed);
    EXPECT_FALSE(m.CreateRouteFile(bad, 10, 120, 20));
    EXPECT_EQ(m.GetLastError(), "Route crosses land near waypoint 2");
    EXPECT_FALSE(std::filesystem::exists(dir.file("REQ-2.lst")));
}

}  // namespace
