// The AIO layer over the drawn demo chart (database "(S63-GB)"): pixel
// probes and pictures by day and night, clipping to visible affected cells
// and dataset coverage, the selection hatch, names, hit tests.

#include <gtest/gtest.h>

#include "aio/aio_view_layer.h"
#include "chart/view/view_fixture.h"
#include "tests/aio/aio_fixture.h"
#include "tools/s57demo/demo_chart.h"

namespace aiotest {
namespace {

using viewtest::FakeWindow;

class AioOnChart : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(PELVO_DEMO_ENC_ROOT) / "CATALOG.031"))
            GTEST_SKIP() << "demo exchange set not built";
        win::SetProgramFolder(area_.path());
        uint32_t imported = 0;
        ASSERT_EQ(testsupport::ImportDemoDatabase(area_.path(), "(S63-GB)", PELVO_DEMO_ENC_ROOT, &db_, &imported), "");
        ASSERT_EQ(imported, 2u);
    }
    void TearDown() override {
        chartkernel::SetChartArea("");
        win::SetProgramFolder({});
    }
    // A main view with the overlay hook, drawn at the scale.
    std::shared_ptr<razava::AioViewLayer> Start(chart::view::MapView& view, FakeWindow& window, double scale,
                                                int scheme = 0) {
        EXPECT_EQ(view.Init(&window, chart::view::kMapViewMain), 1);
        auto layer = std::make_shared<razava::AioViewLayer>(view);
        view.Renderer().SetOverlayHooks(layer);
        auto values = viewtest::DemoValues(scale);
        values.centreLon = deg2nrm(10.0 + 42.0 / 60.0);
        viewtest::AttachView(view, db_.Get(), values, scheme);
        razava::SetAioChartHost(std::make_shared<razava::AioMapViewHost>(&view, [scheme] { return scheme; }));
        EXPECT_TRUE(viewtest::WaitFor([&] { return view.Renderer().SwapCount() >= 1; }));
        layer->InitAioLayer(true);
        Settle(view);
        return layer;
    }
    static void Settle(chart::view::MapView& view) { ASSERT_TRUE(viewtest::WaitUntilSettled(view)); }
    static void Save(const QImage& image, const char* name) {
        QDir().mkpath(QStringLiteral(PELVO_AIO_OUTPUT_DIR));
        image.save(QStringLiteral(PELVO_AIO_OUTPUT_DIR "/%1.png").arg(name));
    }
    // Scene pixel of a point of the demo's local frame.
    static QPoint At(chart::view::MapView& view, double x, double y) {
        const s57demo::LatLon p = s57demo::demoPosition(x, y);
        int32_t sx = 0, sy = 0;
        view.GeoToScreenDeg(p.lat, p.lon, &sx, &sy);
        return QPoint(sx, sy);
    }
    // Pixels of a 9 x 9 square around p that differ between two pictures.
    static int Differing(const QImage& a, const QImage& b, const QPoint& p) {
        int n = 0;
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy)
                if (Pixel(a, p + QPoint(dx, dy)) != Pixel(b, p + QPoint(dx, dy))) ++n;
        return n;
    }
    static QRgb Pixel(const QImage& image, const QPoint& p) {
        return image.rect().contains(p) ? image.pixel(p) & 0xFFFFFF : 0xFFFFFFFFu;
    }

    SdkSetup sdk_;
    testsupport::TempDir area_;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db_;
};

