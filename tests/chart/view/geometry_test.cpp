// Centre, scale limits, rotation, pixel density and fitting an area.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tests/chart/view/view_fixture.h"

using namespace chart::view;

namespace viewtest {
namespace {

class ViewGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(view_.Init(&window_, kMapViewMain), 1);
        AttachView(view_, nullptr, DemoValues());
        ASSERT_TRUE(WaitFor([&] { return view_.Renderer().SwapCount() >= 1; }));
    }
    // Waits for the window side to show the current view.
    void Settle() {
        ASSERT_TRUE(WaitFor([&] {
            int32_t lon, lat;
            double r;
            view_.GetView(nullptr, &lon, &lat, &r, nullptr);
            GeoPoint c;
            double shown = -1;
            if (view_.CanvasViewport()) view_.CanvasViewport()->GetRotation(&shown);
            TGeoProjectionInit init;
            view_.CanvasProjection()->GetInit(&init);
            if (init.scale != view_.State().Position().init.scale) return false;
            return !view_.Renderer().IsDrawing() && view_.Renderer().UpdateCount() == 0 &&
                   view_.ToGeo(window_.width / 2, window_.height / 2, &c) && std::abs(c.lon - lon) < 20000 &&
                   std::abs(c.lat - lat) < 20000 && shown == r;
        }));
    }

    FakeWindow window_{101, 80};
    MapView view_;
};

TEST_F(ViewGeometry, ScreenCentreIsTheViewCentreAndPointsRoundTrip) {
    const GeoPoint centre = DegPoint(58.9, 10.7);
    ASSERT_TRUE(view_.SetCentre(centre));
    Settle();
    GeoPoint g;
    ASSERT_TRUE(view_.ToGeo(50, 40, &g));  // 101 >> 1 = 50
    EXPECT_NEAR(nrm2deg(g.lat), 58.9, 1e-4);
    EXPECT_NEAR(nrm2deg(g.lon), 10.7, 1e-4);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{100, 79}, std::pair{13, 61}}) {
        GeoPoint p;
        ASSERT_TRUE(view_.ToGeo(x, y, &p));
        int32_t bx = -1, by = -1;
        ASSERT_TRUE(view_.ToScreen(p, &bx, &by));
        EXPECT_NEAR(bx, x, 1);
        EXPECT_NEAR(by, y, 1);
    }
    // Setting the same centre again is no change.
    EXPECT_FALSE(view_.SetCentre(centre));
}

TEST_F(ViewGeometry, ConversionErrorsAreReported) {
    int32_t x = 7, y = 7;
    EXPECT_EQ(view_.GeoToScreen(0, 0, nullptr, &y), static_cast<int32_t>(0x80004003));
    MapView bare;
    EXPECT_EQ(bare.GeoToScreen(0, 0, &x, &y), static_cast<int32_t>(0x80004002));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(bare.SetCentre(GeoPoint{}));  // not initialised
}

TEST_F(ViewGeometry, SetViewClampsScaleRotationAndDataScale) {
    struct Case {
        double scale;
        double rotation;
        uint32_t dataScale;
        uint32_t wholeScale;
        double storedRotation;
        uint32_t storedData;
    } cases[] = {
        {0.4, 0, 0, 25, 0, 0},               // clamped to 1, the limits raise it to 25
        {600000000.0, 0, 0, 0, 0, 7200002},  // 500,000,000 or less by the world-width rule
        {50000, -90, 0, 50000, 270, 0},
        {10000000, 0, 0, 0, 0, 7200002},
        {50000, 0, 9000000, 50000, 0, 7200002},
        {50000, 0, 0, 50000, 0, 0},
    };
    for (const Case& c : cases) {
        const int32_t lon = view_.Centre().lon, lat = view_.Centre().lat;
        view_.SetView(c.scale, lon, lat, c.rotation, c.dataScale);
        double s = 0, r = 0;
        uint32_t d = 0;
        view_.GetView(&s, nullptr, nullptr, &r, &d);
        if (c.wholeScale) {
            EXPECT_EQ(view_.State().Position().init.scale, c.wholeScale) << c.scale;
        } else {
            EXPECT_LE(view_.State().Position().init.scale, 500000000u) << c.scale;
        }
        EXPECT_EQ(s, static_cast<double>(view_.State().Position().init.scale)) << c.scale;
        EXPECT_EQ(r, c.storedRotation) << c.scale;
        EXPECT_EQ(d, c.storedData) << c.scale;
    }
}

