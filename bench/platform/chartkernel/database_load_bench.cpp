// Loading chart databases: importing the demo exchange set (S-57 through
// GDAL into the stored form), opening the database and loading every cell
// from the stored form, and loading one cell of growing size (the time per
// byte should stay flat).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_kernel.h"

namespace {

namespace fs = std::filesystem;
using namespace chartkernel;

fs::path MakeArea(const char* tag) {
    fs::path area = fs::temp_directory_path() / (std::string("pelvo_bench_chartkernel_") + tag);
    fs::remove_all(area);
    fs::create_directories(area);
    SetChartArea(area.string());
    ComPtr<IInstalledDatabases> installed;
    CreateInstance(CLSID_InstalledDatabases, &installed);
    installed->Create("Demo");
    return area;
}

ComPtr<IGeoDatabase> OpenDemo() {
    ComPtr<IGeoDatabase> db;
    CreateInstance(CLSID_GeoDatabase, &db);
    db->Open("Demo");
    return db;
}

void BM_ImportDemoExchangeSet(benchmark::State& state) {
    if (!fs::exists(PELVO_DEMO_ENC_ROOT)) {
        state.SkipWithError("no demo data");
        return;
    }
    fs::path area = MakeArea("import");
    ComPtr<IGeoDatabase> db = OpenDemo();
    ComPtr<IGeoDatabaseImport> import;
    db.As(&import);
    for (auto _ : state) {
        uint32_t imported = 0, failed = 0;
        import->ImportFolder(PELVO_DEMO_ENC_ROOT, &imported, &failed);
        if (imported != 2) state.SkipWithError("import failed");
    }
    fs::remove_all(area);
}
BENCHMARK(BM_ImportDemoExchangeSet)->Unit(benchmark::kMillisecond);

void BM_OpenAndLoadDemoDatabase(benchmark::State& state) {
    if (!fs::exists(PELVO_DEMO_ENC_ROOT)) {
        state.SkipWithError("no demo data");
        return;
    }
    fs::path area = MakeArea("open");
    {
        ComPtr<IGeoDatabase> db = OpenDemo();
        ComPtr<IGeoDatabaseImport> import;
        db.As(&import);
        import->ImportFolder(PELVO_DEMO_ENC_ROOT, nullptr, nullptr);
    }
    size_t objects = 0;
    for (auto _ : state) {
        ComPtr<IGeoDatabase> db = OpenDemo();
        ComPtr<IGeoDataSetIterator> it;
        db->GetDataSetIterator(it.Put());
        for (;;) {
            ComPtr<IGeoDataSet> ds;
            uint32_t n = 0;
            if (it->Next(1, ds.Put(), &n) != S_OK) break;
            CellDataPtr cell;
            if (SUCCEEDED(ds->GetCellData(&cell))) objects += cell->features.size();
        }
    }
    state.counters["objects"] = benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
    fs::remove_all(area);
}
BENCHMARK(BM_OpenAndLoadDemoDatabase)->Unit(benchmark::kMillisecond);

// A synthetic cell of n area features with 50 points each.
CellData SyntheticCell(int n) {
    CellData cell;
    cell.info.cellName = "SYNTH001";
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> d(-1000000, 1000000);
    for (int i = 0; i < n; ++i) {
        Feature f;
        f.classCode = objclass::DEPARE;
        f.acronym = "DEPARE";
        f.kind = GeometryKind::Area;
        for (int k = 0; k < 50; ++k) f.points.push_back(GeoPoint{d(rng), d(rng)});
        f.partSizes = {50};
        f.ringFlags = {1};
        FeatureAttribute a;
        a.code = attr::DRVAL1;
        a.value.kind = AttributeValue::Kind::Real;
        a.value.real = 5.0;
        f.attributes.push_back(a);
        cell.features.push_back(std::move(f));
    }
    return cell;
}

void BM_DecodeCellBySize(benchmark::State& state) {
    std::vector<uint8_t> bytes = EncodeCell(SyntheticCell(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        CellData out;
        std::string error;
        if (FAILED(DecodeCell(bytes.data(), bytes.size(), &out, &error))) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(out.features.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeCellBySize)->RangeMultiplier(4)->Range(64, 16384)->Unit(benchmark::kMicrosecond);

void BM_ImportCellBySize(benchmark::State& state) {
    fs::path area = MakeArea("size");
    ComPtr<IGeoDatabase> db = OpenDemo();
    ComPtr<IGeoDatabaseImport> import;
    db.As(&import);
    CellData cell = SyntheticCell(static_cast<int>(state.range(0)));
    size_t bytes = EncodeCell(cell).size();
    for (auto _ : state) {
        if (FAILED(import->ImportCellData(cell, nullptr))) state.SkipWithError("import failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    fs::remove_all(area);
}
BENCHMARK(BM_ImportCellBySize)->RangeMultiplier(4)->Range(64, 16384)->Unit(benchmark::kMillisecond);

}  // namespace
