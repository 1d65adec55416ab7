// Importing the real exchange sets (skipped when the machine lacks them):
// GDAL's own read of the updated cell as the yardstick, the import of each
// cell with and without its updates, and the memory an imported cell takes
// once loaded (counted bytes of the in-memory form, and the growth of the
// heap while it loads).

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/s57_cell_checks.h"
#include "platform/chartkernel/s57_records.h"
#include "platform/chartkernel/s57_catalogue.h"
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
    const char* drivers[] = {"S57", nullptr};
    const char* options[] = {"UPDATES=APPLY", "SPLIT_MULTIPOINT=OFF", nullptr};
    int64_t features = 0;
    for (auto _ : state) {
        GDALDatasetH ds = GDALOpenEx(cell.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr);
        for (int i = 0; ds && i < GDALDatasetGetLayerCount(ds); ++i) {
            OGRLayerH layer = GDALDatasetGetLayer(ds, i);
            OGR_L_ResetReading(layer);
            while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
                ++features;
                OGR_F_Destroy(f);
            }
        }
        if (ds) GDALClose(ds);
    }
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
        bytes += f.acronym.capacity() + f.points.capacity() * sizeof(GeoPoint) +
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
