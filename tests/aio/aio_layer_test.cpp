// The layer manager's results, zoom to a notice, bounds at 180 degrees,
// and hit tests against the last pass while the next passes run.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

#include "aio/aio_layer_manager.h"
#include "aio/aio_view_layer.h"
#include "chart/view/view_fixture.h"
#include "platform/chartsdk/sdk_boundary.h"
#include "tests/aio/aio_fixture.h"

namespace aiotest {
namespace {

TEST(AioLayerManager, RenderersWithAndWithoutADatabase) {
    for (const bool installed : {true, false}) {
        SdkSetup sdk(installed);
        auto manager = sdk::RefOf(new razava::RazavaAIOLayerManager());
        sdk::SDKRefPtr<razava::RazavaAIOLayerRenderer> layer;
        sdk::SDKRefPtr<razava::RazavaAIOTextLayerRenderer> text;
        EXPECT_EQ(static_cast<uint32_t>(manager->CreateRenderers(layer, text)), installed ? 0u : 0x80000011u);
        EXPECT_FALSE(layer.IsNull());
        EXPECT_FALSE(text.IsNull());
        void* out = nullptr;
        EXPECT_EQ(static_cast<uint32_t>(manager->QueryInterface("ISDKComponent", &out)), 0x80000009u);
        // The renderer answers its two names, once into an empty slot only.
        EXPECT_EQ(layer->QueryInterface("IAIOLayerRenderer", &out), 0);
        EXPECT_EQ(static_cast<uint32_t>(layer->QueryInterface("IAIOLayerRenderer", &out)), 0x80000003u);
        static_cast<razava::IAIOLayerRenderer*>(out)->Release();
        out = nullptr;
        EXPECT_EQ(static_cast<uint32_t>(layer->QueryInterface("IGraphicContextFactory", &out)), 0x80000009u);
        razava::AioCellEntryMap cells;
        cells["stale"] = {};
        EXPECT_EQ(layer->ListDatasetCatalog(cells), 0);
        EXPECT_EQ(cells.size(), installed ? 2u : 0u);
    }
}

// A renderer whose inner steps throw, as they would when memory runs out.
class ThrowingLayerRenderer : public razava::RazavaAIOLayerRenderer {
public:
    using RazavaAIOLayerRenderer::RazavaAIOLayerRenderer;
    SDKResult CopyRenderedFeatures(razava::RenderedFeatureMap*) override { throw std::bad_alloc(); }

protected:
    SDKResult ClearRenderedFeatures() override { throw std::runtime_error("store broken"); }
};

TEST(AioLayerRenderer, AFailureAtTheLayersEdgesIsCountedAndAnsweredWithAFailureCode) {
    SdkSetup sdk;
    auto manager = razava::RazavaAIOManager::Instance();
    auto layer = sdk::RefOf<razava::RazavaAIOLayerRenderer>(new ThrowingLayerRenderer(manager));
    auto text = sdk::RefOf(new razava::RazavaAIOTextLayerRenderer(manager, layer));
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter dc(&image);
    chartkernel::GeoCanvas canvas;
    const win::FailureCounts& failures = sdk::BoundaryFailures();
    const uint64_t standard = failures.Count(win::FailureKind::Standard);
    const uint64_t memory = failures.Count(win::FailureKind::OutOfMemory);
    EXPECT_TRUE(SDKFailed(layer->Render(&canvas, &dc)));  // the area pass
    EXPECT_EQ(failures.Count(win::FailureKind::Standard), standard + 1);
    razava::FeatureList hits;
    EXPECT_TRUE(SDKFailed(layer->HitTest(0, 0, hits)));
    EXPECT_TRUE(SDKFailed(layer->GetRenderedFeatures(hits)));
    EXPECT_TRUE(SDKFailed(text->Render(&canvas, &dc)));  // the text pass
    EXPECT_EQ(failures.Count(win::FailureKind::OutOfMemory), memory + 3);
}

TEST(AioLayerRenderer, ZoomToANotice) {
    SdkSetup sdk;
    auto m = razava::RazavaAIOManager::Instance();
    auto layer = sdk::RefOf(new razava::RazavaAIOLayerRenderer(m));
    FakeHost host;
    EXPECT_EQ(layer->ZoomToFeature({11, 0}, &host), 0);
    const auto a = aiogen::DemoPoint(-3500, -400), b = aiogen::DemoPoint(-1300, 400);
    EXPECT_NEAR(host.centre.lon, (int64_t(a.x) + b.x) / 2, 2);
    EXPECT_NEAR(host.centre.lat, (int64_t(a.y) + b.y) / 2, 2);
    // Already there: the view does not move and says so.
    EXPECT_EQ(static_cast<uint32_t>(layer->ZoomToFeature({11, 0}, &host)), 0x80000003u);
    EXPECT_EQ(static_cast<uint32_t>(layer->ZoomToFeature({999, 0}, &host)), 0x80000011u);
    auto none = sdk::RefOf(new razava::RazavaAIOLayerRenderer(sdk::SDKRefPtr<razava::RazavaAIOManager>()));
    EXPECT_EQ(static_cast<uint32_t>(none->ZoomToFeature({11, 0}, &host)), 0x80000007u);
}

TEST(AioLayerRenderer, ViewBoundsAt180DegreesConvertWithoutOverflow) {
    // nrm units of the view's geographic rectangle to the SDK's unit.
    EXPECT_EQ(razava::BoundToSdkUnits(0x7FFFFFFF), 0x7FFFFFFF);
    EXPECT_EQ(razava::BoundToSdkUnits(deg2nrm(90.0)), 0x40000000);
    EXPECT_EQ(razava::BoundToSdkUnits(static_cast<int32_t>(0x80000000)), INT32_MIN);
    EXPECT_EQ(razava::BoundToSdkUnits(deg2nrm(-45.0)), static_cast<int32_t>(0xE0000000));
}

TEST(AioOnChartThreads, HitTestsAgainstTheLastPassWhileTheNextRuns) {
    if (!std::filesystem::exists(std::filesystem::path(PELVO_DEMO_ENC_ROOT) / "CATALOG.031")) GTEST_SKIP();
    SdkSetup sdk;
    testsupport::TempDir area;
    win::SetProgramFolder(area.path());
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    ASSERT_EQ(testsupport::ImportDemoDatabase(area.path(), "(S63-GB)", PELVO_DEMO_ENC_ROOT, &db), "");
    viewtest::FakeWindow window(800, 600);
    {
        chart::view::MapView view;
        ASSERT_EQ(view.Init(&window, chart::view::kMapViewMain), 1);
        auto layer = std::make_shared<razava::AioViewLayer>(view);
        view.Renderer().SetOverlayHooks(layer);
        auto values = viewtest::DemoValues(45000);
        viewtest::AttachView(view, db.Get(), values);
        razava::SetAioChartHost(std::make_shared<razava::AioMapViewHost>(&view, [] { return 0; }));
        ASSERT_TRUE(viewtest::WaitFor([&] { return view.Renderer().SwapCount() >= 1; }));
        layer->InitAioLayer(true);
        ASSERT_TRUE(viewtest::WaitUntilSettled(view));
        std::atomic<bool> stop{false};
        std::atomic<int> tests{0}, partial{0};
        std::thread hits([&] {
            while (!stop.load()) {
                razava::FeatureList features;
                sdk::gdb::ObjectID first;
                layer->GetAioFeaturesAt(400, 300, &features, &first);
                // The last pass's notices or none, never a part of them.
                if (!features.empty() && features.size() != 4) ++partial;
                ++tests;
            }
        });
        for (int i = 0; i < 20; ++i) {
            view.Redraw();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        ASSERT_TRUE(viewtest::WaitUntilSettled(view));
        stop.store(true);
        hits.join();
        EXPECT_GT(tests.load(), 20);
        EXPECT_EQ(partial.load(), 0);
        EXPECT_GE(layer->DrawnPasses(), 2u);
        view.Renderer().SetOverlayHooks(nullptr);
    }
    chartkernel::SetChartArea("");
    win::SetProgramFolder({});
}


// A kernel that reports no draw stage: the layer is handed only the end of
// each pass, and draws both of its layers there.
class PassEndOnly : public chart::view::MapViewOverlayHooks {
public:
    explicit PassEndOnly(std::shared_ptr<razava::AioViewLayer> layer) : layer_(std::move(layer)) {}
    void OnPassEnd(chart::view::MapView& view, QPainter& dc) override { layer_->OnPassEnd(view, dc); }

private:
    std::shared_ptr<razava::AioViewLayer> layer_;
};

TEST(AioOnChartThreads, LayersTheStagesDidNotDrawAreDrawnAtTheEndOfThePass) {
    if (!std::filesystem::exists(std::filesystem::path(PELVO_DEMO_ENC_ROOT) / "CATALOG.031")) GTEST_SKIP();
    SdkSetup sdk;
    testsupport::TempDir area;
    win::SetProgramFolder(area.path());
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    ASSERT_EQ(testsupport::ImportDemoDatabase(area.path(), "(S63-GB)", PELVO_DEMO_ENC_ROOT, &db), "");
    viewtest::FakeWindow window(800, 600);
    {
        chart::view::MapView view;
        ASSERT_EQ(view.Init(&window, chart::view::kMapViewMain), 1);
        auto layer = std::make_shared<razava::AioViewLayer>(view);
        view.Renderer().SetOverlayHooks(std::make_shared<PassEndOnly>(layer));
        viewtest::AttachView(view, db.Get(), viewtest::DemoValues(45000));
        razava::SetAioChartHost(std::make_shared<razava::AioMapViewHost>(&view, [] { return 0; }));
        ASSERT_TRUE(viewtest::WaitFor([&] { return view.Renderer().SwapCount() >= 1; }));
        layer->InitAioLayer(true);
        ASSERT_TRUE(viewtest::WaitFor([&] { return layer->DrawnPasses() >= 1; }));
        ASSERT_TRUE(viewtest::WaitUntilSettled(view));
        razava::FeatureList features;
        sdk::gdb::ObjectID first;
        EXPECT_TRUE(layer->GetAioFeaturesAt(400, 300, &features, &first));
        EXPECT_EQ(features.size(), 4u);

        // The search's scale: the cells a notice names, case aside, in the databases admitted
        // (the view holds the demo cells under the name "Demo").
        const GeoPoint centre = view.Centre();
        const uint32_t named = view.GetScaleOfNamedCellAt(centre, {"aa5pelv1"});
        EXPECT_GT(named, 0u);
        EXPECT_EQ(view.GetScaleOfNamedCellAt(centre, {}), 0u);
        EXPECT_EQ(view.GetScaleOfNamedCellAt(centre, {"XX9ZZZZZ"}), 0u);
        EXPECT_EQ(view.GetScaleOfNamedCellAt(centre, {"PELV"}, [](const std::string& n) { return n == "CAES"; }), 0u);
        EXPECT_GT(view.GetScaleOfNamedCellAt(centre, {"PELV"}, [](const std::string& n) { return n == "Demo"; }), 0u);
        view.Renderer().SetOverlayHooks(nullptr);
    }
    chartkernel::SetChartArea("");
    win::SetProgramFolder({});
}

}  // namespace
}  // namespace aiotest
