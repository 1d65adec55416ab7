#pragma once

// The main view over the demo chart set for the chart view benchmarks: one
// view (the chart area is process-wide), set up the way the chart manager
// attaches one, in a 1280 x 1024 window.

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <thread>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"

namespace benchview {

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
        chartkernel::SetChartArea(dir.path().toStdString());
        chartkernel::ComPtr<chartkernel::IInstalledDatabases> installed;
        if (chartkernel::CreateInstance(chartkernel::CLSID_InstalledDatabases, &installed) != chartkernel::S_OK ||
            installed->Create("Demo") != chartkernel::S_OK)
            return;
        if (chartkernel::CreateInstance(chartkernel::CLSID_GeoDatabase, &db) != chartkernel::S_OK ||
            db->Open("Demo") != chartkernel::S_OK)
            return;
        chartkernel::ComPtr<chartkernel::IGeoDatabaseImport> import;
        uint32_t imported = 0, failed = 0;
        if (db.As(&import) != chartkernel::S_OK ||
            import->ImportFolder(root.string(), &imported, &failed) != chartkernel::S_OK)
            return;
        if (view.Init(&window, kMapViewMain) != 1) return;
        chartkernel::ComPtr<chartkernel::IPresentationLibrary> library;
        chartkernel::CreatePresentationLibrary(library.Put());
        view.BeginUpdate();
        view.SetKernelObject(3, library.Get());
        TMapViewDatabase record;
        record.name = "Demo";
        record.database = chartkernel::ComPtr<chartkernel::IUnknown>(db.Get());
        record.hasEnc = true;
        view.AddDatabase(record);
        chartkernel::ComPtr<chartkernel::IUnknown> presentation, second;
        library->CreatePresentation(chartkernel::kDefaultPresentationTopic, "S52", 0, 0, presentation.Put());
        library->CreatePresentation(chartkernel::kDefaultPresentationTopic, "S52", 0, 0, second.Put());
        view.SetKernelObject(4, presentation.Get());
        view.SetKernelObject(5, second.Get());
        chartkernel::ComPtr<chartkernel::IPaletteService> service;
        chartkernel::PaletteHandle palette;
        if (library.As(&service) == chartkernel::S_OK &&
            service->MakePalette(&palette, 0, 0, 0, 0, 0) == chartkernel::S_OK)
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
        chartkernel::SetChartArea("");
    }
    // Requests a pass and waits for its scene.
    void RedrawAndWait() {
        const uint64_t swaps = view.SwapCount();
        view.Redraw();
        while (view.SwapCount() == swaps) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    QTemporaryDir dir;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    BenchWindow window;
    MapView view;
    bool ready = false;
};

inline DemoView& Demo() {
    static DemoView demo;
    return demo;
}

// The point queries over a settled 1:20,000 scene (both demo cells shown).
inline DemoView* SettledDemo() {
    DemoView& demo = Demo();
    static MapManager manager;  // the legend answers views with a chart manager
    if (!demo.ready) return nullptr;
    demo.view.owner = &manager;
    demo.view.SetView(20000, deg2nrm(10.7), deg2nrm(58.9), 0, 0);
    demo.RedrawAndWait();
    return &demo;
}

}  // namespace benchview
