// What one harbour cell costs each step of an overview of more cells than
// their forms' room keeps made (2 000 harbour cells): its small form
// decoded from the packed block the database keeps, prepared, its band
// simplified or taken from those kept by the content's stamp, and the cell
// let go after the step (into the room of the cell let go before, as the
// database decodes a packed form). US5MD1MC at 1:1 048 576, on one core
// (skipped without the real cells). BM_OverviewCellRead is what a step
// pays instead for a cell whose form is not kept: the whole cell's stored
// block decoded for its form alone. The first time at a band is BM_OverviewCellBandMade
// (after the decoding and preparation, which cost the same every step); the
// warm step, the band taken by stamp, is BM_OverviewCellStep. The many-cells
// bench times the mariner's steps themselves (a fresh process, new scales,
// the run repeated); this one tells which part of a cell's work a change
// moved, free of the noise of eight threads.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/machine.h"
#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/recycled_cells.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartkernel/small_scale_form.h"
#include "support/real_enc.h"

namespace {

using namespace chartkernel;

constexpr uint32_t kFormScale = 1048576;
constexpr double kDisplayScale = 1.2e6;
// Pixels per radian of the band at the display scale (a pixel of 0.264 mm).
const double kPixelsPerRadian = 6378137.0 / kDisplayScale / 0.000264;

struct OverviewCell {
    CellDataPtr form;
    std::shared_ptr<const EncodedCell> packed;
    std::vector<uint8_t> stored;  // the whole cell, as the database keeps it
    std::string missing;
    OverviewCell() {
        const auto path = testsupport::RealEncCell("US5MD1MC");
        if (path.empty()) {
            missing = testsupport::RealEncMissing("US5MD1MC");
            return;
        }
        CellData cell;
        std::string error;
        if (FAILED(ReadS57Cell(path.string(), &cell, &error))) {
            missing = error;
            return;
        }
        stored = EncodeCell(cell);
        form = SmallScaleFormOf(cell, kFormScale);
        packed = PackSmallForm(*form);
        size_t points = 0;
        for (const Feature& f : form->features) points += f.points.size() + f.soundings.size();
        std::printf("US5MD1MC at 1:%u: %zu objects, %zu points, packed in %zu bytes\n", kFormScale,
                    form->features.size(), points, packed->size);
    }
    CellDataPtr Decoded() const {
        CellDataPtr cell;
        std::string error;
        RecycledCells::Shared().DecodePacked(packed->data.get(), packed->size, "US5MD1MC", &cell, &error);
        return cell;
    }
};

const OverviewCell& Cell() {
    static OverviewCell cell;
    return cell;
}

#define SKIP_WITHOUT_CELL(state)                                                   \
    if (!Cell().missing.empty()) return (state).SkipWithError(Cell().missing.c_str())

void BM_OverviewCellDecode(benchmark::State& state) {
    SKIP_WITHOUT_CELL(state);
    for (auto _ : state) benchmark::DoNotOptimize(Cell().Decoded());
    benchsupport::AddMachineCounters(state);
}
BENCHMARK(BM_OverviewCellDecode)->Unit(benchmark::kMicrosecond);

void BM_OverviewCellRead(benchmark::State& state) {
    SKIP_WITHOUT_CELL(state);
    for (auto _ : state) {
        const SmallFormSieve sieve(kFormScale, false);
        CellDataPtr cell;
        std::string error;
        DecodeStoredCell(Cell().stored.data(), Cell().stored.size(), "US5MD1MC", &cell, &error, &sieve);
        benchmark::DoNotOptimize(cell);
    }
    benchsupport::AddMachineCounters(state);
}
BENCHMARK(BM_OverviewCellRead)->Unit(benchmark::kMicrosecond);

void BM_OverviewCellPrepare(benchmark::State& state) {
    SKIP_WITHOUT_CELL(state);
    for (auto _ : state) benchmark::DoNotOptimize(std::make_shared<const PreparedCell>(*Cell().form));
    benchsupport::AddMachineCounters(state);
}
BENCHMARK(BM_OverviewCellPrepare)->Unit(benchmark::kMicrosecond);

// The band simplified (a content drawn at the band for the first time).
void BM_OverviewCellBandMade(benchmark::State& state) {
    SKIP_WITHOUT_CELL(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto prepared = std::make_shared<const PreparedCell>(*Cell().form);
        state.ResumeTiming();
        benchmark::DoNotOptimize(&prepared->GeometryFor(kPixelsPerRadian, nullptr, true));
        state.PauseTiming();
        prepared.reset();
        state.ResumeTiming();
    }
    benchsupport::AddMachineCounters(state);
}
BENCHMARK(BM_OverviewCellBandMade)->Unit(benchmark::kMicrosecond);

// A whole step of the cell once its packed form and band are kept: decoded,
// prepared, its band taken by stamp, let go.
void BM_OverviewCellStep(benchmark::State& state) {
    SKIP_WITHOUT_CELL(state);
    constexpr uint64_t kStamp = 0xB0A7;
    {
        const CellDataPtr first = Cell().Decoded();
        PreparedCell::Of(first, kStamp)->GeometryFor(kPixelsPerRadian, nullptr, true);
    }
    for (auto _ : state) {
        const CellDataPtr cell = Cell().Decoded();
        const auto prepared = PreparedCell::Of(cell, kStamp);
        benchmark::DoNotOptimize(&prepared->GeometryFor(kPixelsPerRadian, nullptr, true));
    }
    benchsupport::AddMachineCounters(state);
}
BENCHMARK(BM_OverviewCellStep)->Unit(benchmark::kMicrosecond);

}  // namespace
