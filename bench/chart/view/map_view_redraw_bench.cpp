// A full redraw of the main view over the demo chart set at three scales
// (each step changes the scale by one, so the chart layer cannot be reused;
// the real sets are in map_view_real_bench.cpp): from the change of the view
// to the new scene in front; and the point queries
// the main window's timer runs on the shown scene (usage bands, compilation
// scale, legend records).

#include <benchmark/benchmark.h>

#include "bench/chart/view/demo_view.h"

namespace {

using namespace chartkernel;
using benchview::Demo;
using benchview::DemoView;
using benchview::SettledDemo;

void BM_FullRedraw(benchmark::State& state) {
    DemoView& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    const GeoPoint centre = demo.view.Centre();
    const double scale = static_cast<double>(state.range(0));
    demo.Step(scale, centre);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        state.SetIterationTime(demo.Step(scale + (odd ? 1 : 0), centre));
    }
}
BENCHMARK(BM_FullRedraw)->Arg(12000)->Arg(45000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ChartBandsAtCentre(benchmark::State& state) {
    DemoView* demo = SettledDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    std::vector<chart::view::TMapViewScaleLevel> bands;
    for (auto _ : state) {
        bands.clear();
        benchmark::DoNotOptimize(demo->view.GetChartBandsAtUncached(&bands, 0, nullptr));
    }
}
BENCHMARK(BM_ChartBandsAtCentre)->Unit(benchmark::kMicrosecond);

void BM_CompilationScaleAtCentre(benchmark::State& state) {
    DemoView* demo = SettledDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(demo->view.GetCompilationScaleAt(nullptr));
}
BENCHMARK(BM_CompilationScaleAtCentre)->Unit(benchmark::kMicrosecond);

void BM_LegendAtCentre(benchmark::State& state) {
    DemoView* demo = SettledDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    std::vector<chart::view::TMapLegendData> records;
    for (auto _ : state)
        benchmark::DoNotOptimize(demo->view.GetLegendData(&records, nullptr, state.range(0) != 0, false));
}
BENCHMARK(BM_LegendAtCentre)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