TEST_F(AioOnChart, NoticesByKindClippedToCellsAndCoverage) {
    FakeWindow window(1000, 1000), plainWindow(1000, 1000);
    chart::view::MapView view, plain;
    auto layer = Start(view, window, 45000);
    ASSERT_TRUE(layer->On());
    EXPECT_EQ(layer->Cells().size(), 2u);
    EXPECT_EQ(layer->Cells().at("GB800001").updateText, "003");
    const QImage image = view.Renderer().FrontSceneImage();
    Save(image, "aio_day");

    // The same chart without the overlay.
    EXPECT_EQ(plain.Init(&plainWindow, chart::view::kMapViewMain), 1);
    auto values = viewtest::DemoValues(45000);
    values.centreLon = deg2nrm(10.0 + 42.0 / 60.0);
    viewtest::AttachView(plain, db_.Get(), values);
    ASSERT_TRUE(viewtest::WaitFor([&] { return plain.Renderer().SwapCount() >= 1; }));
    Settle(plain);
    const QImage chart = plain.Renderer().FrontSceneImage();
    Save(chart, "aio_day_chart_only");

    // Inside: T in the harbour cell, P north, EP south (no ENCAFF), N.I. east of x = 0.
    const std::pair<QPoint, const char*> drawn[] = {{At(view, -2200, -300), "T"},
                                                   {At(view, 0, 2000), "P"},
                                                   {At(view, 100, -2500), "EP"},
                                                   {At(view, 1800, 3500), "N.I. inside its dataset"}};
    for (auto [p, what] : drawn) EXPECT_GT(Differing(image, chart, p), 40) << what;
    // Left out: T beyond the harbour cell, N.I. outside its dataset's
    // coverage, the notice affecting no visible cell.
    const std::pair<QPoint, const char*> clipped[] = {{At(view, -3000, -300), "T beyond its cell"},
                                                     {At(view, -800, 3500), "N.I. outside its dataset"},
                                                     {At(view, 2600, -3000), "no visible affected cell"}};
    for (auto [p, what] : clipped) EXPECT_EQ(Differing(image, chart, p), 0) << what;
    // The notice that cannot be drawn is skipped, once.
    EXPECT_EQ(layer->LayerRenderer()->SkippedFeatures(), 1u);

    // Hit test against the last pass.
    razava::FeatureList features;
    sdk::gdb::ObjectID first;
    const QPoint t = At(view, -2200, -300);
    ASSERT_TRUE(layer->GetAioFeaturesAt(t.x(), t.y(), &features, &first));
    EXPECT_EQ(features.size(), 4u);  // T, P, EP, N.I.
    EXPECT_EQ(first, (sdk::gdb::ObjectID{11, 0}));
    const QPoint beyond = At(view, -3000, -300);
    ASSERT_TRUE(layer->GetAioFeaturesAt(beyond.x(), beyond.y(), &features, &first));
    EXPECT_EQ(first, sdk::gdb::kNoObject);
}

TEST_F(AioOnChart, FillFilterSelectionAndNight) {
    FakeWindow window(900, 700);
    chart::view::MapView view;
    auto layer = Start(view, window, 30000);
    const QPoint inside = At(view, -2200, -300);
    const QImage filled = view.Renderer().FrontSceneImage();

    // Area fill off: the plain row leaves the inside as the chart shows it.
    bool flags[7] = {true, true, true, true, true, false, true};
    ASSERT_TRUE(layer->SetAioDisplayFilter(flags));
    view.Redraw();
    Settle(view);
    const QImage outline = view.Renderer().FrontSceneImage();
    Save(outline, "aio_day_no_fill");
    EXPECT_GT(Differing(filled, outline, inside), 40);

    // T off: not queried, not found.
    flags[0] = false;
    layer->SetAioDisplayFilter(flags);
    view.Redraw();
    Settle(view);
    razava::FeatureList features;
    sdk::gdb::ObjectID first;
    layer->GetAioFeaturesAt(inside.x(), inside.y(), &features, &first);
    EXPECT_EQ(features.size(), 2u);  // P and EP: N.I. lies beyond this view
    EXPECT_EQ(first, sdk::gdb::kNoObject);

    // Selected: the hatch in CHMGD over the notice, its name at full scale.
    flags[0] = true;
    layer->SetAioDisplayFilter(flags);
    const sdk::gdb::ObjectID t{11, 0};
    layer->ConfigureAioLayer(&t);
    Settle(view);
    const QImage selected = view.Renderer().FrontSceneImage();
    Save(selected, "aio_day_selected");
    EXPECT_GT(Differing(selected, outline, inside), 10);

    // Night: the hatch is made again in the night palette.
    view.SetColourScheme(4);
    razava::SetAioChartHost(std::make_shared<razava::AioMapViewHost>(&view, [] { return 4; }));
    view.Redraw();
    Settle(view);
    Save(view.Renderer().FrontSceneImage(), "aio_night_selected");
    layer->RefreshAioLayer();
    Settle(view);
    sdk::gdb::ObjectID none;
    layer->LayerRenderer()->GetSelectedFeature(none);
    EXPECT_EQ(none, sdk::gdb::kNoObject);
}


TEST_F(AioOnChart, TextsOffLeaveOnlyTheSelectedName) {
    FakeWindow window(1000, 1000);
    chart::view::MapView view;
    auto layer = Start(view, window, 45000);
    bool flags[7] = {true, true, true, true, true, false, false};
    layer->SetAioDisplayFilter(flags);
    view.Redraw();
    Settle(view);
    const QImage none = view.Renderer().FrontSceneImage();
    const sdk::gdb::ObjectID p{12, 0};
    layer->ConfigureAioLayer(&p);
    Settle(view);
    const QImage selected = view.Renderer().FrontSceneImage();
    Save(selected, "aio_texts_off_selected");
    // The selected notice's name at its centre; the others' names stay off.
    EXPECT_GT(Differing(none, selected, At(view, 0, 2000)), 10);
    EXPECT_EQ(Differing(none, selected, At(view, 100, -2500)), 0);
    EXPECT_EQ(layer->TextRenderer()->SkippedNames(), 0u);
}

}  // namespace
}  // namespace aiotest
