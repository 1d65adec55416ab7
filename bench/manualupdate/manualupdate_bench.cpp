// Goals: the catalogue of 3000 cells loaded, grouped and its coverage drawn,
// and the history of 1000 manual updates read, each well under 50 ms; the
// real cell US4MD81M with its three updates applied to a database at most
// twice GDAL's own read of the updated cell in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>

#include "bench/support/gdal_cell_read.h"
#include "manualupdate/chart_catalogue_tree.h"
#include "manualupdate/kernel_updates.h"
#include "manualupdate/manual_update_manager.h"
#include "manualupdate/ui/coverage_painter.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/manual_updates.h"
#include "support/demo_database.h"
#include "support/real_enc.h"
#include "support/temp_dir.h"

namespace {

using namespace manualupdate;
using namespace chartkernel;

std::vector<CatalogueCell> ManyCells(int n) {
    std::vector<CatalogueCell> cells;
    for (int i = 0; i < n; ++i) {
        CatalogueCell c;
        c.name = "XX" + std::to_string(1 + i % 6) + "C" + std::to_string(10000 + i);
        c.label = "Cell " + std::to_string((i * 7919) % n);
        int32_t west = deg2nrm(-170.0 + (i % 300)), south = deg2nrm(-60.0 + (i / 300) * 10.0);
        c.rect = {west, south, west + deg2nrm(0.5), south + deg2nrm(0.5)};
        c.usage = 1 + i % 6;
        c.producer = 500 + i % 20;
        cells.push_back(std::move(c));
    }
    return cells;
}

// Painting text needs the application's fonts.
void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "bench_manualupdate";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

void CatalogueOf3000Cells(benchmark::State& state) {
    EnsureGuiApplication();
    std::vector<CatalogueCell> cells = ManyCells(3000);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        CatalogueTree tree = BuildCatalogueTree("(S57-BENCH)", cells);
        ChartCatalogueModel model;
        model.Load(tree.cells, 0xFF, -1);
        auto snapshot = std::make_shared<const ChartCatalogueModel>(model.Cells());
        QPainter painter(&image);
        ui::PaintCoverage(
            painter, snapshot,
            [](const GeoPoint& p) {
                return ScreenPoint{static_cast<int32_t>(640 + nrm2deg(p.lon) * 3.5),
                                   static_cast<int32_t>(400 - nrm2deg(p.lat) * 4.0)};
            },
            image.rect(), kWholeWorldGeoRect);
        benchmark::DoNotOptimize(tree.producers.size());
    }
}
BENCHMARK(CatalogueOf3000Cells)->Unit(benchmark::kMillisecond);

class BenchHost : public ManualUpdateHost {
public:
    ComPtr<IGeoDatabase> db;
    bool ChartReady() const override { return true; }
    std::vector<std::string> DatabaseNames() const override { return {"(S57-DEMO)"}; }
    HRESULT GetManualUpdate(const std::string&, ComPtr<IManualUpdate>* out) override {
        ComPtr<IManualUpdate> mu;
        if (FAILED(CreateInstance(CLSID_ManualUpdate, &mu))) return E_FAIL;
        mu->Attach(db.Get(), 0);
        *out = mu;
        return S_OK;
    }
    void RedrawCharts() override {}
    void HighlightObject(const GUID*) override {}
    void ShowMessage(const std::string&) override {}
    bool Ask(const std::string&) override { return true; }
    bool AskRespondent(std::string*, std::string*) override { return true; }
};

void HistoryOf1000Updates(benchmark::State& state) {
    std::string root = PELVO_DEMO_ENC_ROOT;
    if (!std::filesystem::exists(std::filesystem::path(root) / "AA5PELV1" / "AA5PELV1.000")) {
        state.SkipWithError("no demo data");
        return;
    }
    testsupport::TempDir dir;
    BenchHost host;
    if (!testsupport::ImportDemoDatabase(dir.path(), "(S57-DEMO)", root, &host.db).empty()) {
        state.SkipWithError("demo import failed");
        return;
    }
    std::string folder;
    host.db->GetFolder(&folder);
    GUID cell = DataSetIdFromCellName("AA5PELV1");
    std::vector<ManualUpdateRecord> records;
    for (int i = 0; i < 1000; ++i) {
        ManualUpdateRecord r;
        r.cellId = cell;
        r.updateKey = NewKeyInCell(cell);
        r.objectKey = i % 2 ? records.back().objectKey : NewKeyInCell(cell);
        r.operation = i % 2 ? kMuModifyAttributes : kMuAdd;
        r.status = i % 2 ? kMuStatusModified : kMuStatusAdded;
        r.classCode = 159;
        r.object.classCode = 159;
        r.object.kind = GeometryKind::Point;
        r.object.points = {{deg2nrm(10.7), deg2nrm(58.9)}};
        r.object.partSizes = {1};
        records.push_back(r);
    }
    std::string error;
    ManualUpdateStore((std::filesystem::path(folder) / "catalogue.db").string()).Commit(records, &error);
    ManualUpdateManager manager(&host);
    manager.SetDatabase("(S57-DEMO)");
    for (auto _ : state) {
        manager.RefreshHistory();
        benchmark::DoNotOptimize(manager.History().size());
    }
    SetChartArea("");
}
BENCHMARK(HistoryOf1000Updates)->Unit(benchmark::kMillisecond);

constexpr const char* kUpdatedCell = "US4MD81M";

// GDAL's read of the updated cell, every feature fetched: the yardstick.
void GdalReadOfTheUpdatedCell(benchmark::State& state) { benchsupport::GdalReadOfRealCell(state, kUpdatedCell); }
BENCHMARK(GdalReadOfTheUpdatedCell)->Unit(benchmark::kMillisecond);

// The updates window's work: the cell read with its updates, checked, and
// put in the database.
void ApplyUpdatesOfTheRealCell(benchmark::State& state) {
    const std::filesystem::path cell = testsupport::RealEncCell(kUpdatedCell);
    if (cell.empty()) return state.SkipWithError(testsupport::RealEncMissing(kUpdatedCell).c_str());
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    ComPtr<IGeoDatabaseImport> import;
    if (std::string why = testsupport::OpenNewDatabase(dir.path(), "Updates", &db, &import); !why.empty())
        return state.SkipWithError(why.c_str());
    for (auto _ : state) {
        const KernelUpdateResult r = ApplyCellUpdates(db.Get(), cell.string(), {});
        if (!r.applied) state.SkipWithError(r.message.c_str());
    }
    state.SetLabel(kUpdatedCell);
    SetChartArea("");
}
BENCHMARK(ApplyUpdatesOfTheRealCell)->Unit(benchmark::kMillisecond);

}  // namespace
