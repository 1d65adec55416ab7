// Where the bytes of one harbour cell's small-scale form go, as an overview
// of the many-cells grid keeps it for each of its cells: the real cell
// US5MD1MC read whole, its form for 1:524 288 (an overview of 500 copies
// at 1:842 000 draws from it), the form prepared and its band for the
// overview made. Each line: what the heap handed out for it (mallinfo2,
// the allocator's own rounding and headers included) and what the caches
// count of it. A grid of N cells keeps about N times these. Run it with
// GLIBC_TUNABLES=glibc.malloc.tcache_count=0 for the heap's figure of a
// form's many small blocks: those taken from the thread's cache of blocks
// freed before (the iteration's earlier form) count as held already, and
// the form's figure comes out some 80 kB under what it holds.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <string>

#include "bench/support/machine.h"
#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/large_block.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartkernel/small_scale_form.h"
#include "support/real_enc.h"

namespace {

using namespace chartkernel;

size_t HeapNow() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd + LargeBlockBytes();
}

void BM_HarbourFormCensus(benchmark::State& state) {
    const std::string path = testsupport::RealEncCell("US5MD1MC").string();
    auto cell = std::make_shared<CellData>();
    std::string why;
    if (path.empty() || FAILED(ReadS57Cell(path, cell.get(), &why))) {
        state.SkipWithError(path.empty() ? testsupport::RealEncMissing("US5MD1MC").c_str() : why.c_str());
        return;
    }
    constexpr uint32_t kFormScale = 524288, kShownScale = 842000;
    // Pixels per radian at the shown scale on a 96 dpi screen (3 780 pixels a metre).
    const double pixelsPerRadian = 3780.0 * 6378137.0 / kShownScale;
    size_t formHeap = 0, preparedHeap = 0, bandHeap = 0, formCounted = 0, preparedCounted = 0, bandCounted = 0;
    size_t packed = 0, points = 0, features = 0, attributes = 0;
    for (auto _ : state) {
        const size_t h0 = HeapNow();
        CellDataPtr form = SmallScaleFormOf(*cell, kFormScale);
        const size_t h1 = HeapNow();
        auto prepared = std::make_shared<PreparedCell>(*form);
        const size_t h2 = HeapNow();
        prepared->MakeBandFor(pixelsPerRadian);
        const size_t h3 = HeapNow();
        formHeap = h1 - h0;
        preparedHeap = h2 - h1;
        bandHeap = h3 - h2;
        formCounted = CellBytes(*form);
        bandCounted = prepared->BandBytes();
        preparedCounted = prepared->Bytes() - bandCounted;
        packed = PackSmallForm(*form)->size;
        features = form->features.size();
        points = attributes = 0;
        for (const Feature& f : form->features) {
            points += f.points.size() + f.soundings.size();
            attributes += f.attributes.size();
        }
    }
    std::printf("harbour form at 1:%u: %zu features, %zu points, %zu attributes\n"
                "  form      heap %7.0f kB, counted %7.0f kB (packed %.0f kB)\n"
                "  prepared  heap %7.0f kB, counted %7.0f kB (the band apart)\n"
                "  band      heap %7.0f kB, counted %7.0f kB\n",
                kFormScale, features, points, attributes, formHeap / 1e3, formCounted / 1e3, packed / 1e3,
                preparedHeap / 1e3, preparedCounted / 1e3, bandHeap / 1e3, bandCounted / 1e3);
    state.counters["form_kB"] = static_cast<double>(formHeap) / 1e3;
    state.counters["prepared_kB"] = static_cast<double>(preparedHeap) / 1e3;
    state.counters["band_kB"] = static_cast<double>(bandHeap) / 1e3;
    benchsupport::AddMachineCounters(state);
}
BENCHMARK(BM_HarbourFormCensus)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
