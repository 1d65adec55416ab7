#pragma once

// The main view over the demo chart set for the chart view benchmarks: one
// view (the chart area is process-wide), set up the way the chart manager
// attaches one, in a 1280 x 1024 window, stepped as the real sets' view is.

#include <filesystem>
#include <memory>

#include "bench/chart/view/real_view.h"
#include "chart/manager/map_manager.h"
#include "tests/support/demo_database.h"

namespace benchview {

struct DemoView : TemporaryDatabase, SteppedView {
    DemoView() {
        StartOffscreenApp();
        const std::filesystem::path root(PELVO_DEMO_ENC_ROOT);
        if (!std::filesystem::exists(root / "CATALOG.031")) return;
        if (!testsupport::ImportDemoDatabase(dir.path().toStdString(), "Demo", root, &db).empty()) return;
        if (view.Init(&window, chart::view::kMapViewMain) != 1) return;
        chart::manager::TMapViewInitialValues values;
        values.centreLat = deg2nrm(58.9);
        values.centreLon = deg2nrm(10.0 + 40.0 / 60.0);
        ready = testsupport::AttachDemoView(view, db.Get(), values).empty();
        if (ready) {
            WaitForScene(0);
            WaitForIdle();
        }
    }
    // Requests a pass and waits for its scene.
    void RedrawAndWait() {
        const uint64_t swaps = view.Renderer().SwapCount();
        view.Redraw();
        WaitForScene(swaps);
        WaitForIdle();
    }

    bool ready = false;
};

// The one demo view, made on first use. Its benchmarks run before the real
// sets' (the sources' order): ForgetDemo lets it go with its database and
// scenes then, so that the real sets' figures are those of one view.
inline std::unique_ptr<DemoView>& DemoSlot() {
    static std::unique_ptr<DemoView> demo;
    return demo;
}
inline DemoView& Demo() {
    std::unique_ptr<DemoView>& demo = DemoSlot();
    if (!demo) demo = std::make_unique<DemoView>();
    return *demo;
}
inline void ForgetDemo() { DemoSlot().reset(); }

// The point queries over a settled 1:20,000 scene (both demo cells shown).
inline DemoView* SettledDemo() {
    DemoView& demo = Demo();
    static chart::manager::MapManager manager;  // the legend answers views with a chart manager
    if (!demo.ready) return nullptr;
    demo.view.owner = &manager;
    demo.view.SetView(20000, deg2nrm(10.7), deg2nrm(58.9), 0, 0);
    demo.RedrawAndWait();
    return &demo;
}

}  // namespace benchview
