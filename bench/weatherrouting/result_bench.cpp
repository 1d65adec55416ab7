// Loading and colouring a routing answer of 500 waypoints (goal: under
// 100 ms), and recolouring it after a limit change.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "tests/weatherrouting/result_fixtures.h"
#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"

namespace {

namespace fs = std::filesystem;

fs::path Answer() {
    static const fs::path file = [] {
        const fs::path dir = fs::temp_directory_path() / "pelvo_bench_weatherrouting";
        fs::create_directories(dir);
        std::vector<resultfixture::Wp> wps;
        const double start = SWRouting::EncodeDateTime(2026, 12, 14, 0, 0, 0);
        for (int i = 0; i < 500; ++i) {
            resultfixture::Wp w;
            w.lat = 40.0 + 0.02 * i;
            w.lon = -60.0 + 0.1 * i;
            w.time = SWRouting::FormatRoutingTime(start + i / 24.0) + "Z";
            w.wind = 30.0 + 15.0 * std::sin(i / 7.0);  // across the 40 kn limit again and again
            w.wave = 5.0 + 4.0 * std::cos(i / 11.0);
            w.windDir = std::fmod(i * 7.0, 360.0);
            w.doRate = 24;
            wps.push_back(w);
        }
        return resultfixture::writeResult(dir, "bench-500", *resultfixture::makeResponse(wps));
    }();
    return file;
}

void LoadAndColour500(benchmark::State& state) {
    const fs::path file = Answer();
    SWRouting::SWRoutingManager manager;
    for (auto _ : state) {
        if (!manager.LoadResponse(file, 1)) state.SkipWithError(manager.GetLastError().c_str());
        benchmark::DoNotOptimize(manager.GetRoutePoints(1)->size());
    }
    state.counters["points"] = static_cast<double>(manager.GetRoutePoints(1)->size());
}
BENCHMARK(LoadAndColour500)->Unit(benchmark::kMillisecond);

void Recolour500(benchmark::State& state) {
    SWRouting::SWRoutingManager manager;
    manager.LoadResponse(Answer(), 1);
    double limit = 35;
    for (auto _ : state) {
        manager.SetWindLimit(limit);
        limit = limit == 35 ? 45 : 35;
        benchmark::DoNotOptimize(manager.GetRoutePoints(1)->size());
    }
}
BENCHMARK(Recolour500)->Unit(benchmark::kMillisecond);

}  // namespace
