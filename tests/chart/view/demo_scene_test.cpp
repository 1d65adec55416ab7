// A scene of the demo chart set drawn by the view's own thread: pixel
// probes of land, water, the north arrow, the class filter and the S-52
// decoration outside the cells. Pictures land in view-output/.

#include <gtest/gtest.h>

#include <QDir>
#include <mutex>
#include <string>
#include <vector>

#include "platform/chartkernel/render/s52_colours.h"
#include "platform/chartkernel/chart_fixture.h"
#include "tests/chart/view/view_fixture.h"
#include "tools/s57demo/ocean_chart.h"

using namespace chart::view;

namespace viewtest {
namespace {

using namespace chartkernel;

class DemoScene : public ::testing::Test {
public:
    void SetUp() override {
        std::string why;
        if (!demo_.Open(&why)) GTEST_SKIP() << why;
    }
    void Start(MapView& view, FakeWindow& window, const chart::manager::TMapViewInitialValues& values) {
        ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
        AttachView(view, demo_.db.Get(), values);
        ASSERT_TRUE(WaitFor([&] { return view.Renderer().SwapCount() >= 1; }));
        Settle(view);
    }
    // Waits until no pass is pending and the front scene is current.
    static void Settle(MapView& view) { ASSERT_TRUE(WaitUntilSettled(view)); }
    static void Save(const QImage& image, const char* name) {
        QDir().mkpath(QStringLiteral(PELVO_VIEW_OUTPUT_DIR));
        image.save(QStringLiteral(PELVO_VIEW_OUTPUT_DIR "/%1.png").arg(name));
    }
    static Rgb PixelAt(MapView& view, const QImage& image, double lat, double lon) {
        int32_t x = 0, y = 0;
        EXPECT_EQ(view.GeoToScreenDeg(lat, lon, &x, &y), 0);
        if (!image.rect().contains(x, y)) return 0xFFFFFFFFu;
        return image.pixel(x, y) & 0xFFFFFF;
    }

