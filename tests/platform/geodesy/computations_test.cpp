#include "platform/geodesy/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

GeoPoint at(double latDeg, double lonDeg) { return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)}; }

TEST(GreatCircle, OneDegreeOfLatitudeOnTheMeridian) {
    double d = 0, b = 1;
    InvPosComputation(at(45, 10), at(46, 10), &d, &b, 0);
    EXPECT_NEAR(d, 60.0, 0.3);  // one degree is 59.7..60.3 NM on WGS-84
    EXPECT_NEAR(b, 0.0, 1e-9);  // due north
    InvPosComputation(at(46, 10), at(45, 10), &d, &b);
    EXPECT_NEAR(b, kPi, 1e-9);  // due south
    InvPosComputation(at(0, 0), at(1, 0), &d, nullptr);
    EXPECT_NEAR(d, 110574.4 / 1852.0, 0.01);  // equator to 1 N
}

TEST(GreatCircle, EqualPointsGiveZero) {
    double d = 5, b = 5;
    InvPosComputation(at(10, 10), at(10, 10), &d, &b);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(b, 0.0);
}

TEST(GreatCircle, BearingsAreInZeroToTwoPi) {
    double d = 0, b = 0;
    InvPosComputation(at(10, 10), at(10, 9), &d, &b);
    EXPECT_GT(b, kPi);  // westward, not negative
    EXPECT_LT(b, 2 * kPi);
    EXPECT_NEAR(b, 1.5 * kPi, 0.02);
}

TEST(GreatCircle, DirectAndInverseRoundTrip) {
    struct Case {
        double lat, lon, brgDeg, dist;
    };
    const Case cases[] = {
        {58.9, 10.66, 37.0, 120.0},
        {-33.8, 151.2, 250.0, 3000.0},
        {0.0, 179.5, 90.0, 60.0},  // across 180 degrees
        {70.0, -20.0, 315.0, 15.0},
    };
    for (const auto& c : cases) {
        GeoPoint out;
        DirPosComputation(at(c.lat, c.lon), &out, deg2rad(c.brgDeg), c.dist, 0);
        double d = 0, b = 0;
        InvPosComputation(at(c.lat, c.lon), out, &d, &b);
        EXPECT_NEAR(d, c.dist, 1e-4) << c.lat << "," << c.lon;
        EXPECT_NEAR(rad2deg(b), c.brgDeg, 1e-4) << c.lat << "," << c.lon;
    }
    GeoPoint east;
    DirPosComputation(at(0, 179.5), &east, kPi / 2, 60.0);
    EXPECT_LT(nrm2deg(east.lon), -179.0);  // wrapped to the western hemisphere
}

TEST(GreatCircle, SinglePrecisionFormsAgree) {
    float fd = 0, fb = 0;
    double d = 0, b = 0;
    InvPosComputation_f(at(50, 1), at(51, 3), &fd, &fb, 0);
    InvPosComputation(at(50, 1), at(51, 3), &d, &b);
    EXPECT_NEAR(fd, d, 1e-4);
    EXPECT_NEAR(fb, b, 1e-6);
    GeoPoint pf, pd;
    DirPosComputation_f(at(50, 1), &pf, 1.0f, 25.0f, 0);
    DirPosComputation(at(50, 1), &pd, 1.0, 25.0);
    EXPECT_NEAR(nrm2deg(pf.lat), nrm2deg(pd.lat), 1e-5);
    EXPECT_NEAR(nrm2deg(pf.lon), nrm2deg(pd.lon), 1e-5);
}

TEST(GreatCircle, BadInputLeavesThePointWhereItIs) {
    GeoPoint out{1, 1};
    DirPosComputation(at(10, 10), &out, NAN, 5.0);
    EXPECT_EQ(out, at(10, 10));
    DirPosComputation(at(10, 10), nullptr, 0, 5.0);  // no crash
    // A latitude beyond the pole (corrupt record) is taken as the pole.
    double d = -1;
    InvPosComputation(GeoPoint{0, INT32_MAX}, at(89, 0), &d, nullptr);
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_NEAR(d, 60.0, 0.5);
}

TEST(GreatCircle, PointListSpacingAndEnds) {
    TGeoPolygone list;
    list.points.push_back(at(1, 1));  // replaced, not appended to
    const GeoPoint a = at(50, -5), b = at(40, -70);
    double total = 0;
    InvPosComputation(a, b, &total, nullptr);
    getOrtodromia_GeoPoint_GeoPoint(a, b, 300.0, 0, &list);
    ASSERT_EQ(list.points.size(), static_cast<size_t>(std::ceil(total / 300.0)) + 1);
    EXPECT_EQ(list.points.front(), a);
    EXPECT_EQ(list.points.back(), b);
    double sum = 0;
    for (size_t i = 1; i < list.points.size(); ++i) {
        double d = 0;
        InvPosComputation(list.points[i - 1], list.points[i], &d, nullptr);
        EXPECT_LE(d, 300.0 + 1e-3);
        sum += d;
    }
    EXPECT_NEAR(sum, total, 1e-3);  // the points lie on the great circle
    getOrtodromia_GeoPoint_GeoPoint(a, b, 0.0, 0, &list);
    EXPECT_EQ(list.points.size(), 2u);
    getOrtodromia_GeoPoint_GeoPoint(a, b, 1e-9, 0, &list);  // capped, not exhausting memory
    EXPECT_LE(list.points.size(), 100001u);
}

TEST(RhumbLine, DueEastKeepsTheLatitude) {
    double d = 0, b = 0;
    RL_InvPosComputation(at(60, 0), at(60, 2), &d, &b);
    EXPECT_NEAR(rad2deg(b), 90.0, 1e-9);
    // Two degrees of longitude at 60 N: about 60 NM (half the equatorial length).
    EXPECT_NEAR(d, 60.2, 0.3);
    GeoPoint out;
    RL_DirPosComputation(at(60, 0), &out, kPi / 2, d);
    EXPECT_EQ(out.lat, at(60, 0).lat);  // the very same parallel
    EXPECT_NEAR(nrm2deg(out.lon), 2.0, 1e-7);
}

TEST(RhumbLine, WestwardBearingIsPositive) {
    double d = 0, b = 0;
    RL_InvPosComputation(at(0, 0), at(0, -1), &d, &b);
    EXPECT_NEAR(rad2deg(b), 270.0, 1e-9);
    EXPECT_NEAR(d, 60.1, 0.1);
}

TEST(RhumbLine, RoundTripAndAcrossTheAntimeridian) {
    const GeoPoint a = at(-20, 178), b = at(-18, -177);
    double d = 0, brg = 0;
    RL_InvPosComputation(a, b, &d, &brg);
    EXPECT_LT(rad2deg(brg), 90.0);  // the short way, east across 180
    GeoPoint out;
    RL_DirPosComputation(a, &out, brg, d);
    EXPECT_NEAR(nrm2deg(out.lat), -18.0, 1e-7);
    EXPECT_NEAR(nrm2deg(out.lon), -177.0, 1e-7);
}

TEST(RhumbLine, PastThePoleStopsAtIt) {
    GeoPoint out;
    RL_DirPosComputation(at(89, 30), &out, 0.0, 200.0);
    EXPECT_EQ(out.lat, 1 << 30);
    RL_DirPosComputation(at(-89, 30), &out, kPi, 200.0);
    EXPECT_EQ(out.lat, -(1 << 30));
}

}  // namespace
