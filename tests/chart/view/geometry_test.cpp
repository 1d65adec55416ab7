// Centre, scale limits, rotation, pixel density and fitting an area.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tests/chart/view/view_fixture.h"

namespace viewtest {
namespace {

class ViewGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(view_.Init(&window_, kMapViewMain), 1);
        AttachView(view_, nullptr, DemoValues());
        ASSERT_TRUE(WaitFor([&] { return view_.SwapCount() >= 1; }));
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
            if (init.scale != view_.scale) return false;
            return !view_.IsDrawing() && view_.UpdateCount() == 0 &&
                   view_.ScreenToGeoPoint(window_.width / 2, window_.height / 2, &c) && std::abs(c.lon - lon) < 20000 &&
                   std::abs(c.lat - lat) < 20000 && shown == r;
        }));
    }

    FakeWindow window_{101, 80};
    MapView view_;
};

TEST_F(ViewGeometry, ScreenCentreIsTheViewCentreAndPointsRoundTrip) {
    const GeoPoint centre = DegPoint(58.9, 10.7);
    ASSERT_TRUE(view_.SetCentre(&centre));
    Settle();
    GeoPoint g;
    ASSERT_TRUE(view_.ScreenToGeoPoint(50, 40, &g));  // 101 >> 1 = 50
    EXPECT_NEAR(nrm2deg(g.lat), 58.9, 1e-4);
    EXPECT_NEAR(nrm2deg(g.lon), 10.7, 1e-4);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{100, 79}, std::pair{13, 61}}) {
        GeoPoint p;
        ASSERT_TRUE(view_.ScreenToGeoPoint(x, y, &p));
        int32_t bx = -1, by = -1;
        ASSERT_TRUE(view_.GeoPointToScreen(p, &bx, &by));
        EXPECT_NEAR(bx, x, 1);
        EXPECT_NEAR(by, y, 1);
    }
    // Setting the same centre again is no change.
    EXPECT_FALSE(view_.SetCentre(&centre));
}

TEST_F(ViewGeometry, ConversionErrorsAreReported) {
    int32_t x = 7, y = 7;
    EXPECT_EQ(view_.GeoToScreen(0, 0, nullptr, &y), static_cast<int32_t>(0x80004003));
    MapView bare;
    EXPECT_EQ(bare.GeoToScreen(0, 0, &x, &y), static_cast<int32_t>(0x80004002));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(bare.SetCentre(nullptr));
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
        const int32_t lon = view_.centreLon, lat = view_.centreLat;
        view_.SetView(c.scale, lon, lat, c.rotation, c.dataScale);
        double s = 0, r = 0;
        uint32_t d = 0;
        view_.GetView(&s, nullptr, nullptr, &r, &d);
        if (c.wholeScale) {
            EXPECT_EQ(view_.scale, c.wholeScale) << c.scale;
        } else {
            EXPECT_LE(view_.scale, 500000000u) << c.scale;
        }
        EXPECT_EQ(s, static_cast<double>(view_.scale)) << c.scale;
        EXPECT_EQ(r, c.storedRotation) << c.scale;
        EXPECT_EQ(d, c.storedData) << c.scale;
    }
}

TEST_F(ViewGeometry, UnchangedViewAndFractionOfScaleCauseNoRedraw) {
    view_.SetView(10000, view_.centreLon, view_.centreLat, 0, 0);
    Settle();
    const uint64_t passes = view_.PassCount();
    view_.SetView(10000.4, view_.centreLon, view_.centreLat, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(view_.PassCount(), passes);
    EXPECT_EQ(view_.UpdateCount(), 0);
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
    view_.ScreenToGeoPoint(100, 40, &right);
    view_.ScreenToGeoPoint(0, 40, &left);
    EXPECT_GT(left.lat, right.lat);
    EXPECT_LT(std::abs(right.lon - left.lon), std::abs(right.lat - left.lat) / 10);
}

TEST_F(ViewGeometry, PixelDensityFromTheMonitor) {
    EXPECT_EQ(MonitorPixelsPerMetre(19, 4, 3, 1600), 4144);
    EXPECT_TRUE(view_.SetMonitorGeometry(19, 4, 3, 1600, 1200));
    EXPECT_EQ(view_.pixelsPerMetreX, 4144);
    EXPECT_EQ(view_.pixelsPerMetreY, 4144);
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
    const uint64_t passes = view_.PassCount();
    const GeoPoint c{view_.centreLon, view_.centreLat};
    ASSERT_EQ(view_.ShowGeoArea(nrm2deg(c.lat), nrm2deg(c.lon), nrm2deg(c.lat), nrm2deg(c.lon), 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(view_.PassCount(), passes);
    // A point far away recentres the view.
    ASSERT_EQ(view_.ShowGeoArea(50, 3, 50, 3, 0), 0);
    EXPECT_NEAR(nrm2deg(view_.centreLat), 50.0, 1e-4);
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
