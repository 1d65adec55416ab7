// A generated S-63 exchange set of 300 signed cells: reading and rating the
// medium, and preparing one queued cell in the work folder. Goals: the
// medium read in under 2 s, a cell prepared in under 20 ms, the heap of a
// run flat in the number of cells prepared.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>

#include "S63Loader/s63_manager.h"
#include "bench/support/signed_s63_set.h"

namespace fs = std::filesystem;
using namespace s63loader;

namespace {

using GeneratedSet = benchsupport::SignedS63Set;
constexpr int kCells = GeneratedSet::kCells;

GeneratedSet& Set() { return benchsupport::SharedSignedS63Set(); }

void BM_ReadMedium300Cells(benchmark::State& state) {
    GeneratedSet& generated = Set();
    S63Manager manager(generated.dir.path().string());
    manager.SetCertificates({generated.TrustedAdministrator()});
    for (auto _ : state) {
        const int32_t result = manager.medium.ReadMedium(generated.set, false, false, false);
        if (result != 0 || manager.medium.cells.size() != kCells) state.SkipWithError("the set was not read");
    }
    state.counters["cells"] = static_cast<double>(manager.medium.cells.size());
}
BENCHMARK(BM_ReadMedium300Cells)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrepareCell(benchmark::State& state) {
    GeneratedSet& generated = Set();
    fs::create_directories(generated.dir.file("S63SYS"));
    S63Manager manager(generated.dir.path().string());
    manager.SetCertificates({generated.TrustedAdministrator()});
    manager.medium.ReadMedium(generated.set, false, false, false);
    size_t heapAfterFirst = 0;
    int prepared = 0;
    manager.PrepareImport(nullptr, 0, false);
    for (auto _ : state) {
        int32_t result = manager.ImportNextCell(nullptr);
        if (result == 3) {  // queue exhausted: the next round of the same cells
            state.PauseTiming();
            manager.PrepareImport(nullptr, 0, false);
            state.ResumeTiming();
            result = manager.ImportNextCell(nullptr);
        }
        if (result != 0) state.SkipWithError("a cell was not prepared");
        if (++prepared == 1) heapAfterFirst = mallinfo2().uordblks;
    }
    const size_t heapNow = mallinfo2().uordblks;
    state.counters["heap_growth_kB"] = (static_cast<double>(heapNow) - static_cast<double>(heapAfterFirst)) / 1024;
    manager.CleanupImport();
}
BENCHMARK(BM_PrepareCell)->Unit(benchmark::kMillisecond)->Iterations(kCells);

}  // namespace
