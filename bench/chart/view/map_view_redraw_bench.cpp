// A full redraw of the main view over the demo chart set at three scales:
// from the redraw request to the new scene in front; and the point queries
// the main window's timer runs on the shown scene (usage bands, compilation
// scale, legend records).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <thread>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"

namespace {

using namespace chartkernel;

class BenchWindow : public MapViewWindow {
public:
    ClientRect GetClientRect() const override { return ClientRect{0, 0, 1280, 1024}; }
};

struct DemoView {
    DemoView() {
        // Text drawing needs a GUI application, offscreen is enough.
        static int argc = 1;
        static char name[] = "bench_chart_view";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
        const std::filesystem::path root(PELVO_DEMO_ENC_ROOT);
        if (!std::filesystem::exists(root / "CATALOG.031")) return;
        SetChartArea(dir.path().toStdString());
        ComPtr<IInstalledDatabases> installed;
        if (CreateInstance(CLSID_InstalledDatabases, &installed) != S_OK || installed->Create("Demo") != S_OK) return;
        if (CreateInstance(CLSID_GeoDatabase, &db) != S_OK || db->Open("Demo") != S_OK) return;
        ComPtr<IGeoDatabaseImport> import;
        uint32_t imported = 0, failed = 0;
        if (db.As(&import) != S_OK || import->ImportFolder(root.string(), &imported, &failed) != S_OK) return;
        if (view.Init(&window, kMapViewMain) != 1) return;
        ComPtr<IPresentationLibrary> library;
        CreatePresentationLibrary(library.Put());
        view.BeginUpdate();
        view.SetKernelObject(3, library.Get());
        TMapViewDatabase record;
        record.name = "Demo";
        record.database = ComPtr<IUnknown>(db.Get());
        record.hasEnc = true;
        view.AddDatabase(record);
        ComPtr<IUnknown> presentation, second;
        library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, presentation.Put());
        library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, second.Put());
        view.SetKernelObject(4, presentation.Get());
        view.SetKernelObject(5, second.Get());
        ComPtr<IPaletteService> service;
        PaletteHandle palette;
        if (library.As(&service) == S_OK && service->MakePalette(&palette, 0, 0, 0, 0, 0) == S_OK)
            view.SetPalette(palette, 0);
        view.SetOption(11, 1);
        TMapViewInitialValues values;
        values.centreLat = deg2nrm(58.9);
        values.centreLon = deg2nrm(10.0 + 40.0 / 60.0);
        view.ApplyInitialValues(&values);
        view.SetAttached(true);
        view.EndUpdate(false);
        ready = true;
    }
    ~DemoView() {
        view.StopBackgroundDraw();
        SetChartArea("");
    }
    // Requests a pass and waits for its scene.
    void RedrawAndWait() {
        const uint64_t swaps = view.SwapCount();
        view.Redraw();
        while (view.SwapCount() == swaps) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    QTemporaryDir dir;
    ComPtr<IGeoDatabase> db;
    BenchWindow window;
    MapView view;
    bool ready = false;
};

DemoView& Demo() {
    static DemoView demo;
    return demo;
}

void BM_FullRedraw(benchmark::State& state) {
    DemoView& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    demo.view.SetView(static_cast<double>(state.range(0)), demo.view.centreLon, demo.view.centreLat, 0, 0);
    demo.RedrawAndWait();
    for (auto _ : state) demo.RedrawAndWait();
}
BENCHMARK(BM_FullRedraw)->Arg(12000)->Arg(45000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The point queries over a settled 1:20,000 scene (both demo cells shown).
DemoView* SettledDemo() {
    DemoView& demo = Demo();
    static MapManager manager;  // the legend answers views with a chart manager
    if (!demo.ready) return nullptr;
    demo.view.owner = &manager;
    demo.view.SetView(20000, deg2nrm(10.7), deg2nrm(58.9), 0, 0);
    demo.RedrawAndWait();
    return &demo;
}

void BM_ChartBandsAtCentre(benchmark::State& state) {
    DemoView* demo = SettledDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    std::vector<TMapViewScaleLevel> bands;
    for (auto _ : state) {
        bands.clear();
        benchmark::DoNotOptimize(demo->view.GetChartBandsAtUncached(&bands, 0, nullptr));
    }
}
BENCHMARK(BM_ChartBandsAtCentre)->Unit(benchmark::kMicrosecond);

void BM_CompilationScaleAtCentre(benchmark::State& state) {
    DemoView* demo = SettledDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(demo->view.GetCompilationScaleAt(nullptr));
}
BENCHMARK(BM_CompilationScaleAtCentre)->Unit(benchmark::kMicrosecond);

void BM_LegendAtCentre(benchmark::State& state) {
    DemoView* demo = SettledDemo();
    if (!demo) {
        state.SkipWithError("demo chart set not available");
        return;
    }
    std::vector<TMapLegendData> records;
    for (auto _ : state) benchmark::DoNotOptimize(demo->view.GetLegendData(&records, nullptr, state.range(0) != 0, false));
}
BENCHMARK(BM_LegendAtCentre)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
