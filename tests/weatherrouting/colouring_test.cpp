// Weather layers by presence flags, the route coloured by the limits with
// crossing points inside legs, the graph series with the alarm steps, units.

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weatherrouting/result_fixtures.h"
#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"

namespace {

using namespace SWRouting;
using resultfixture::Wp;

// Loads the waypoints into slot 1 and selects it.
struct Loaded {
    testsupport::TempDir dir;
    SWRoutingManager m;
    bool ok = false;
    explicit Loaded(const std::vector<Wp>& wps) {
        ok = m.LoadResponse(resultfixture::writeResult(dir.path(), "r", *resultfixture::makeResponse(wps)), 1);
        m.SelectRoute(1);
    }
};

std::vector<std::string> layerNames(const SWRoutingManager& m) {
    std::vector<std::string> names;
    if (const auto* layers = m.GetSelectedLayers())
        for (const TWParam& l : *layers) names.push_back(l.name);
    return names;
}

TEST(Colouring, LayersFollowTheFirstWaypointsPresenceFlags) {
    using Names = std::vector<std::string>;
    Loaded windOnly({{.time = "2026-12-13T12:00:00Z", .wind = 20}, {.time = "2026-12-13T14:00:00Z", .wind = 20}});
    EXPECT_EQ(layerNames(windOnly.m), Names{"Alarm zone"});
    Loaded wind({{.time = "2026-12-13T12:00:00Z", .wind = 20, .windDir = 90},
                 {.time = "2026-12-13T14:00:00Z", .wind = 20, .windDir = 90}});
    EXPECT_EQ(layerNames(wind.m), (Names{"Wind", "Alarm zone"}));
    EXPECT_EQ(wind.m.GetSelectedLayers()->front().paramClass, kClassWind);
    EXPECT_EQ(wind.m.GetSelectedLayers()->front().active, true);
}

TEST(Colouring, CrossingInsideALegAtTheStoredLimit) {
    Loaded r({{.lat = 0, .lon = 0, .time = "2026-12-13T10:00:00Z", .wind = 30},
              {.lat = 0, .lon = 0.5, .time = "2026-12-13T12:00:00Z", .wind = 30},
              {.lat = 0, .lon = 1.0, .time = "2026-12-13T14:00:00Z", .wind = 50},
              {.lat = 0, .lon = 1.5, .time = "2026-12-13T16:00:00Z", .wind = 50}});
    ASSERT_TRUE(r.ok) << r.m.GetLastError();
    bool entering = false;
    const double t = r.m.FindLimitCrossing(1, &entering, false, 1);
    EXPECT_TRUE(entering);
    // (39.99 - 30) / 20 of two hours after 12:00: 12:59:56.4.
    EXPECT_NEAR(t, EncodeDateTime(2026, 12, 13, 12, 59, 56) + 0.4 / 86400, 1e-7);

    const auto& points = *r.m.GetRoutePoints(1);
    // Leg starts 0, 1, 2, the crossing inside leg 1, and the route's end.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].alarmState, kStateWithin);
    EXPECT_EQ(points[1].alarmState, kStateWithin);
    EXPECT_NEAR(points[2].time, t, 1e-9);
    EXPECT_EQ(points[2].alarmState, kStateOver);
    EXPECT_NEAR(nrm2deg(points[2].position.lon), 0.5 + 12 * 1.0 / 60 * (0.49995 * 2), 0.01);
    EXPECT_EQ(points[3].alarmState, kStateOver);
    EXPECT_EQ(points[4].position, ChartPointOf(0, 1.5));

    // Raising the limit above every value recolours at once.
    r.m.SetWindLimit(60);
    for (const TWRoutePoint& p : *r.m.GetRoutePoints(1)) EXPECT_EQ(p.alarmState, kStateWithin);
    EXPECT_EQ(r.m.GetRoutePoints(1)->size(), 4u);
}

TEST(Colouring, LegsWithoutACrossing) {
    struct Case {
        const char* what;
        Wp a, b;
    } cases[] = {
        {"wind rises while waves fall",
         {.time = "2026-12-13T12:00:00Z", .wind = 30, .wave = 9}, {.time = "2026-12-13T14:00:00Z", .wind = 50, .wave = 6}},
        {"wind over at both ends",
         {.time = "2026-12-13T12:00:00Z", .wind = 45, .wave = 1}, {.time = "2026-12-13T14:00:00Z", .wind = 42, .wave = 1}},
        {"at the limit is within", {.time = "2026-12-13T12:00:00Z", .wind = 39.99}, {.time = "2026-12-13T14:00:00Z", .wind = 39.99}},
    };
    for (const Case& c : cases) {
        Wp end = c.b;
        end.time = "2026-12-13T16:00:00Z";
        Loaded r({c.a, c.b, end});
        ASSERT_TRUE(r.ok) << c.what;
        bool entering = false;
        EXPECT_EQ(r.m.FindLimitCrossing(0, &entering, false, 1), 0) << c.what;
    }
    // The leg wholly over the wind limit starts red.
    Loaded over({cases[1].a, cases[1].b});
    EXPECT_EQ(over.m.GetRoutePoints(1)->front().alarmState, kStateOver);
    Loaded at({cases[2].a, cases[2].b});
    EXPECT_EQ(at.m.GetRoutePoints(1)->front().alarmState, kStateWithin);
    // Two waypoints: the one leg is drawn from start to end.
    EXPECT_EQ(at.m.GetRoutePoints(1)->size(), 2u);
}

TEST(Colouring, GraphSeriesWithAlarmSteps) {
    Loaded r({{.lat = 0, .lon = 0, .time = "2026-12-13T10:00:00Z", .wind = 30, .windDir = 90},
              {.lat = 0, .lon = -0.5, .time = "2026-12-13T12:00:00Z", .wind = 30, .windDir = 90},
              {.lat = 0, .lon = -1.0, .time = "2026-12-13T14:00:00Z", .wind = 50, .windDir = 90},
              {.lat = 0, .lon = -1.5, .time = "2026-12-13T16:00:00Z", .wind = 50, .windDir = 90}});
    ASSERT_TRUE(r.ok) << r.m.GetLastError();
    std::vector<TWAttribute> attributes;
    std::vector<TimeSeries> series;
    ASSERT_TRUE(r.m.BuildWeatherGraphSeries(&attributes, &series, true));
    // Wind: direction and speed; alarm zone: the step series.
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[0].attributeCode, 14);
    EXPECT_EQ(attributes[1].attributeCode, 15);
    EXPECT_EQ(attributes[2].classCode, kClassAlarmZone);
    ASSERT_EQ(series[0].size(), 3u);
    // From 090 on a westerly leg (270): 090 + 180 - 270 = 0.
    EXPECT_NEAR(series[0][0].value, 0, 1e-6);
    EXPECT_NEAR(series[1][1].value, 30 * 0.5144, 1e-9);
    const TimeSeries& alarm = series[2];
    bool entering = false;
    const double c = r.m.FindLimitCrossing(1, &entering, true, 0);
    ASSERT_EQ(alarm.size(), 4u);
    EXPECT_EQ(alarm[0].value, 1.1);
    EXPECT_NEAR(alarm[1].time, c - 0.001, 1e-12);
    EXPECT_EQ(alarm[1].value, 1.1);
    EXPECT_EQ(alarm[2].value, 2.1);
    EXPECT_EQ(alarm[3].value, 2.1);  // the last leg starts over the limit
}

TEST(Colouring, Units) {
    EXPECT_EQ(SWRoutingManager::GetUnitText(32, true), "kn");
    EXPECT_EQ(SWRoutingManager::GetUnitText(32, false), "Knots");
    EXPECT_EQ(SWRoutingManager::GetUnitText(3, true), "");
    EXPECT_EQ(SWRoutingManager::GetUnitText(4, true), "\xB0" "C");
    int unit = -1;
    SWRoutingManager::GetDefaultUnit(15, &unit);
    EXPECT_EQ(unit, 0);
    SWRoutingManager::GetDefaultUnit(8, &unit);
    EXPECT_EQ(unit, 1024);
    SWRoutingManager::GetDefaultUnit(8, nullptr);
}

}  // namespace
