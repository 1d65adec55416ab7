// The danger checks plugged into a chart view over the demo chart: the view's
// databases, properties and locks feed them; the view's drawing pass arms the
// route check and draws its highlights.

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "chart/view/map_view_danger_checks.h"
#include "chart/dangers/route_corridor.h"
#include "tests/chart/view/view_fixture.h"
#include "support/demo_positions.h"

namespace {

using viewtest::WaitFor;

GeoPoint Demo(double x, double y) { return testsupport::DemoPoint(x, y); }

class MapViewDangerChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!demo_.Open(&why)) GTEST_SKIP() << why;
        ASSERT_EQ(view_.Init(&window_, chart::view::kMapViewMain), 1);
        chart::manager::TMapViewInitialValues values = viewtest::DemoValues(20000);
        const GeoPoint centre = Demo(-2300.0, 450.0);  // the wreck
        values.centreLat = centre.lat;
        values.centreLon = centre.lon;
        viewtest::AttachView(view_, demo_.db.Get(), values);
        ASSERT_TRUE(WaitFor([&] { return view_.Renderer().SwapCount() >= 1 && view_.Renderer().IsIdle(); }));
        checks_ = std::make_shared<chart::view::MapViewDangerChecks>(view_, &shared_);
        ASSERT_EQ(checks_->Init(), chartkernel::S_OK);
        checks_->SetReportHook([this](const chart::dangers::DangerCheckReport& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            reports_.push_back(r);
        });
        view_.Dangers().SetDangerPlugin(checks_);
    }
    void TearDown() override {
        view_.Dangers().SetDangerPlugin(nullptr);
        checks_.reset();
        view_.UnInit();
    }
    size_t Reports(int32_t code) {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const auto& r : reports_) n += r.code == code;
        return n;
    }
    // Pixels in the danger highlight colour round the wreck in a fresh scene.
    int HighlightPixelsNearWreck(int32_t colourIndex = 16) {
        const uint64_t swaps = view_.Renderer().SwapCount();
        view_.BeginUpdate();
        view_.EndUpdate();
        if (!WaitFor([&] { return view_.Renderer().SwapCount() > swaps && view_.Renderer().IsIdle(); })) return -1;
        const QImage scene = view_.Renderer().FrontSceneImage();
        int32_t x = 0, y = 0;
        if (scene.isNull() || !view_.ToScreen(Demo(-2300.0, 450.0), &x, &y)) return -1;
        const uint32_t c = view_.GetPaletteColour(colourIndex);
        const QColor lityw(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        int hits = 0;
        for (int dy = -40; dy <= 40; ++dy)
            for (int dx = -40; dx <= 40; ++dx) {
                const QPoint p(x + dx, y + dy);
                if (scene.rect().contains(p) && scene.pixelColor(p) == lityw) ++hits;
            }
        return hits;
    }
    chart::dangers::DangerCheckReport Last() {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_.back();
    }

    viewtest::DemoDatabase demo_;
    viewtest::FakeWindow window_{400, 300};
    chart::view::MapView view_;
    chart::dangers::OwnShipDangerData shared_;
    std::shared_ptr<chart::view::MapViewDangerChecks> checks_;
    std::mutex mutex_;
    std::vector<chart::dangers::DangerCheckReport> reports_;
};

TEST_F(MapViewDangerChecksTest, OwnShipZoneThroughTheViewFindsTheWreck) {
    const GeoPoint start = Demo(-2200.0, 0.0);
    ASSERT_EQ(checks_->SetOwnShip(start.lon, start.lat, 0.0, 10.0, 0, 0.0), 0);
    EXPECT_TRUE(view_.Dangers().OwnShip().set);
    ASSERT_EQ(checks_->DangerDatabases().size(), 1u);
    ASSERT_TRUE(checks_->DangerDatabases()[0].database);
    EXPECT_TRUE(checks_->OwnShip().RunCycle());
    ASSERT_EQ(Reports(chart::dangers::kOwnShipCheckReport), 1u);
    EXPECT_EQ(Last().status, chart::dangers::DangerCheckStatus::Dangers);
    std::vector<chart::dangers::TDangerObject> first, second;
    checks_->OwnShip().TakeZoneDangerLists(&first, &second);  // under the view's own-ship result lock
    int wrecks = 0;
    for (const auto& r : second) wrecks += r.objectClass == 159;
    EXPECT_GE(wrecks, 1);
}