TEST_F(ViewGeometry, UnchangedViewAndFractionOfScaleCauseNoRedraw) {
    view_.SetView(10000, view_.Centre().lon, view_.Centre().lat, 0, 0);
    Settle();
    const uint64_t passes = view_.Renderer().PassCount();
    view_.SetView(10000.4, view_.Centre().lon, view_.Centre().lat, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(view_.Renderer().PassCount(), passes);
    EXPECT_EQ(view_.Renderer().UpdateCount(), 0);
}

TEST_F(ViewGeometry, RotationLimits) {
    EXPECT_FALSE(view_.SetRotation(360));
    EXPECT_FALSE(view_.SetRotation(-360.5));
    EXPECT_TRUE(view_.SetRotation(-359));
    EXPECT_EQ(view_.Rotation(), 1.0);
    EXPECT_TRUE(view_.SetRotation(90));
    Settle();
    // East up: north lies to the left of the window.
    GeoPoint right, left;
    view_.ToGeo(100, 40, &right);
    view_.ToGeo(0, 40, &left);
    EXPECT_GT(left.lat, right.lat);
    EXPECT_LT(std::abs(right.lon - left.lon), std::abs(right.lat - left.lat) / 10);
}

TEST_F(ViewGeometry, PixelDensityFromTheMonitor) {
    EXPECT_EQ(MonitorPixelsPerMetre(19, 4, 3, 1600), 4144);
    EXPECT_TRUE(view_.SetMonitorGeometry(19, 4, 3, 1600, 1200));
    EXPECT_EQ(view_.State().Position().init.pixelsPerMetreX, 4144);
    EXPECT_EQ(view_.State().Position().init.pixelsPerMetreY, 4144);
    MapView notReady;
    EXPECT_FALSE(notReady.SetMonitorGeometry(19, 4, 3, 1600, 1200));
}

TEST_F(ViewGeometry, FittingAnAreaAcross180DegreesCentresOnTheAntimeridian) {
    ASSERT_EQ(view_.ShowGeoArea(-10, 170, 10, -170, 1), 0);
    double s = 0;
    int32_t lon = 0, lat = 1;
    view_.GetView(&s, &lon, &lat, nullptr, nullptr);
    EXPECT_NEAR(std::fabs(nrm2deg(lon)), 180.0, 1e-6);
    EXPECT_EQ(lat, 0);
    // The 20-degree span must fit into the 80-pixel height: a very small scale.
    EXPECT_GT(s, 10000000.0);
    // The same area the ordinary way round is centred on 0.
    ASSERT_EQ(view_.ShowGeoArea(-10, -10, 10, 10, 1), 0);
    view_.GetView(&s, &lon, &lat, nullptr, nullptr);
    EXPECT_NEAR(nrm2deg(lon), 0.0, 1e-6);
}

TEST_F(ViewGeometry, FittingAPointAlreadyOnScreenChangesNothing) {
    Settle();
    const uint64_t passes = view_.Renderer().PassCount();
    const GeoPoint c = view_.Centre();
    ASSERT_EQ(view_.ShowGeoArea(nrm2deg(c.lat), nrm2deg(c.lon), nrm2deg(c.lat), nrm2deg(c.lon), 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(view_.Renderer().PassCount(), passes);
    // A point far away recentres the view.
    ASSERT_EQ(view_.ShowGeoArea(50, 3, 50, 3, 0), 0);
    EXPECT_NEAR(nrm2deg(view_.Centre().lat), 50.0, 1e-4);
}

// The overlay's painters and the mouse tools reach the view only through its viewport.
TEST_F(ViewGeometry, ViewportMovesScalesAndTurnsTheView) {
    ChartViewport& port = view_;
    Settle();
    EXPECT_EQ(port.ScreenArea().Width(), 101);
    EXPECT_EQ(port.PixelsPerMetre(), view_.State().Position().init.pixelsPerMetreY);
    const GeoPoint target = DegPoint(58.95, 10.75);
    ASSERT_TRUE(port.SetCentre(target));
    EXPECT_EQ(port.Centre(), target);
    ASSERT_TRUE(port.SetScale(15000));
    EXPECT_EQ(port.Scale(), 15000);
    ASSERT_TRUE(port.SetRotation(30));
    EXPECT_EQ(port.Rotation(), 30);
    EXPECT_FALSE(port.SetRotation(400));
    Settle();
    int32_t x = 0, y = 0;
    ASSERT_TRUE(port.ToScreen(target, &x, &y));
    EXPECT_NEAR(x, 50, 1);
    EXPECT_NEAR(y, 40, 1);
    GeoPoint back;
    ASSERT_TRUE(port.ToGeo(x, y, &back));
    EXPECT_NEAR(nrm2deg(back.lat), 58.95, 1e-3);
    GeoRect area;
    ASSERT_TRUE(port.VisibleArea(&area));
    EXPECT_TRUE(cross__GeoPoint_GeoRect(target, area));
    const uint64_t passes = view_.Renderer().PassCount();
    port.Invalidate();
    EXPECT_TRUE(WaitFor([&] { return view_.Renderer().PassCount() > passes; }));
}

TEST(ViewGeometryHelpers, CentredClientRectUsesTowardsZeroHalves) {
    ClientRect c;
    int32_t h = 0, v = 0;
    CentredClientRect(ClientRect{0, 0, 101, 80}, &c, &h, &v);
    EXPECT_EQ(h, 51);
    EXPECT_EQ(v, 40);
    EXPECT_EQ(c.left, -51);
    EXPECT_EQ(c.right, 50);
    EXPECT_EQ(c.top, -40);
    EXPECT_EQ(c.bottom, 40);
}

}  // namespace
}  // namespace viewtest
