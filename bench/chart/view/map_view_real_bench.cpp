// The main view over the real exchange sets, timed from the change of the
// view on the main thread to its new scene painted into the window: the
// query, the kernel's portrayal and play, the view's scene, decoration and
// hand-over between the threads. At 1280 x 1024 and 1920 x 1080:
// - a full redraw (the chart layer cannot be reused: every step changes the
//   scale by one) at every scale from 4x over the cell's compilation scale,
//   doubling, to the scale that fits the whole cell in the window;
// - a pan by a tenth of the window (the layer moves, the strip is painted);
// - a zoom step in and out by a quarter, between half and twice the
//   compilation scale.
// Goal: every step under 16 ms. Take medians (--benchmark_repetitions=5
// --benchmark_report_aggregates_only=true); the machine may be loaded.
// Each case prints the memory held after it (memory_counters.h).
// GRAB_DIR=folder saves the picture of each full redraw's scale there
// (set_size_step.png), to compare the chart before and after a change.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <sys/resource.h>

#include "bench/chart/view/demo_view.h"
#include "bench/chart/view/memory_counters.h"
#include "bench/chart/view/real_view.h"

namespace {

using benchview::kRealSets;
using benchview::Real;
using benchview::OtherThreadsTime;
using benchview::RealView;

constexpr int kSizes[][2] = {{1280, 1024}, {1920, 1080}};

RealView* Prepared(benchmark::State& state) {
    benchview::ForgetDemo();
    RealView& real = Real();
    if (!real.missing.empty()) {
        state.SkipWithError(real.missing.c_str());
        return nullptr;
    }
    const int size = static_cast<int>(state.range(1));
    real.Resize(kSizes[size][0], kSizes[size][1]);
    return &real;
}

// The pass's CPU, and the memory held after the case with each cache's
// share of it: the peak after a set's last case is that of all its views.
void ReportPass(benchmark::State& state, const OtherThreadsTime& cpu) {
    if (state.iterations() > 0) state.counters["pass_cpu_ms"] = cpu.PerStepMs(state.iterations());
    benchview::AddMemoryCounters(state);
}

void Label(benchmark::State& state, double scale) {
    uint32_t items = 0;
    size_t bytes = 0;
    if (auto list = Real().view.Renderer().FrontDisplayList()) {
        list->GetCount(&items);
        bytes = list->Items().Bytes();
    }
    state.counters["items"] = items;
    state.counters["shown_items_MB"] = static_cast<double>(bytes) / 1e6;
    const int size = static_cast<int>(state.range(1));
    state.SetLabel(std::string(kRealSets[state.range(0)]) + " " + std::to_string(kSizes[size][0]) + "x" +
                   std::to_string(kSizes[size][1]) + " 1:" + std::to_string(static_cast<long>(scale)));
}

// Args: set, window size, step k: the scale is a quarter of the compilation
// scale times 2^k, the whole-cell fit for the first k that reaches it.
void BM_ViewFullRedraw(benchmark::State& state) {
    RealView* real = Prepared(state);
    if (!real) return;
    const char* set = kRealSets[state.range(0)];
    const double fit = real->FitScale(set);
    const double quarter = real->infos[set].compilationScale / 4.0;
    const double k = static_cast<double>(state.range(2));
    double scale = quarter * std::pow(2.0, k);
    if (k > 0 && quarter * std::pow(2.0, k - 1) >= fit) return state.SkipWithError("beyond the whole-cell fit");
    scale = std::min(scale, fit);
    const GeoPoint centre = real->view.Centre();  // the fit's centre: the cell's middle
    real->Step(scale, centre);
    bool odd = false;
    const OtherThreadsTime cpu;
    for (auto _ : state) {
        odd = !odd;
        state.SetIterationTime(real->Step(scale + (odd ? 1 : 0), centre));
    }
    ReportPass(state, cpu);
    Label(state, scale);
    if (const char* dir = std::getenv("GRAB_DIR")) {
        // At the scale itself, whichever the last step was.
        real->Step(scale + 2, centre);
        real->Step(scale, centre);
        real->windowImage.save(QString("%1/%2_%3_%4.png")
                                   .arg(dir)
                                   .arg(state.range(0))
                                   .arg(state.range(1))
                                   .arg(state.range(2)));
    }
}

// The whole-cell fit comes at k = 5 for US4MD81M (1:375 000 at 1280 x 1024)
// and at k = 4 for US5MD1MC (1:42 000).
void FullRedrawArgs(benchmark::internal::Benchmark* b) {
    for (int set = 0; set < 2; ++set)
        for (int size = 0; size < 2; ++size)
            for (int k = 0; k <= (set == 0 ? 5 : 4); ++k) b->Args({set, size, k});
}
BENCHMARK(BM_ViewFullRedraw)->Apply(FullRedrawArgs)->UseManualTime()->Unit(benchmark::kMillisecond);

// Args: set, window size, scale as a multiple of the compilation scale (x4).
void BM_ViewPan(benchmark::State& state) {
    RealView* real = Prepared(state);
    if (!real) return;
    const char* set = kRealSets[state.range(0)];
    real->FitScale(set);
    const double scale = real->infos[set].compilationScale * state.range(2) / 4.0;
    GeoPoint centre = real->view.Centre();
    real->Step(scale, centre);
    const int w = real->window.width.load(), h = real->window.height.load();
    int step = w / 10, steps = 0;
    const OtherThreadsTime cpu;
    for (auto _ : state) {
        if (++steps % 10 == 0) step = -step;
        int32_t lat = 0, lon = 0;
        real->view.ScreenToGeo(w / 2 + step, h / 2, &lat, &lon);
        centre = GeoPoint{lon, lat};
        state.SetIterationTime(real->Step(scale, centre));
    }
    ReportPass(state, cpu);
    Label(state, scale);
}
BENCHMARK(BM_ViewPan)->ArgsProduct({{0, 1}, {0, 1}, {4, 16}})->UseManualTime()->Unit(benchmark::kMillisecond);

// Args: set, window size.
void BM_ViewZoomStep(benchmark::State& state) {
    RealView* real = Prepared(state);
    if (!real) return;
    const char* set = kRealSets[state.range(0)];
    real->FitScale(set);
    const GeoPoint centre = real->view.Centre();
    const double compilation = real->infos[set].compilationScale;
    double scale = compilation / 2.0, factor = 1.25;
    real->Step(scale, centre);
    const OtherThreadsTime cpu;
    for (auto _ : state) {
        if (scale * factor > compilation * 2.0 || scale * factor < compilation / 2.0) factor = 1.0 / factor;
        scale *= factor;
        state.SetIterationTime(real->Step(scale, centre));
    }
    ReportPass(state, cpu);
    Label(state, compilation);
}
BENCHMARK(BM_ViewZoomStep)->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