    DemoDatabase demo_;
};

constexpr double kIslandLat = 58.0 + 54.0 / 60.0, kIslandLon = 10.0 + 42.0 / 60.0;
constexpr double kShipLat = 58.0 + 54.008 / 60.0, kShipLon = 10.0 + 39.703 / 60.0;

TEST_F(DemoScene, LandWaterAndNorthArrowInTheDrawnScene) {
    FakeWindow window(800, 600);
    MapView view;
    Start(view, window, DemoValues(20000));
    const QImage image = view.Renderer().FrontSceneImage();
    ASSERT_FALSE(image.isNull());
    Save(image, "demo_view_day");
    EXPECT_EQ(PixelAt(view, image, kIslandLat, kIslandLon), SchemeColour(0, Colour::LANDA));
    const Rgb water = PixelAt(view, image, kShipLat, kShipLon);
    EXPECT_TRUE(water == SchemeColour(0, Colour::DEPVS) || water == SchemeColour(0, Colour::DEPMS) ||
                water == SchemeColour(0, Colour::DEPMD) || water == SchemeColour(0, Colour::DEPDW))
        << std::hex << water;

    // The north arrow's shaft runs from (50, 81) up to (50, 19).
    FakeWindow window2(800, 600);
    MapView noArrow;
    chart::manager::TMapViewInitialValues values = DemoValues(20000);
    values.displayFlagC = 0;
    Start(noArrow, window2, values);
    const QImage plain = noArrow.Renderer().FrontSceneImage();
    EXPECT_NE(image.pixel(50, 60), plain.pixel(50, 60));
    EXPECT_NE(image.pixel(50, 40), plain.pixel(50, 40));
    EXPECT_EQ(image.pixel(400, 300), plain.pixel(400, 300));
}

TEST_F(DemoScene, ClassFilterHidesLandAndTheScenePaintsToTheWindow) {
    FakeWindow window(640, 480);
    MapView view;
    Start(view, window, DemoValues(20000));
    std::vector<int32_t> block(228, 0);
    block[static_cast<size_t>(MapView::ObjectClassSlot(objclass::LNDARE))] = -1;
    view.SetObjectClassFilter(block.data());
    ASSERT_TRUE(view.ObjectClassFilterActive());
    view.Redraw();
    Settle(view);
    const QImage image = view.Renderer().FrontSceneImage();
    Save(image, "demo_view_no_land");
    EXPECT_NE(PixelAt(view, image, kIslandLat, kIslandLon), SchemeColour(0, Colour::LANDA));

    // The window gets the front scene.
    QImage windowImage(640, 480, QImage::Format_RGB32);
    windowImage.fill(Qt::black);
    QPainter painter(&windowImage);
    EXPECT_EQ(view.Renderer().Paint(&painter), 0);
    painter.end();
    EXPECT_EQ(windowImage.pixel(320, 240), image.pixel(320, 240));
    EXPECT_EQ(view.Renderer().Paint(nullptr), 1);
}

TEST_F(DemoScene, DecorationOutsideTheCellsAndPlainFillWhenSwitchedOff) {
    FakeWindow window(640, 480);
    MapView view;
    Start(view, window, DemoValues(500000));
    const QImage decorated = view.Renderer().FrontSceneImage();
    Save(decorated, "demo_view_small_scale");
    const Rgb fill = FromColorRef(view.Renderer().BackgroundColour());
    // The corners lie outside every cell.
    EXPECT_NE(decorated.pixel(5, 470) & 0xFFFFFF, fill);
    uint8_t flags[9] = {0, 1, 0 /* decoration off */, 1, 0, 0, 0, 0, 0};
    view.SetDisplayFlags(flags);
    Settle(view);
    const QImage plain = view.Renderer().FrontSceneImage();
    EXPECT_EQ(plain.pixel(5, 470) & 0xFFFFFF, fill);
}

TEST_F(DemoScene, RotatedViewStillCoversTheWindow) {
    FakeWindow window(800, 600);
    MapView view;
    chart::manager::TMapViewInitialValues values = DemoValues(20000);
    values.rotation = 45;
    Start(view, window, values);
    const QImage image = view.Renderer().FrontSceneImage();
    Save(image, "demo_view_rotated");
    // 400 m south of the island's centre, clear of its name and the light.
    EXPECT_EQ(PixelAt(view, image, kIslandLat - 0.0036, kIslandLon), SchemeColour(0, Colour::LANDA));
    const Rgb fill = FromColorRef(view.Renderer().BackgroundColour());
    // A corner of the rotated window is chart, not plain fill.
    EXPECT_NE(image.pixel(795, 595) & 0xFFFFFF, fill);
}

// The band-1 overview cell is the only data at small scales: it is drawn
// however far the view zooms out, whether the scale was set directly
// (a small-scale data scale follows) or by fitting the cell.
// Two databases in one view: the one added last comes first in the list,
// but the drawing order of their datasets is the priority order across both
// (the more detailed demo cells first), and the overview cell drawn after
// them still leaves the demo's land where the demo has data.
TEST_F(DemoScene, TheDatasetsOfTwoDatabasesAreDrawnInTheirPriorityOrder) {
    FakeWindow window(800, 600);
    MapView view;
    Start(view, window, DemoValues(20000));
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    ASSERT_EQ(installed->Create("Overview"), S_OK);
    ComPtr<IGeoDatabase> overview;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &overview), S_OK);
    ASSERT_EQ(overview->Open("Overview"), S_OK);
    CellData cell = chartkernel::testing::HarbourCell("NO2OVER1", 2, 500000);
    cell.features.clear();
    Feature cover = chartkernel::testing::Area(objclass::M_COVR, "M_COVR", 58.5, 10.0, 59.3, 11.5);
    cover.attributes = {chartkernel::testing::IntAttr(attr::CATCOV, 1)};
    cell.coverage = {cover.points};
    cell.features.push_back(cover);
    Feature deep = chartkernel::testing::Area(objclass::DEPARE, "DEPARE", 58.5, 10.0, 59.3, 11.5);
    deep.attributes = {chartkernel::testing::RealAttr(attr::DRVAL1, 20.0), chartkernel::testing::RealAttr(attr::DRVAL2, 50.0)};
    cell.features.push_back(deep);
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(overview.As(&import), S_OK);
    ASSERT_EQ(import->ImportCellData(cell, nullptr), S_OK);

    TMapViewDatabase record;
    record.name = "Overview";
    record.database = ComPtr<IUnknown>(overview.Get());
    record.hasEnc = true;
    ASSERT_EQ(view.AddDatabase(record), S_OK);
    Settle(view);
    ASSERT_EQ(view.Databases().size(), 2u);
    EXPECT_EQ(view.Databases()[0].name, "Overview");
    // The databases in the order the scene first drew from them.
    const ComPtr<IDisplayList> list = view.Renderer().FrontDisplayList();
    ASSERT_TRUE(list);
    IUnknown* drawn[2] = {nullptr, nullptr};
    int32_t fetched = 0;
    ASSERT_TRUE(SUCCEEDED(list->GetDatabases(2, drawn, &fetched)));
    ASSERT_EQ(fetched, 2);
    const ComPtr<IUnknown> first = ComPtr<IUnknown>::Adopt(drawn[0]), second = ComPtr<IUnknown>::Adopt(drawn[1]);
    EXPECT_EQ(first.Get(), static_cast<IUnknown*>(demo_.db.Get()));
    EXPECT_EQ(second.Get(), static_cast<IUnknown*>(overview.Get()));
    const QImage image = view.Renderer().FrontSceneImage();
    Save(image, "demo_view_two_databases");
    EXPECT_EQ(PixelAt(view, image, kIslandLat, kIslandLon), SchemeColour(0, Colour::LANDA));
}

