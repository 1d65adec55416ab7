// The chart tide markers through the overlay's viewport interface.

#include <gtest/gtest.h>

#include "tides/tide_test_support.h"

#include "platform/win/ole_date.h"
#include "tides/tt_chart_markers.h"

namespace tides {
namespace {

using testing::At;
using testing::PostCounter;

// A view of the demo chart area, 1000 x 1000 pixels, north up.
struct FakeView : chart::view::ChartViewport {
    GeoRect area{deg2nrm(10.4), deg2nrm(58.7), deg2nrm(11.0), deg2nrm(59.1)};
    int repaints = 0;
    bool ToScreen(const GeoPoint& p, int32_t* x, int32_t* y) override {
        *x = static_cast<int32_t>((nrm2deg(p.lon) - 10.4) / 0.6 * 1000);
        *y = static_cast<int32_t>((59.1 - nrm2deg(p.lat)) / 0.4 * 1000);
        return true;
    }
    bool ToGeo(int32_t, int32_t, GeoPoint*) override { return false; }
    chart::view::ClientRect ScreenArea() const override { return {0, 0, 1000, 1000}; }
    bool VisibleArea(GeoRect* out) override {
        *out = area;
        return true;
    }
    int32_t PixelsPerMetre() const override { return 4000; }
    double Scale() const override { return 100000; }
    double Rotation() const override { return 0; }
    GeoPoint Centre() const override { return {}; }
    bool SetScale(double) override { return false; }
    bool SetRotation(double) override { return false; }
    bool SetCentre(const GeoPoint&) override { return false; }
    void Invalidate() override {}
    void Repaint() override { ++repaints; }
};

TEST(TideChartMarkers, RedrawFetchApplyHoverAndClick) {
    PostCounter window;
    TTManager m(testing::DemoServer);
    m.Start(&window);
    ASSERT_TRUE(m.available());
    m.SetTimeBase(TTTimeBase::kUtc);
    FakeView view;
    double now = 0;
    win::EncodeDateTime(2026, 3, 5, 12, 0, 0, 0, &now);
    EXPECT_FALSE(UpdateMarkersAfterRedraw(m, view, now));  // display off
    m.SetMapDataEnabled(true);
    ASSERT_TRUE(UpdateMarkersAfterRedraw(m, view, now));
    ASSERT_TRUE(window.WaitFor(1));
    ApplyMarkerData(m, view);
    EXPECT_EQ(view.repaints, 1);
    const TTMapTideData& viker = m.mapTide.at("0");
    ASSERT_NE(viker.screenX, kNoScreen);
    // Over Viker: its box names it, shows the height and the next event.
    EXPECT_TRUE(HoverMarkers(m, viker.screenX + 5, viker.screenY - 5));
    ASSERT_TRUE(m.hoverTide);
    std::vector<std::string> lines = HoverBoxLines(m);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Viker");
    EXPECT_NE(lines[1].find("m, 12:00 UTC"), std::string::npos) << lines[1];
    EXPECT_FALSE(HoverMarkers(m, viker.screenX + 6, viker.screenY - 5));  // no change
    EXPECT_EQ(MarkerStationAt(m, viker.screenX + 19, viker.screenY), "0");
    EXPECT_EQ(MarkerStationAt(m, viker.screenX + 20, viker.screenY), "");
    EXPECT_TRUE(HoverMarkers(m, -500, -500));
    EXPECT_TRUE(HoverBoxLines(m).empty());
}

}  // namespace
}  // namespace tides
