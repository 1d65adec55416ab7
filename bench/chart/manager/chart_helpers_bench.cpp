// The per-object tests of the danger checks and the per-pass helpers of the
// chart views: winding test on a long ring, packed geometry parsing, the
// drawing order of many datasets and the outline of a banded region.

#include "chart/manager/packed_geometry.h"
#include "chart/manager/polygon_tests.h"
#include "chart/manager/queries_shuffle.h"
#include "chart/manager/rastr_tool.h"
#include "chart/manager/scene_drawing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

std::vector<shell::ChartPoint> Circle(int n) {
    std::vector<shell::ChartPoint> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        ring.push_back({static_cast<int32_t>(1e6 * std::cos(a)), static_cast<int32_t>(1e6 * std::sin(a))});
    }
    return ring;
}

void BM_IsPointInRing(benchmark::State& state) {
    const auto ring = Circle(static_cast<int>(state.range(0)));
    int32_t x = 0;
    for (auto _ : state) {
        x = (x + 7919) % 2000000 - 1000000;
        benchmark::DoNotOptimize(chart::manager::IsPointInRing(shell::ChartPoint{x, 1234}, ring.data(), static_cast<int32_t>(ring.size())));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IsPointInRing)->Arg(64)->Arg(4096);

std::vector<uint8_t> AreaBlock(int points) {
    std::vector<uint8_t> b;
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    i32(0), i32(3), i32(1);
    b.insert(b.end(), 16, 0);
    i32(1);
    b.insert(b.end(), 16, 0);
    i32(0);
    b.insert(b.end(), 16, 0);
    i32(1);
    b.insert(b.end(), 16, 0);
    i32(0);
    b.insert(b.end(), 16, 0);
    i32(points);
    for (const shell::ChartPoint& p : Circle(points)) i32(p.lon), i32(p.lat);
    i32(0);
    return b;
}

void BM_ParseArea(benchmark::State& state) {
    const auto block = AreaBlock(static_cast<int>(state.range(0)));
    chart::manager::geo_metrics_t m;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chart::manager::ParseGeometryBlock(block, 3, &m));
        benchmark::DoNotOptimize(chart::manager::AreaRingsOf(m));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_ParseArea)->Arg(100)->Arg(10000);

void BM_SortDatasets(benchmark::State& state) {
    std::vector<chart::manager::CM93v3_QueriesShuffle_dataset> entries(static_cast<size_t>(state.range(0)));
    uint32_t seed = 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        seed = seed * 1103515245 + 12345;
        entries[i].source = seed % 3;
        entries[i].scale = 5000 + seed % 500000;
        entries[i].category = static_cast<uint8_t>(seed % 6);
        entries[i].value52 = (seed & 64) ? 550 : 0xFFFF;
    }
    for (auto _ : state) {
        auto copy = entries;
        chart::manager::SortShuffleEntries(&copy, 100000, true);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortDatasets)->Arg(50)->Arg(2000);

void BM_RegionOutline(benchmark::State& state) {
    std::vector<chart::manager::RegionRect> rects;
    for (int band = 0; band < state.range(0); ++band)
        for (int k = 0; k < 4; ++k) rects.push_back({k * 100 + band % 7, band * 10, k * 100 + 60, band * 10 + 10});
    for (auto _ : state) {
        chart::manager::CRastrTool tool;
        chart::manager::FillRastrToolFromRects(rects, &tool);
        int32_t n = 0, total = 0;
        const int32_t* counts = nullptr;
        const chart::manager::RastrPoint* points = nullptr;
        benchmark::DoNotOptimize(tool.GetPolygons(&n, &counts, &points, &total));
    }
}
BENCHMARK(BM_RegionOutline)->Arg(100)->Arg(1000);

// The outline region of a grid of separate squares (one outline each), as a
// dataset region broken up by other windows may give.
void BM_OutlineRegionOfSquares(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::vector<chart::manager::RegionRect> rects;
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col) rects.push_back({col * 20, row * 20, col * 20 + 10, row * 20 + 10});
    for (auto _ : state) benchmark::DoNotOptimize(chart::manager::CreateOutlineRegion(rects));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_OutlineRegionOfSquares)->Arg(10)->Arg(40);

}  // namespace