// Two databases and a view where neither has a cell (the open sea, or the
// view's place before the start position is set): their queries select no
// dataset, nothing is drawn from them and no failure of the drawing order
// is logged; back over the cells both are drawn again.
TEST_F(DemoScene, TwoDatabasesWithNoCellInViewDrawNothingAndLogNoFailure) {
    FakeWindow window(800, 600);
    MapView view;
    std::mutex mutex;
    std::vector<std::string> failures;
    view.SetNotify([&](int32_t code, int32_t, void*, int32_t, const std::string& text) {
        std::lock_guard lock(mutex);
        if (code == kMapNotifyLog && text.find("FAILED") != std::string::npos) failures.push_back(text);
        return 0;
    });
    Start(view, window, DemoValues(20000));
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    ASSERT_EQ(installed->Create("Second"), S_OK);
    ComPtr<IGeoDatabase> second;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &second), S_OK);
    ASSERT_EQ(second->Open("Second"), S_OK);
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(second.As(&import), S_OK);
    ASSERT_EQ(import->ImportCellData(chartkernel::testing::HarbourCell("NO4SECN1", 4, 45000), nullptr), S_OK);
    TMapViewDatabase record;
    record.name = "Second";
    record.database = ComPtr<IUnknown>(second.Get());
    record.hasEnc = true;
    ASSERT_EQ(view.AddDatabase(record), S_OK);
    Settle(view);
    auto databasesDrawn = [&] {
        const ComPtr<IDisplayList> list = view.Renderer().FrontDisplayList();
        IUnknown* drawn[2] = {nullptr, nullptr};
        int32_t fetched = 0;
        if (!list || FAILED(list->GetDatabases(2, drawn, &fetched))) return -1;
        for (int32_t i = 0; i < fetched; ++i) drawn[i]->Release();
        return static_cast<int>(fetched);
    };
    ASSERT_EQ(databasesDrawn(), 2);
    // Far out in the ocean.
    view.SetView(20000, deg2nrm(-30.0), deg2nrm(0.0), 0, 0);
    Settle(view);
    EXPECT_EQ(databasesDrawn(), 0);
    view.SetView(20000, deg2nrm(kIslandLon), deg2nrm(kIslandLat), 0, 0);
    Settle(view);
    EXPECT_EQ(databasesDrawn(), 2);
    std::lock_guard lock(mutex);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST(SmallScaleScene, OverviewCellDrawnAtEveryScale) {
    DemoDatabase ocean;
    std::string why;
    if (!ocean.Open(&why, PELVO_OCEAN_ENC_ROOT, 1)) GTEST_SKIP() << why;
    FakeWindow window(800, 600);
    MapView view;
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    chart::manager::TMapViewInitialValues values = DemoValues(3500000);
    values.centreLat = deg2nrm(s57demo::ocean::kCentreLat);
    values.centreLon = deg2nrm(s57demo::ocean::kCentreLon);
    AttachView(view, ocean.db.Get(), values);
    ASSERT_TRUE(WaitUntilSettled(view));
    // Well inside the island, and in the deep water of the cell's south-east.
    const s57demo::LatLon land = s57demo::oceanPosition(0, -30000);
    const s57demo::LatLon deep = s57demo::oceanPosition(250000, -200000);
    const Rgb landColour = SchemeColour(0, Colour::LANDA), deepColour = SchemeColour(0, Colour::DEPDW);
    for (const double scale : {3500000.0, 10000000.0, 7200003.0, 30000000.0}) {
        SCOPED_TRACE(scale);
        view.SetView(scale, values.centreLon, values.centreLat, 0, 0);
        ASSERT_TRUE(WaitUntilSettled(view));
        uint32_t dataScale = 0;
        view.GetView(nullptr, nullptr, nullptr, nullptr, &dataScale);
        EXPECT_EQ(dataScale, scale > 7200002.0 ? 7200002u : 0u);
        const QImage image = view.Renderer().FrontSceneImage();
        ASSERT_FALSE(image.isNull());
        if (scale == 10000000.0) DemoScene::Save(image, "ocean_view_10m");
        EXPECT_EQ(DemoScene::PixelAt(view, image, land.lat, land.lon), landColour);
        if (scale < 30000000.0) { EXPECT_EQ(DemoScene::PixelAt(view, image, deep.lat, deep.lon), deepColour); }
    }
    // A data scale asked for explicitly, of a band no cell has, still draws the cell.
    view.SetView(2000000.0, values.centreLon, values.centreLat, 0, 2000000);
    ASSERT_TRUE(WaitUntilSettled(view));
    const QImage image = view.Renderer().FrontSceneImage();
    EXPECT_EQ(DemoScene::PixelAt(view, image, land.lat, land.lon), landColour);
}

}  // namespace
}  // namespace viewtest
