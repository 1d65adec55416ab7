#include <gtest/gtest.h>

#include <cmath>

#include "../alerts/alert_fixture.h"
#include "bridge/anchor_watch.h"
#include "lop_fixture.h"

namespace bridge {
namespace {

using bridgetest::Deg;

GeoPoint Offset(const GeoPoint& p, double bearingDeg, double metres) {
    GeoPoint out = p;
    DirPosComputation(p, &out, deg2rad(bearingDeg), metres / kMetresPerNauticalMile, 0);
    return out;
}

// Five hull points on a 100 m ship round its reference position (amidships).
std::array<HullPoint, 5> Hull() {
    const double half = 50 / kMetresPerNauticalMile, beam = 8 / kMetresPerNauticalMile;
    return {HullPoint{half, 0}, HullPoint{beam, M_PI / 2}, HullPoint{beam, -M_PI / 2}, HullPoint{half, M_PI},
            HullPoint{std::hypot(half, beam), M_PI - 0.1}};
}

struct AnchorWatchTest : alerttest::AlertFixture {
    std::unique_ptr<alerts::AlarmManager> alarms = Make();
    AnchorWatch watch{alarms.get()};
    GeoPoint anchor = Deg(54.5, 11.0);
    int alertsRaised() const {
        int n = 0;
        for (const auto& a : alarms->Alerts()) n += a.code == kAnchorAlertCode;
        return n;
    }
};

TEST_F(AnchorWatchTest, FarthestHullPointRaisesDriftUsesTheAnchorPoint) {
    watch.SetRange(10);  // 100 m
    watch.SetOn(true, anchor);
    EXPECT_EQ(watch.mode, 2);
    EXPECT_FALSE(watch.anchorUp);
    // Heading north with the reference 100 m north of the anchor: the stern
    // is 50 m and the bow 150 m away, while the ship's anchor point is at 60 m.
    const GeoPoint reference = Offset(anchor, 0, 100);
    watch.Update(reference, 0, Hull(), Offset(anchor, 0, 60));
    EXPECT_TRUE(watch.alertActive);
    EXPECT_EQ(alertsRaised(), 1);
    EXPECT_NEAR(watch.driftMetres, 60, 0.5);
    // Still outside: raised once per excursion.
    watch.Update(reference, 0, Hull(), Offset(anchor, 0, 61));
    EXPECT_EQ(alertsRaised(), 1);
    // Back inside: cleared once.
    watch.Update(Offset(anchor, 0, 20), 0, Hull(), Offset(anchor, 0, 10));
    EXPECT_FALSE(watch.alertActive);
    const alerts::TAlarm* a = Find(*alarms, kAnchorAlertCode);
    EXPECT_TRUE(a == nullptr || !a->active);  // gone, or kept as rectified until acknowledged
}

TEST_F(AnchorWatchTest, SwitchingOffClearsAndOnAgainTakesANewAnchor) {
    watch.SetRange(5);
    watch.SetOn(true, anchor);
    watch.Update(Offset(anchor, 90, 200), 0, Hull(), Offset(anchor, 90, 200));
    ASSERT_TRUE(watch.alertActive);
    watch.SetOn(false, anchor);
    EXPECT_FALSE(watch.alertActive);
    EXPECT_EQ(watch.driftMetres, 0);
    EXPECT_TRUE(watch.anchorUp);
    EXPECT_EQ(Find(*alarms, kAnchorAlertCode), nullptr);
    const GeoPoint moved = Offset(anchor, 45, 300);
    watch.SetOn(true, moved);
    EXPECT_EQ(watch.anchor, moved);
    watch.SetOn(true, anchor);  // already on: the anchor stays
    EXPECT_EQ(watch.anchor, moved);
}

TEST_F(AnchorWatchTest, PlotScaleAndLeavingThePlot) {
    watch.SetRange(10);
    watch.SetOn(true, anchor);
    // A drift of exactly the radius due east plots 94 pixels right of the centre.
    watch.Update(anchor, 0, {}, Offset(anchor, 90, 100));
    EXPECT_NEAR(watch.lastX, 94, 1);
    EXPECT_EQ(watch.lastY, 0);
    EXPECT_EQ(QColor(watch.Plot().pixel(kAnchorPlotCentre + watch.lastX, kAnchorPlotCentre)), watch.colours.indicator);
    EXPECT_EQ(QColor(watch.Track().pixel(kAnchorPlotCentre + watch.lastX, kAnchorPlotCentre)), watch.colours.gauge);
    const int lastX = watch.lastX;
    // Beyond 113 pixels: one black square where the track left, the last point kept.
    watch.Update(anchor, 0, {}, Offset(anchor, 90, 100 * 114.0 / 94));
    EXPECT_EQ(watch.lastX, lastX);
    EXPECT_EQ(QColor(watch.Plot().pixel(kAnchorPlotCentre + lastX, kAnchorPlotCentre)), QColor(Qt::black));
}

TEST_F(AnchorWatchTest, ClearKeepsTheTrackThatReappearsUnderTheMarker) {
    watch.SetRange(10);
    watch.SetOn(true, anchor);
    watch.Update(anchor, 0, {}, Offset(anchor, 0, 10));
    watch.Update(anchor, 0, {}, Offset(anchor, 0, 11));
    const int y = kAnchorPlotCentre - watch.lastY;
    watch.Clear();
    EXPECT_EQ(watch.lastX, -115);
    EXPECT_NE(QColor(watch.Plot().pixel(kAnchorPlotCentre, y)), watch.colours.gauge);
    EXPECT_EQ(QColor(watch.Track().pixel(kAnchorPlotCentre, y)), watch.colours.gauge);
    // The marker moves on twice: the square it leaves is restored from the
    // track layer, dots from before the clearing included.
    watch.Update(anchor, 0, {}, Offset(anchor, 0, 12));
    watch.Update(anchor, 0, {}, Offset(anchor, 0, 30));
    EXPECT_EQ(QColor(watch.Plot().pixel(kAnchorPlotCentre, y)), watch.colours.gauge);
}

TEST(AnchorWatch, WithoutAlertManagerStillTracksItsState) {
    AnchorWatch watch;
    watch.SetRange(1);
    watch.SetOn(true, Deg(1, 1));
    watch.Update(Deg(1, 1.01), 0, {}, Deg(1, 1));
    EXPECT_TRUE(watch.alertActive);
    // A radius of 0 stops all work.
    AnchorWatch idle;
    idle.Update(Deg(1, 1), 0, {}, Deg(2, 2));
    EXPECT_FALSE(idle.alertActive);
}

}  // namespace
}  // namespace bridge
