// What a click on the chart and the light list cost over the settled demo
// scene: the objects under a point (plain pick and the filtered search for
// tide stations and piracy reports) and the lights of the window.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/chart/view/demo_view.h"

namespace {

using namespace chartkernel;

// Demo chart positions: metres east and north of 58 54.000 N, 010 42.000 E.
GeoPoint DemoPosition(double x, double y) {
    const double phi = deg2rad(58.9);
    const double perDegLat = 111132.954 - 559.822 * std::cos(2.0 * phi) + 1.175 * std::cos(4.0 * phi);
    const double perDegLon = 111412.84 * std::cos(phi) - 93.5 * std::cos(3.0 * phi);
    return GeoPoint{deg2nrm(10.7 + x / perDegLon), deg2nrm(58.9 + y / perDegLat)};
}

// The points the benchmarks ask at, by argument.
GeoPoint ProbePoint(int64_t which) {
    switch (which) {
        case 0: return DemoPosition(-2300.0, 450.0);  // the wreck
        case 1: return DemoPosition(-2000.0, 165.0);  // lateral buoy P3 with its light
        case 2: return DemoPosition(1900.0, 1500.0);  // tide gauge
        default: return DemoPosition(-2000.0, 0.0);   // open fairway
    }
}

// The settled scene with every display category shown (wrecks are "other").
benchview::DemoView* SearchDemo() {
    benchview::DemoView* demo = benchview::SettledDemo();
    if (!demo) return demo;
    demo->view.SetDisplayCategory(2);
    demo->RedrawAndWait();
    return demo;
}

void BM_PickObjectsAt(benchmark::State& state) {
    benchview::DemoView* demo = SearchDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    const GeoPoint at = ProbePoint(state.range(0));
    size_t found = 0;
    for (auto _ : state) {
        Variant picked;
        benchmark::DoNotOptimize(demo->view.Search().PickObjects(at, 10, &picked));
        found = picked.ByteArray().size();
    }
    state.counters["bytes"] = static_cast<double>(found);
}
BENCHMARK(BM_PickObjectsAt)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_SearchObjectsFiltered(benchmark::State& state) {
    benchview::DemoView* demo = SearchDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    const GeoPoint at = ProbePoint(state.range(0));
    std::vector<GUID> piracy;
    bool station = false;
    for (auto _ : state) {
        chart::view::TideStationRef ref;
        piracy.clear();
        station = demo->view.Search().SearchObjectsAt(at, 10, &ref, &piracy);
        benchmark::DoNotOptimize(station);
    }
    state.counters["station"] = station ? 1 : 0;
}
BENCHMARK(BM_SearchObjectsFiltered)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LightsOfTheWindow(benchmark::State& state) {
    benchview::DemoView* demo = SearchDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    std::vector<chart::view::TMapLightRecord> records(chart::view::kMaxLightRecords);
    std::vector<GeoPoint> positions(chart::view::kMaxLightRecords);
    std::vector<std::string> names;
    int32_t count = 0, nameCount = 0;
    const float enlargement = static_cast<float>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            demo->view.Search().GetLights(records.data(), &count, &names, positions.data(), &nameCount, enlargement));
    state.counters["lights"] = count;
    state.counters["names"] = nameCount;
}
BENCHMARK(BM_LightsOfTheWindow)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
