// The depth around every rock, wreck and obstruction of the real harbour
// cell US5MD1MC (57 dangers among 239 depth areas of some 48 000 points),
// worked out as a small-scale form is made from the cell: once per form, so
// once per harbour cell of an overview.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/machine.h"
#include "platform/chartkernel/danger_surroundings.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "support/real_enc.h"

namespace {

void BM_DepthsAroundHarbourDangers(benchmark::State& state) {
    const std::string path = testsupport::RealEncCell("US5MD1MC").string();
    chartkernel::CellData cell;
    std::string why;
    if (path.empty() || chartkernel::FAILED(chartkernel::ReadS57Cell(path, &cell, &why))) {
        state.SkipWithError(path.empty() ? testsupport::RealEncMissing("US5MD1MC").c_str() : why.c_str());
        return;
    }
    for (auto _ : state) {
        // Each round on the cell as read (the attribute is noted again in place).
        chartkernel::NoteDepthsAroundDangers(cell);
        benchmark::ClobberMemory();
    }
    benchsupport::AddMachineCounters(state);
}
BENCHMARK(BM_DepthsAroundHarbourDangers)->Unit(benchmark::kMicrosecond);

}  // namespace
