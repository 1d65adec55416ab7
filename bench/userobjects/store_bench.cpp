// Track points written in batches and walked again.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "support/temp_dir.h"
#include "userobjects/object_store.h"

namespace {

// 100 000 points of one track, written in batches of 1000 (one
// transaction each), then walked in point order.
void BM_TrackPointsWriteAndWalk(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<testsupport::TempDir>();
        userobjects::StoreSettings settings;
        settings.programFolder = folder->path();
        auto store = std::make_unique<userobjects::TDbObj>(settings, userobjects::StoreHooks{});
        store->OpenDatabase();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        // Tracks are numbered per day: one track holds at most 32 767 points.
        int32_t id = 0;
        for (int i = 0; i < points; i += 1000) {
            isam::Batch batch(store->engine(), userobjects::kPointFile);
            for (int k = i; k < std::min(points, i + 1000); ++k) {
                if (k % 30000 == 0) id = 1000 + k / 30000;
                userobjects::PointRecord p;
                p.objectId = id;
                p.number = static_cast<int16_t>(k % 30000 + 1);
                p.lat = 35400000 + k;
                p.lon = 6000000 + k;
                p.time = 1700000000 + k * 60;
                store->SavePoint(p);
            }
        }
        const double writeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto walkStart = std::chrono::steady_clock::now();
        int walked = 0;
        for (int32_t track = 1000; track <= id; ++track)
            store->ForEachPoint(track, [&](const userobjects::PointRecord&) { return ++walked, true; });
        benchmark::DoNotOptimize(walked);
        const double walkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - walkStart).count();
        state.counters["writes_per_s"] = benchmark::Counter(points / writeSeconds);
        state.counters["walked_per_s"] = benchmark::Counter(walked / walkSeconds);

        state.PauseTiming();
        store.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_TrackPointsWriteAndWalk)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
