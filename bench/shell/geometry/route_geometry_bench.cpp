// Route recomputation after an edit and the per-cycle leg piece choice.

#include "platform/geodesy/geodesy.h"
#include "shell/geometry/route_geometry.h"
#include "shell/geometry/segment_geometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A zig-zag route of 500 waypoints, 5 NM legs.
std::unique_ptr<shell::R_typ> LongRoute() {
    auto r = std::make_unique<shell::R_typ>();
    r->routeId = 1;
    r->mode = 1;
    r->defaultSpeed = 120;
    r->defaultLane = 20;
    r->defaultTurnRadius = 40;
    r->count = shell::kRouteMaxWaypoints;
    for (int i = 0; i < r->count; ++i) {
        r->wp[i].lon = deg2nrm(4.0 + i * 0.1);
        r->wp[i].lat = deg2nrm(55.0 + (i % 2) * 0.05);
    }
    for (int i = 0; i + 1 < r->count; ++i) {
        double d = 0, b = 0;
        shell::geometry::RhumbDistBearing(&d, &b, shell::ChartPoint{r->wp[i + 1].lon, r->wp[i + 1].lat},
                         shell::ChartPoint{r->wp[i].lon, r->wp[i].lat});
        r->wp[i].legDistance = static_cast<float>(d);
        r->wp[i].legCourse = static_cast<float>(b);
    }
    return r;
}

void BM_RecomputeWholeRoute(benchmark::State& state) {
    auto r = LongRoute();
    const shell::geometry::TurnContext ctx;
    for (auto _ : state) {
        for (int a = 0; a < r->count; ++a) shell::geometry::ComputeWheelOver(r.get(), a, ctx);
        for (int a = 0; a < r->count; ++a) shell::geometry::ComputeLegLength(r.get(), a);
        benchmark::DoNotOptimize(r->wp[250].legLength);
    }
}
BENCHMARK(BM_RecomputeWholeRoute)->Unit(benchmark::kMillisecond);

void BM_RouteDistanceAndTime(benchmark::State& state) {
    auto r = LongRoute();
    for (int a = 0; a < r->count; ++a) shell::geometry::ComputeWheelOver(r.get(), a, {});
    for (int a = 0; a < r->count; ++a) shell::geometry::ComputeLegLength(r.get(), a);
    double d = 0, t = 0;
    for (auto _ : state) {
        shell::geometry::RouteDistanceAndTime(r.get(), 0, r->count - 1, &d, &t, {});
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_RouteDistanceAndTime);

// A ship moving slowly along a 300 NM leg: the cached piece is reused.
void BM_SplitRhumbLegWithCache(benchmark::State& state) {
    const shell::ChartPoint s{deg2nrm(-10.0), deg2nrm(45.0)};
    GeoPoint end;
    RL_DirPosComputation(GeoPoint{s.lon, s.lat}, &end, deg2rad(250.0), 300.0);
    const shell::ChartPoint e{end.lon, end.lat};
    shell::geometry::RhumbPieceCache cache;
    shell::ChartPoint a, b;
    double along = 0;
    for (auto _ : state) {
        GeoPoint ship;
        RL_DirPosComputation(GeoPoint{s.lon, s.lat}, &ship, deg2rad(250.0), along);
        shell::geometry::SplitRhumbLeg(s, e, &a, &cache, shell::ChartPoint{ship.lon, ship.lat}, &b);
        along = std::fmod(along + 0.01, 300.0);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_SplitRhumbLegWithCache);

void BM_GreatCircleInverse(benchmark::State& state) {
    const GeoPoint a{deg2nrm(10.66), deg2nrm(58.9)}, b{deg2nrm(-70.0), deg2nrm(40.5)};
    double d = 0, brg = 0;
    for (auto _ : state) {
        InvPosComputation(a, b, &d, &brg, 0);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_GreatCircleInverse);

}  // namespace
