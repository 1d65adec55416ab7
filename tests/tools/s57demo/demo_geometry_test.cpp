// The modelled chart is plausible where the program and its tests look.

#include <gtest/gtest.h>

#include "tools/s57demo/demo_chart.h"

namespace {

TEST(DemoGeometry, StartPositionIsInTheFairwayInDeepEnoughWater) {
    // 58 54.008 N, 010 39.703 E lies 2.2 km west of the island centre.
    const s57demo::LatLon start = s57demo::demoPosition(-2200.0, 15.0);
    EXPECT_NEAR(start.lat, 58.9001333, 2e-5);
    EXPECT_NEAR(start.lon, 10.6617167, 2e-4);
    EXPECT_GT(s57demo::demoDepth(-2200.0, 15.0), 7.0);
}

TEST(DemoGeometry, DepthGrowsFromTheCoastToTheOpenSea) {
    struct Case {
        double x, y;
        double low, high;
    };
    const Case cases[] = {
        {0.0, 0.0, -1e9, 0.0},          // island centre: land
        {-600.0, 0.0, 5.0, 10.0},       // harbour basin
        {-1300.0, 0.0, 10.0, 20.0},     // inlet mouth
        {0.0, 6000.0, 30.0, 100.0},     // far offshore
        {6800.0, 6300.0, 50.0, 100.0},  // approach cell corner
    };
    for (const auto& c : cases) {
        const double d = s57demo::demoDepth(c.x, c.y);
        EXPECT_GT(d, c.low) << c.x << "," << c.y;
        EXPECT_LT(d, c.high) << c.x << "," << c.y;
    }
}

TEST(DemoGeometry, EachCellEdgeLiesInItsOutermostDepthBand) {
    // Otherwise the outer depth area of a cell would claim the wrong depths.
    for (const auto& layout : s57demo::demoCells()) {
        SCOPED_TRACE(layout.name);
        for (int i = 0; i <= 100; ++i) {
            const double t = i / 100.0;
            const double xs[] = {layout.west + t * (layout.east - layout.west), layout.east,
                                 layout.west + t * (layout.east - layout.west), layout.west};
            const double ys[] = {layout.north, layout.south + t * (layout.north - layout.south), layout.south,
                                 layout.south + t * (layout.north - layout.south)};
            for (int k = 0; k < 4; ++k) {
                const double d = s57demo::demoDepth(xs[k], ys[k]);
                EXPECT_GT(d, layout.contours.back());
                EXPECT_LT(d, layout.outerDepth);
            }
        }
    }
}

}  // namespace
