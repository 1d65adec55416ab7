// Importing the real exchange sets (skipped when the machine lacks them):
// GDAL's own read of the updated cell as the yardstick, the import of each
// cell with and without its updates, and the memory an imported cell takes
// once loaded (counted bytes of the in-memory form, and the growth of the
// heap while it loads). BM_ImportAgainstGdalRead sets every cell of the real
// sets and of the made ones against GDAL's read in the same rounds, with what
// keeping the cell on the disk alone costs beside it;
// BM_FreshImportAgainstGdalRead the same for the real cells, each read in a
// fresh process.

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>
#include <stdlib.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <malloc.h>

#include "bench/support/fresh_process.h"
#include "bench/support/gdal_cell_read.h"
#include "bench/support/machine.h"
#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_catalogue.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/s57_cell_checks.h"
#include "platform/chartkernel/s57_records.h"
#include "platform/chartkernel/s57_catalogue.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "support/real_enc.h"

namespace {

namespace fs = std::filesystem;
using namespace chartkernel;

// The real sets, then small made cells (the demo harbour cell with its
// update, the band-1 ocean cell): what each import pays whatever its size.
const char* const kSets[] = {"US4MD81M", "US5MD1MC", "AA5PELV1", "AA1OCEN1"};

fs::path CellOf(const char* set) {
    const std::string name = set;
    if (name.rfind("US", 0) == 0) return testsupport::RealEncCell(set);
    const fs::path made = fs::path(PELVO_DEMO_DATA_DIR) / (name == "AA1OCEN1" ? "ocean" : "demo") / "ENC_ROOT" /
                          name / (name + ".000");
    return fs::exists(made) ? made : fs::path();
}

std::string MissingOf(const char* set) {
    const std::string name = set;
    if (name.rfind("US", 0) == 0) return testsupport::RealEncMissing(set);
    return name + " not made (build s57demo_data)";
}

// A chart area in a fresh temporary folder, removed at the end.
class Area {
public:
    Area() {
        std::string pattern = (fs::temp_directory_path() / "pelvo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        SetChartArea(path_.string());
        ComPtr<IInstalledDatabases> installed;
        CreateInstance(CLSID_InstalledDatabases, &installed);
        installed->Create("Bench");
        CreateInstance(CLSID_GeoDatabase, &db_);
        db_->Open("Bench");
        db_.As(&import_);
    }
    ~Area() {
        import_ = nullptr;
        db_ = nullptr;
        SetChartArea("");
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    IGeoDatabase* Db() { return db_.Get(); }
    IGeoDatabaseImport* Import() { return import_.Get(); }

private:
    fs::path path_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseImport> import_;
};

void BM_GdalReadOfTheUpdatedCell(benchmark::State& state) {
    const fs::path cell = CellOf(kSets[state.range(0)]);
    if (cell.empty()) return state.SkipWithError(MissingOf(kSets[state.range(0)]).c_str());
    // GDAL reads its class tables once, at the first cell it opens: with the
    // import's tables whichever benchmark runs first, so that both read
    // through the same tables and the yardstick holds in any order.
    PrepareGdalS57Tables();
    GDALAllRegister();
    int64_t features = 0;
    for (auto _ : state) features += benchsupport::GdalReadCell(cell);
    state.SetLabel(kSets[state.range(0)]);
    state.counters["objects"] = benchmark::Counter(static_cast<double>(features), benchmark::Counter::kAvgIterations);
}
// Both warmed up and run for a while, so that a large cell is timed more
// than once; CPU is the whole process's, the import's own threads included.
BENCHMARK(BM_GdalReadOfTheUpdatedCell)
    ->DenseRange(0, 3)
    ->MinWarmUpTime(0.5)
    ->MinTime(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// range(0): the set; range(1): 1 with the update files beside the cell, 0 the base cell alone.
void BM_ImportCell(benchmark::State& state) {
    const char* set = kSets[state.range(0)];
    const fs::path cell = CellOf(set);
    if (cell.empty()) return state.SkipWithError(MissingOf(set).c_str());
    Area area;
    fs::path source = cell;
    if (state.range(1) == 0) {
        fs::create_directories(area.Path() / "base");
        source = area.Path() / "base" / cell.filename();
        fs::create_symlink(cell, source);
    }
    for (auto _ : state)
        if (FAILED(area.Import()->ImportCell(source.string(), nullptr)))
            state.SkipWithError(area.Db()->LastError().c_str());
    state.SetLabel(std::string(set) + (state.range(1) ? " with its updates" : " base cell"));
}
BENCHMARK(BM_ImportCell)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->MinWarmUpTime(0.5)
    ->MinTime(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Every cell of the real sets on this machine and of the made demo sets:
// base cells in <set>/ENC_ROOT/<cell>/<cell>.000.
std::vector<fs::path> EveryCell() {
    std::vector<fs::path> cells;
    std::error_code ec;
    for (const fs::path& root : {testsupport::RealEncFolder(), fs::path(PELVO_DEMO_DATA_DIR)}) {
        if (root.empty() || !fs::is_directory(root, ec)) continue;
        std::vector<fs::path> found;
        for (const auto& set : fs::directory_iterator(root, ec)) {
            const fs::path enc = set.path() / "ENC_ROOT";
            if (!fs::is_directory(enc, ec)) continue;
            for (const auto& cell : fs::directory_iterator(enc, ec)) {
                const fs::path base = cell.path() / (cell.path().filename().string() + ".000");
                if (fs::is_regular_file(base, ec)) found.push_back(base);
            }
        }
        std::sort(found.begin(), found.end());
        cells.insert(cells.end(), found.begin(), found.end());
    }
    return cells;
}

// Wall and process CPU (every thread's, user and system) in milliseconds.
struct Clocks {
    double wall = 0, cpu = 0;
    static Clocks Now() {
        Clocks c;
        c.wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        c.cpu = static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
        return c;
    }
    Clocks operator-(const Clocks& o) const { return {wall - o.wall, cpu - o.cpu}; }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// What an import keeps on the disk of a cell, and nothing else: its files
// copied into a fresh folder and synced, the stored form in the catalogue
// (or a file of its own when large) in one synced commit, the fresh folder
// swapped for the kept one and their parent synced. The import pays the same
// waits (its copy beside GDAL's read, then the commit and the swap).
class KeptOnDisk {
public:
    KeptOnDisk(const fs::path& folder, const fs::path& cell) : folder_(folder), cell_(cell) {
        fs::create_directories(folder_ / "ENC");
        fs::create_directories(folder_ / "cells");
        std::string error;
        catalogue_.Open((folder_ / "catalogue.db").string(), true, &error);
        UpdateOutcome outcome;
        ReadS57Cell(cell.string(), &read_, &error, &outcome);
        files_.push_back(cell.string());
        files_.insert(files_.end(), outcome.appliedFiles.begin(), outcome.appliedFiles.end());
        for (const std::string& f : files_) names_.push_back(fs::path(f).filename().string());
        form_ = EncodeCellForm(read_);
        entry_.info = read_.info;
        entry_.info.id = DataSetIdFromCellName(read_.info.cellName);
        entry_.storeSize = form_.size;
        // The size up to which an import puts the form into the catalogue.
        if (form_.size >= 256 * 1024) entry_.storeFile = "cells/" + read_.info.cellName + ".pkc";
    }
    bool Keep() {
        const fs::path target = folder_ / "ENC" / read_.info.cellName;
        const std::string fresh = target.string() + ".new";
        std::string error;
        if (!CopyFilesDurably(files_, fresh)) return false;
        if (!entry_.storeFile.empty() &&
            FAILED(WriteCellBytes((folder_ / entry_.storeFile).string(), form_.data.get(), form_.size, &error)))
            return false;
        if (FAILED(catalogue_.Put(entry_, entry_.storeFile.empty() ? form_.data.get() : nullptr, form_.size, &error)))
            return false;
        return ReplaceFolderDurably(fresh, target.string(), names_);
    }

private:
    fs::path folder_, cell_;
    ChartCatalogue catalogue_;
    CellData read_;
    std::vector<std::string> files_, names_;
    EncodedCell form_;
    CatalogueEntry entry_;
};

// Each round reads the cell through GDAL, imports it, and keeps its files
// and form on the disk alone, one after the other, so that the three share
// the machine's load; the counters are the medians of the rounds. `ratio`
// is the import's time over GDAL's read; `kept_ratio` the part of it that
// keeping the cell on the disk alone takes (a ratio above 2 from that part
// alone is what the syncs and the files' own work cost, whatever the read
// costs); `cpu_*` the same in CPU time of every thread, system time included,
// and `cpu_less_kept_ratio` the import's CPU less that of keeping the cell
// on the disk (CPU adds up across threads where wall time overlaps).
void ImportAgainstGdalRead(benchmark::State& state, const fs::path& cell) {
    PrepareGdalS57Tables();
    GDALAllRegister();
    Area area;
    KeptOnDisk alone(area.Path() / "alone", cell);
    // Once before the rounds: GDAL's tables, the kept threads, the first
    // import (which installs rather than replaces).
    benchsupport::GdalReadCell(cell);
    if (FAILED(area.Import()->ImportCell(cell.string(), nullptr)) || !alone.Keep())
        return state.SkipWithError(("cannot import " + cell.string()).c_str());
    std::vector<double> gdal, import, kept, gdalCpu, importCpu, keptCpu;
    std::vector<double> ratio, cpuRatio, keptRatio, keptCpuRatio, lessKeptCpuRatio;
    for (auto _ : state) {
        const Clocks t0 = Clocks::Now();
        benchsupport::GdalReadCell(cell);
        const Clocks t1 = Clocks::Now();
        if (FAILED(area.Import()->ImportCell(cell.string(), nullptr)))
            return state.SkipWithError(area.Db()->LastError().c_str());
        const Clocks t2 = Clocks::Now();
        if (!alone.Keep()) return state.SkipWithError("cannot keep the cell's files");
        const Clocks t3 = Clocks::Now();
        const Clocks g = t1 - t0, i = t2 - t1, k = t3 - t2;
        gdal.push_back(g.wall);
        import.push_back(i.wall);
        kept.push_back(k.wall);
        gdalCpu.push_back(g.cpu);
        importCpu.push_back(i.cpu);
        keptCpu.push_back(k.cpu);
        ratio.push_back(i.wall / g.wall);
        cpuRatio.push_back(i.cpu / g.cpu);
        keptRatio.push_back(k.wall / g.wall);
        keptCpuRatio.push_back(k.cpu / g.cpu);
        lessKeptCpuRatio.push_back((i.cpu - k.cpu) / g.cpu);
    }
    state.SetLabel(cell.stem().string());
    state.counters["rounds"] = static_cast<double>(gdal.size());
    state.counters["gdal_ms"] = Median(gdal);
    state.counters["import_ms"] = Median(import);
    state.counters["kept_ms"] = Median(kept);
    state.counters["ratio"] = Median(ratio);
    state.counters["kept_ratio"] = Median(keptRatio);
    state.counters["cpu_gdal_ms"] = Median(gdalCpu);
    state.counters["cpu_import_ms"] = Median(importCpu);
    state.counters["cpu_kept_ms"] = Median(keptCpu);
    state.counters["cpu_ratio"] = Median(cpuRatio);
    state.counters["cpu_kept_ratio"] = Median(keptCpuRatio);
    state.counters["cpu_less_kept_ratio"] = Median(lessKeptCpuRatio);
    benchsupport::AddMachineCounters(state);
}

const bool kEveryCellRegistered = [] {
    for (const fs::path& cell : EveryCell())
        benchmark::RegisterBenchmark(("BM_ImportAgainstGdalRead/" + cell.stem().string()).c_str(),
                                     [cell](benchmark::State& state) { ImportAgainstGdalRead(state, cell); })
            ->MinTime(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// The import in a fresh process against GDAL's read in a fresh process, as
// a mariner's first import after the program starts and ogrinfo's read of
// the same cell: each round spawns GDAL's read, then the import into a
// database made beforehand (the first import of the cell done there too,
// so that each round replaces it, as the warm rounds do). GDAL's child
// links GDAL alone, as ogrinfo does; times run from the spawn to the end of
// the read, the program's loading and start included. `ratio` is the import's over
// GDAL's, `work_ratio` the same without the process start (from the
// child's main to the end of the read).
void FreshImportAgainstGdalRead(benchmark::State& state, const fs::path& cell) {
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path importOnce = here / "bench_platform_chartkernel_import_once";
    const fs::path gdalOnce = here / "bench_platform_chartkernel_gdal_read_once";
    Area area;
    if (FAILED(area.Import()->ImportCell(cell.string(), nullptr)))
        return state.SkipWithError(("cannot import " + cell.string()).c_str());
    std::vector<double> gdal, import, gdalWork, importWork, gdalCpu, importCpu, ratio, workRatio;
    for (auto _ : state) {
        double g[3] = {}, i[3] = {};
        const std::string gdalOut = benchsupport::RunFresh(gdalOnce.string(), {cell.string(), "{spawn}"});
        const std::string importOut =
            benchsupport::RunFresh(importOnce.string(), {area.Path().string(), "Bench", cell.string(), "{spawn}"});
        if (std::sscanf(gdalOut.c_str(), "%lf %lf %lf", &g[0], &g[1], &g[2]) != 3 ||
            std::sscanf(importOut.c_str(), "%lf %lf %lf", &i[0], &i[1], &i[2]) != 3)
            return state.SkipWithError(("a fresh read of " + cell.string() + " failed").c_str());
        gdal.push_back(g[0]);
        import.push_back(i[0]);
        gdalWork.push_back(g[1]);
        importWork.push_back(i[1]);
        gdalCpu.push_back(g[2]);
        importCpu.push_back(i[2]);
        ratio.push_back(i[0] / g[0]);
        workRatio.push_back(i[1] / g[1]);
        state.SetIterationTime((g[0] + i[0]) / 1e3);
    }
    state.SetLabel(cell.stem().string());
    state.counters["gdal_ms"] = Median(gdal);
    state.counters["import_ms"] = Median(import);
    state.counters["ratio"] = Median(ratio);
    state.counters["gdal_work_ms"] = Median(gdalWork);
    state.counters["import_work_ms"] = Median(importWork);
    state.counters["work_ratio"] = Median(workRatio);
    state.counters["cpu_gdal_ms"] = Median(gdalCpu);
    state.counters["cpu_import_ms"] = Median(importCpu);
    benchsupport::AddMachineCounters(state);
}

const bool kFreshRegistered = [] {
    for (const fs::path& cell : EveryCell())
        if (cell.string().rfind(testsupport::RealEncFolder().string(), 0) == 0)
            benchmark::RegisterBenchmark(("BM_FreshImportAgainstGdalRead/" + cell.stem().string()).c_str(),
                                         [cell](benchmark::State& state) { FreshImportAgainstGdalRead(state, cell); })
                ->Iterations(7)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

// The base cell's checks alone, the part of each import above that reads
// the cell once more for its producer's faults.
void BM_CheckBaseCell(benchmark::State& state) {
    const char* set = kSets[state.range(0)];
    const fs::path cell = CellOf(set);
    if (cell.empty()) return state.SkipWithError(MissingOf(set).c_str());
    std::vector<char> bytes;
    std::string error;
    if (FAILED(ReadS57FileBytes(cell.string(), &bytes, &error))) return state.SkipWithError(error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(CheckS57BaseCell(cell.string(), bytes));
    state.SetLabel(set);
}
BENCHMARK(BM_CheckBaseCell)->DenseRange(0, 3)->MinTime(1)->Unit(benchmark::kMillisecond);

// A made cell of one long line, its stored form about `bytes` long: the
// cost of installing a cell on either side of the size up to which its form
// goes into the catalogue (256 KiB) rather than a file of its own.
void BM_ImportMadeCell(benchmark::State& state) {
    const size_t points = static_cast<size_t>(state.range(0)) * 1024 / 8;
    CellData cell;
    cell.info.cellName = "AA5MADE1";
    cell.info.compilationScale = 22000;
    cell.info.usageBand = 5;
    cell.info.edition = 1;
    Feature line;
    line.classCode = 30;  // COALNE
    line.acronym = "COALNE";
    line.kind = GeometryKind::Line;
    for (size_t i = 0; i < points; ++i)
        line.points.push_back(GeoPoint{static_cast<int32_t>(10000000 + i * 10), static_cast<int32_t>(58000000 + i % 7)});
    line.partSizes = {static_cast<uint32_t>(points)};
    ComputeBounds(&line);
    cell.features.push_back(std::move(line));
    Area area;
    for (auto _ : state)
        if (FAILED(area.Import()->ImportCellData(cell, nullptr))) state.SkipWithError(area.Db()->LastError().c_str());
    state.SetLabel(std::to_string(EncodeCell(cell).size() / 1024) + " KiB form");
}
BENCHMARK(BM_ImportMadeCell)->Arg(64)->Arg(240)->Arg(272)->Arg(1024)->MinTime(2)->Unit(benchmark::kMillisecond);

size_t CountedBytes(const CellData& cell) {
    size_t bytes = sizeof(CellData) + cell.features.capacity() * sizeof(Feature);
    for (const Feature& f : cell.features) {
        bytes += f.points.capacity() * sizeof(GeoPoint) +
                 f.partSizes.capacity() * sizeof(uint32_t) + f.ringFlags.capacity() +
                 f.soundings.capacity() * sizeof(SoundingPoint) + f.attributes.capacity() * sizeof(FeatureAttribute);
        for (const FeatureAttribute& a : f.attributes)
            bytes += a.value.text.capacity() + a.value.list.capacity() * sizeof(int32_t);
    }
    for (const auto& ring : cell.coverage) bytes += ring.capacity() * sizeof(GeoPoint);
    for (const CellUpdate& u : cell.updates) {
        if (u.changes) bytes += CountedBytes(*u.changes);
        if (u.before) bytes += CountedBytes(*u.before);
    }
    return bytes;
}

// Bytes the heap has handed out.
double HeapBytes() { return static_cast<double>(mallinfo2().uordblks); }

// Loading the imported cell from its stored form: the time, and what it holds.
void BM_LoadImportedCell(benchmark::State& state) {
    const char* set = kSets[state.range(0)];
    const fs::path cell = CellOf(set);
    if (cell.empty()) return state.SkipWithError(MissingOf(set).c_str());
    Area area;
    if (FAILED(area.Import()->ImportCell(cell.string(), nullptr)))
        return state.SkipWithError(area.Db()->LastError().c_str());
    double counted = 0, grown = 0;
    for (auto _ : state) {
        ComPtr<IGeoDatabase> db;
        CreateInstance(CLSID_GeoDatabase, &db);
        db->Open("Bench");
        const double before = HeapBytes();
        ComPtr<IGeoDataSet> ds;
        CellDataPtr data;
        if (FAILED(db->GetDataSet(DataSetIdFromCellName(set), ds.Put())) || FAILED(ds->GetCellData(&data)))
            return state.SkipWithError("stored cell does not load");
        grown = HeapBytes() - before;
        counted = static_cast<double>(CountedBytes(*data));
    }
    state.SetLabel(set);
    state.counters["counted_MB"] = counted / 1e6;
    state.counters["heap_MB"] = grown / 1e6;
}
BENCHMARK(BM_LoadImportedCell)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
