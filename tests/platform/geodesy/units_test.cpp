#include "platform/geodesy/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ChartUnits, DegreesToUnitsTable) {
    struct Case {
        double deg;
        int32_t nrm;
    };
    const Case cases[] = {
        {0.0, 0},
        {90.0, 1 << 30},      // north pole
        {-90.0, -(1 << 30)},  // south pole
        {45.0, 1 << 29},
        {-180.0, INT32_MIN},
        {180.0, INT32_MIN},  // same meridian as 180 west
        {360.0, 0},
        {190.0, deg2nrm(-170.0)},  // east of the antimeridian wraps west
        {-190.0, deg2nrm(170.0)},
        {540.0, INT32_MIN},
        // One unit is 360/2^32 degree: 0.6 unit rounds up, 0.4 down.
        {0.6 * 360.0 / 4294967296.0, 1},
        {0.4 * 360.0 / 4294967296.0, 0},
        {-0.6 * 360.0 / 4294967296.0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(deg2nrm(c.deg), c.nrm) << c.deg;
}

TEST(ChartUnits, UnitsToDegrees) {
    EXPECT_DOUBLE_EQ(nrm2deg(1 << 30), 90.0);
    EXPECT_DOUBLE_EQ(nrm2deg(-(1 << 30)), -90.0);
    EXPECT_DOUBLE_EQ(nrm2deg(INT32_MIN), -180.0);
    EXPECT_NEAR(nrm2deg(INT32_MAX), 180.0, 1e-7);
    EXPECT_DOUBLE_EQ(nrm2deg(0), 0.0);
}

TEST(ChartUnits, RoundTripIsWithinHalfAUnit) {
    const double unit = 360.0 / 4294967296.0;
    for (double d : {10.6617167, 58.9001333, -33.8688, 151.2093, 179.9999999, -89.9999}) {
        EXPECT_NEAR(nrm2deg(deg2nrm(d)), d, unit / 2 + 1e-12) << d;
        EXPECT_EQ(deg2nrm(nrm2deg(deg2nrm(d))), deg2nrm(d));
    }
}

TEST(ChartUnits, NonFiniteInputGivesZero) {
    EXPECT_EQ(deg2nrm(std::nan("")), 0);
    EXPECT_EQ(deg2nrm(INFINITY), 0);
}

}  // namespace
