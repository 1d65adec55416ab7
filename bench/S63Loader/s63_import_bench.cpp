// A generated S-63 exchange set of 300 signed cells: reading and rating the
// medium, and preparing one queued cell in the work folder. Goals: the
// medium read in under 2 s, a cell prepared in under 20 ms, the heap of a
// run flat in the number of cells prepared.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "S63Loader/s63_manager.h"
#include "platform/iso8211/catalogue_file.h"
#include "support/temp_dir.h"
#include "tools/s63gen/s63_test_set.h"

namespace fs = std::filesystem;
using namespace s63loader;

namespace {

constexpr int kCells = 300;

// The signed set and the keys that made it, built once.
struct GeneratedSet {
    testsupport::TempDir dir;
    s63gen::DsaKeyPair administrator = s63gen::DsaKeyPair::Generate();
    s63gen::DsaKeyPair server = s63gen::DsaKeyPair::Generate();
    std::string set;

    GeneratedSet() {
        // A plain set of copies of the demo harbour cell under 300 names.
        const fs::path source = dir.file("source");
        fs::create_directories(source);
        std::vector<iso8211::CatalogueEntry> entries{{"CATALOG.031", "ASC"}};
        for (int i = 0; i < kCells; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "AA5B%04d.000", i);
            fs::copy_file(fs::path(PELVO_DEMO_ENC_ROOT) / "AA5PELV1" / "AA5PELV1.000", source / name);
            entries.push_back({name, "BIN", true, 58.8, 10.6, 59.0, 10.8, "",
                               "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261201,ISDT=20261201"});
        }
        std::string error;
        iso8211::WriteCatalogue((source / "CATALOG.031").string(), entries, &error);
        set = dir.file("set").string();
        s63gen::BuildS63Set(source.string(), set, administrator, server, {}, &error);
    }
    S63_PublicKey TrustedAdministrator() const {
        S63_PublicKey key = administrator.PublicKey();
        key.name = "IHO";
        key.keyTextMatches = key.trusted = true;
        return key;
    }
};

GeneratedSet& Set() {
    static GeneratedSet set;
    return set;
}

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
