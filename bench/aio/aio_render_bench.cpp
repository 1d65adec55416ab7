// The AIO area layer over a 1920 x 1080 chart scene with 500 notices: one
// render pass (pixels into the texture, query, clipping, drawing, pixels
// back), the text layer, and a hit test against the last pass.
// Goals: pass under 20 ms, hit test under 1 ms.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "aio/aio_view_layer.h"
#include "chart/view/map_view.h"
#include "platform/chartsdk/chart_versions.h"
#include "tests/support/demo_database.h"
#include "tests/support/demo_view.h"
#include "tools/aiogen/demo_aio_set.h"

namespace {

class Window : public chart::view::MapViewWindow {
public:
    chart::view::ClientRect GetClientRect() const override { return chart::view::ClientRect{0, 0, 1920, 1080}; }
};

struct Scene {
    Scene() {
        static int argc = 1;
        static char name[] = "bench_aio";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
        ChartSdkLevel = 199;
        sdk::SetSDKConfigText("geodatabase/root_path", gdb.path().toStdString());
        sdk::SetSDKConfigText("global/program_files/root_path", PELVO_SOURCE_DEFAULTS);
        sdk::SetSDKConfigText("portrayal/root_path", "portrayal");
        sdk::SetSDKConfigText("portrayal/s52/path", "s52/s52.pct");
        sdk::SetSDKConfigText("portrayal/aio/path", "aio/aio.pct");
        std::string error;
        if (!aiogen::WriteManyNotices(std::filesystem::path(gdb.path().toStdString()) / "AIO", 500, &error)) return;
        const std::filesystem::path root(PELVO_DEMO_ENC_ROOT);
        if (!std::filesystem::exists(root / "CATALOG.031")) return;
        if (!testsupport::ImportDemoDatabase(area.path().toStdString(), "(S63-GB)", root, &db).empty()) return;
        if (view.Init(&window, chart::view::kMapViewMain) != 1) return;
        chart::manager::TMapViewInitialValues values;
        values.centreLat = deg2nrm(58.9);
        values.centreLon = deg2nrm(10.7);
        values.scale = 60000;
        if (!testsupport::AttachDemoView(view, db.Get(), values).empty()) return;
        razava::SetAioChartHost(std::make_shared<razava::AioMapViewHost>(&view, [] { return 0; }));
        layer = std::make_shared<razava::AioViewLayer>(view);
        layer->InitAioLayer(true);
        const uint64_t swaps = view.Renderer().SwapCount();
        while (view.Renderer().SwapCount() < swaps + 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        image = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        canvas.projection = view.CanvasProjection();
        canvas.viewport = view.CanvasViewport();
        displayList = view.Renderer().FrontDisplayList();
        canvas.displayList = displayList.Get();
        canvas.left = -970;
        canvas.right = 970;
        canvas.top = -550;
        canvas.bottom = 550;
        ready = layer->On();
    }
    ~Scene() {
        view.Renderer().StopBackgroundDraw();
        chartkernel::SetChartArea("");
    }
    QTemporaryDir gdb, area;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    chartkernel::ComPtr<chartkernel::IDisplayList> displayList;
    Window window;
    chart::view::MapView view;
    std::shared_ptr<razava::AioViewLayer> layer;
    QImage image;
    chartkernel::GeoCanvas canvas;
    bool ready = false;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_AioRenderPass500(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ready) {
        state.SkipWithError("demo data or AIO database missing");
        return;
    }
    auto renderer = s.layer->LayerRenderer();
    for (auto _ : state) {
        QPainter painter(&s.image);
        s.canvas.dc = &painter;
        benchmark::DoNotOptimize(renderer->Render(&s.canvas, &painter));
    }
    razava::FeatureList drawn;
    renderer->GetRenderedFeatures(drawn);
    state.counters["drawn"] = static_cast<double>(drawn.size());
}
BENCHMARK(BM_AioRenderPass500)->Unit(benchmark::kMillisecond);

void BM_AioTextLayer500(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ready) {
        state.SkipWithError("demo data or AIO database missing");
        return;
    }
    {
        QPainter painter(&s.image);
        s.canvas.dc = &painter;
        s.layer->LayerRenderer()->Render(&s.canvas, &painter);
    }
    auto text = s.layer->TextRenderer();
    for (auto _ : state) {
        QPainter painter(&s.image);
        s.canvas.dc = &painter;
        benchmark::DoNotOptimize(text->Render(&s.canvas, &painter));
    }
}
BENCHMARK(BM_AioTextLayer500)->Unit(benchmark::kMillisecond);

void BM_AioHitTest500(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ready) {
        state.SkipWithError("demo data or AIO database missing");
        return;
    }
    {
        QPainter painter(&s.image);
        s.canvas.dc = &painter;
        s.layer->LayerRenderer()->Render(&s.canvas, &painter);
    }
    razava::FeatureList hits;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.layer->LayerRenderer()->HitTest((i * 37) % 1800 - 900, (i * 53) % 1000 - 500, hits));
        ++i;
    }
}
BENCHMARK(BM_AioHitTest500)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same pass with areas and fill off: query, clipping and paths only.
void BM_AioRenderPass500NoSymbols(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ready) {
        state.SkipWithError("demo data or AIO database missing");
        return;
    }
    auto renderer = s.layer->LayerRenderer();
    const bool on = true, off = false;
    renderer->SetDisplayFilter(&on, &on, &on, &on, &off, &off, &on);
    for (auto _ : state) {
        QPainter painter(&s.image);
        s.canvas.dc = &painter;
        benchmark::DoNotOptimize(renderer->Render(&s.canvas, &painter));
    }
    renderer->SetDisplayFilter(&on, &on, &on, &on, &on, &on, &on);
}
BENCHMARK(BM_AioRenderPass500NoSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