TEST_F(MapViewDangerChecksTest, ZoneParametersCentringAndHighlightQuestions) {
    EXPECT_EQ(checks_->SetZoneDangerParams(12, 0, 10.0, 75, 0.2, 0), 0);
    chart::dangers::ZoneCheckParams p = checks_->OwnShip().Params();
    EXPECT_DOUBLE_EQ(p.halfWidthNm, 0.1);  // 10 NM is out of range: kept
    EXPECT_EQ(p.holdSeconds, 60);
    EXPECT_DOUBLE_EQ(p.lookAheadSeconds, 300);  // 0 keeps the look-ahead
    EXPECT_EQ(p.shipHeight, 12);
    EXPECT_EQ(checks_->SetZoneDangerParams(10, 1, 9.99, -5, 0.2, 0), 0);
    p = checks_->OwnShip().Params();
    EXPECT_DOUBLE_EQ(p.halfWidthNm, 9.99);
    EXPECT_EQ(p.holdSeconds, 0);
    EXPECT_DOUBLE_EQ(p.lookAheadSeconds, 1);
    checks_->SetZoneDangerParams(10, 300, 0.1, 10, 0.2, 0);

    const GeoPoint start = Demo(-2200.0, 0.0);
    ASSERT_EQ(checks_->SetOwnShip(start.lon, start.lat, 0.0, 10.0, 0, 0.0), 0);
    ASSERT_TRUE(checks_->OwnShip().RunCycle());
    EXPECT_EQ(checks_->GetZoneDangerPoints().size(), 5u);
    std::vector<chart::dangers::TDangerObject> first, second;
    checks_->OwnShip().TakeZoneDangerLists(&first, &second);
    chartkernel::GUID wreck{};
    for (const auto& r : second)
        if (r.objectClass == 159) wreck = r.guid;
    ASSERT_FALSE(wreck.IsNull());

    const GeoPoint elsewhere = Demo(0.0, 0.0);
    ASSERT_TRUE(view_.SetCentre(elsewhere));
    EXPECT_TRUE(checks_->CentreOnDangerObject(wreck, false, 0, 0, 0));
    double scale = 0, rotation = 0;
    int32_t lon = 0, lat = 0;
    uint32_t dataScale = 0;
    view_.GetView(&scale, &lon, &lat, &rotation, &dataScale);
    const GeoPoint expected = Demo(-2300.0, 450.0);
    EXPECT_NEAR(lon, expected.lon, 2000);
    EXPECT_NEAR(lat, expected.lat, 2000);
    EXPECT_FALSE(checks_->CentreOnDangerObject(wreck, false, 2, 0, 0));  // no route set 2
    EXPECT_FALSE(checks_->CentreOnDangerObject(wreck, true, 0, 0, 0));   // not in the first list
}

TEST_F(MapViewDangerChecksTest, RouteCheckRunsAfterTheDrawingPassAndIsHighlighted) {
    const std::vector<GeoPoint> route = {Demo(-6000.0, 450.0), Demo(-1500.0, 450.0)};
    for (const chart::dangers::TRouteCheckLeg& leg : chart::dangers::BuildRouteCorridor(route, 0.1, 0.5)) checks_->Route().AddRouteCheckLeg(&leg);
    checks_->Route().StartRouteCheck(true);  // the worker's first pass runs at once
    ASSERT_TRUE(WaitFor([&] { return Reports(chart::dangers::kRouteCheckReport) >= 1; }));
    EXPECT_EQ(Last().status, chart::dangers::DangerCheckStatus::Dangers);
    EXPECT_FALSE(checks_->Route().CopyDangerSet(1).empty());

    // Checked again: armed until the view's next drawing pass wakes it.
    for (const chart::dangers::TRouteCheckLeg& leg : chart::dangers::BuildRouteCorridor(route, 0.1, 0.5)) checks_->Route().AddRouteCheckLeg(&leg);
    checks_->Route().StartRouteCheck(true);
    ASSERT_TRUE(WaitFor([&] { return Reports(chart::dangers::kRouteCheckReport) >= 2; }));
    EXPECT_FALSE(checks_->Route().Armed());

    // The next scene carries the highlight round the wreck; with the route
    // highlighting switched off it does not.
    EXPECT_GT(HighlightPixelsNearWreck(), 20);
    view_.Dangers().SetHighlightMasks(-1, 0);
    EXPECT_EQ(HighlightPixelsNearWreck(), 0);

    // With the route-check overlay on, the kernel's presentation draws the
    // hazards too (a DNGHL ring round the wreck).
    view_.Dangers().SetHighlightMasks(-1, chart::dangers::kHighlightNavigationalHazards);
    const int plain = HighlightPixelsNearWreck(18);
    view_.Dangers().SetDangerOverlays(1, 0);
    EXPECT_TRUE(view_.Dangers().RouteCheckOverlay());
    EXPECT_GT(HighlightPixelsNearWreck(18), plain + 20);
}

}  // namespace
