// The result manager over fixture files: loads with every failure text,
// slots and swap, limits, waypoint times and positions along the route.

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weatherrouting/result_fixtures.h"
#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"

namespace {

using namespace SWRouting;
using resultfixture::Wp;

std::vector<Wp> threeLegs() {
    return {
        {.lat = 38.0, .lon = -10.0, .time = "2026-12-13T12:00:00Z", .wind = 20, .wave = 2},
        {.lat = 37.0, .lon = -11.0, .time = "2026-12-13T18:00:00Z", .wind = 25, .wave = 3, .stoppage = 2},
        {.lat = 36.0, .lon = -12.0, .time = "2026-12-14T02:00:00Z", .wind = 30, .wave = 3},
        {.lat = 35.0, .lon = -13.0, .time = "2026-12-14T08:00:00Z", .wind = 30, .wave = 3},
    };
}

TEST(ResultManager, StartsEmptyWithDefaultLimits) {
    SWRoutingManager m;
    EXPECT_NEAR(m.GetWindLimit(), 40, 1e-9);
    EXPECT_NEAR(m.GetWaveLimit(), 8, 1e-9);
    EXPECT_EQ(m.GetSelectedRoute(), 1);
    EXPECT_FALSE(m.HasRoute(1) || m.HasRoute(2) || m.HasRoute(0));
    EXPECT_EQ(m.GetLastError(), "");
    EXPECT_EQ(m.GetRouteName(), "");
    EXPECT_EQ(m.GetRoutePoints(3), nullptr);

    m.SetWindLimit(0);
    EXPECT_EQ(m.StoredWindLimit(), 0);
    EXPECT_EQ(m.GetWindLimit(), 0);
    m.SetWindLimit(35);
    EXPECT_NEAR(m.StoredWindLimit(), 34.99, 1e-9);
    EXPECT_NEAR(m.GetWindLimit(), 35, 1e-9);
    m.SetRelativeDirectionMode(5);
    EXPECT_EQ(m.GetRelativeDirectionMode(), 2);
    m.SetRelativeDirectionMode(-1);
    EXPECT_EQ(m.GetRelativeDirectionMode(), 0);
}

TEST(ResultManager, LoadFailuresKeepTheirTexts) {
    testsupport::TempDir dir;
    const auto good = resultfixture::makeResponse(threeLegs());
    const auto failed = resultfixture::makeResponse(threeLegs(), "x", 4);
    std::vector<Wp> noWeather = threeLegs();
    noWeather[0].weather = false;
    const auto bare = resultfixture::makeResponse(noWeather);

    struct Case {
        const char* what;
        std::filesystem::path file;
        std::string error;  // start of the last error
    } cases[] = {
        {"missing", dir.file("none.rsp"), "Could not find file " + dir.file("none.rsp").string()},
        {"empty", dir.write("empty.rsp", ""), "Error while loading file " + dir.file("empty.rsp").string()},
        {"malformed", dir.write("bad.rsp", "<Response><responseID>1</resp"), "XML parser failed to accept response file. "},
        {"foreign", dir.write("foreign.rsp", "<Ticket><Id>1</Id></Ticket>"), "XML parser failed to accept response file. "},
        {"no copy", resultfixture::writeResult(dir.path(), "nocopy", *good, false), "Could not find request file "},
        {"completed with error", resultfixture::writeResult(dir.path(), "failed", *failed),
         "Route crosses land near waypoint 2"},
        {"no weather", resultfixture::writeResult(dir.path(), "bare", *bare),
         "No weather data found in response file " + dir.file("bare.rsp").string()},
    };
    for (const Case& c : cases) {
        SWRoutingManager m;
        EXPECT_FALSE(m.LoadResponse(c.file, 1)) << c.what;
        EXPECT_EQ(m.GetLastError().rfind(c.error, 0), 0u) << c.what << ": " << m.GetLastError();
        EXPECT_FALSE(m.HasRoute(1)) << c.what;
    }
    // A request copy that does not parse.
    resultfixture::writeResult(dir.path(), "badcopy", *good);
    resultfixture::writeFile(dir.file("badcopy.prc"), "<Request>");
    SWRoutingManager m;
    EXPECT_FALSE(m.LoadResponse(dir.file("badcopy.rsp"), 2));
    EXPECT_EQ(m.GetLastError().rfind("XML parser failed to accept request file. ", 0), 0u);
    // The slot keeps the response it read but has no route.
    EXPECT_NE(m.Slot(2).response, nullptr);
    EXPECT_FALSE(m.HasRoute(2));
}

TEST(ResultManager, SlotsSelectAndSwap) {
    testsupport::TempDir dir;
    const auto first = resultfixture::makeResponse(threeLegs(), "First");
    const auto second = resultfixture::makeResponse(threeLegs(), nullptr);
    SWRoutingManager m;
    ASSERT_TRUE(m.LoadResponse(resultfixture::writeResult(dir.path(), "a", *first), 1)) << m.GetLastError();
    ASSERT_TRUE(m.LoadResponse(resultfixture::writeResult(dir.path(), "b", *second), 7)) << m.GetLastError();
    EXPECT_TRUE(m.HasRoute(1));
    EXPECT_TRUE(m.HasRoute(2));
    EXPECT_FALSE(m.HasRoute(0));  // nothing selected yet
    EXPECT_FALSE(m.SelectRoute(3));
    EXPECT_EQ(m.GetSelectedRoute(), 1);
    ASSERT_TRUE(m.SelectRoute(1));
    EXPECT_EQ(m.GetRouteName(), "First");
    ASSERT_TRUE(m.SelectRoute(2));
    EXPECT_EQ(m.GetRouteName(), "Unnamed");
    ASSERT_TRUE(m.SwapRoutes());
    EXPECT_EQ(m.GetSelectedRoute(), 2);
    EXPECT_EQ(m.GetRouteName(), "First");
    ASSERT_NE(m.GetSelectedLayers(), nullptr);
    EXPECT_EQ(m.GetSelectedLayers()->size(), 2u);  // Total Waves, Alarm zone (no wind direction: no Wind)
    EXPECT_TRUE(m.LoadResponse("", 2));
    EXPECT_FALSE(m.HasRoute(2));
    EXPECT_EQ(m.GetSelectedLayers(), nullptr);
}

TEST(ResultManager, TimesAndPositionsAlongTheRoute) {
    testsupport::TempDir dir;
    SWRoutingManager m;
    ASSERT_TRUE(m.LoadResponse(resultfixture::writeResult(dir.path(), "r", *resultfixture::makeResponse(threeLegs())), 1));
    ASSERT_TRUE(m.SelectRoute(1));
    const double t0 = EncodeDateTime(2026, 12, 13, 12, 0, 0);
    EXPECT_DOUBLE_EQ(m.GetWaypointTime(0), t0);
    EXPECT_EQ(m.GetWaypointTime(4), -1);
    EXPECT_EQ(m.GetWaypointTime(-1), -1);
    double departure = 0;
    ASSERT_TRUE(m.GetDepartureTime(&departure));
    EXPECT_DOUBLE_EQ(departure, t0);

    const GeoPoint w0 = ChartPointOf(38, -10), w1 = ChartPointOf(37, -11), w3 = ChartPointOf(35, -13);
    GeoPoint p;
    ASSERT_TRUE(m.GetPositionAtTime(1, &p, t0));
    EXPECT_EQ(p, w0);
    ASSERT_TRUE(m.GetPositionAtTime(1, &p, t0 + 5));
    EXPECT_EQ(p, w3);
    // Inside the two-hour stoppage at waypoint 1 (arrived 18:00).
    ASSERT_TRUE(m.GetPositionAtTime(1, &p, t0 + 7 / 24.0));
    EXPECT_EQ(p, w1);
    // Half way between the end of the stoppage (20:00) and waypoint 2 (02:00).
    ASSERT_TRUE(m.GetPositionAtTime(1, &p, t0 + 11 / 24.0));
    EXPECT_NEAR(nrm2deg(p.lat), 36.5, 0.01);
    EXPECT_NEAR(nrm2deg(p.lon), -11.5, 0.02);
    EXPECT_FALSE(m.GetPositionAtTime(2, &p, t0));
    EXPECT_FALSE(m.GetPositionAtTime(0, &p, t0));
}

}  // namespace
