#include "shell/geometry/segment_geometry.h"

#include "platform/geodesy/geodesy.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

using namespace shell::geometry;

namespace {

shell::ChartPoint ChartDeg(double lon, double lat) { return shell::ChartPoint{deg2nrm(lon), deg2nrm(lat)}; }

TEST(ComputeCpa, SameCourseAndSpeedKeepsThePresentDistance) {
    float t = 99, cpa = 99;
    const shell::ChartPoint a = ChartDeg(10, 55), b = ChartDeg(10.2, 55.1);
    ComputeCpa(a, 45, 12, b, 45, 12, &t, &cpa);
    double d = 0;
    InvPosComputation(GeoPoint{a.lon, a.lat}, GeoPoint{b.lon, b.lat}, &d, nullptr);
    EXPECT_EQ(t, 0.0f);
    EXPECT_NEAR(cpa, d * 1851.851852 / 1852.0, 1e-4);
    EXPECT_LT(cpa, d);
}

TEST(ComputeCpa, HeadOnShipsMeet) {
    float t = 0, cpa = 99;
    // 10 NM apart on the meridian, closing at 20 knots: about 30 minutes.
    ComputeCpa(ChartDeg(5, 50), 0, 10, ChartDeg(5, 50 + 10.0 / 60.0), 180, 10, &t, &cpa);
    EXPECT_NEAR(cpa, 0.0, 0.01);
    EXPECT_NEAR(t, 30.0, 0.5);
    // Opening ships: the closest point was in the past.
    ComputeCpa(ChartDeg(5, 50), 180, 10, ChartDeg(5, 50 + 10.0 / 60.0), 0, 10, &t, &cpa);
    EXPECT_LT(t, 0.0f);
}

// A course or speed that is no number gives no CPA, never a CPA of 0.
TEST(ComputeCpa, NoNumberGivesNoCpa) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float course1, speed1, course2, speed2;
    } cases[] = {{nan, 10, 180, 10}, {0, nan, 180, 10}, {0, 10, nan, 10}, {0, 10, 180, nan}};
    for (const auto& c : cases) {
        float t = 0, cpa = 0;
        EXPECT_FALSE(
            ComputeCpa(ChartDeg(5, 50), c.course1, c.speed1, ChartDeg(5, 50.1), c.course2, c.speed2, &t, &cpa));
        EXPECT_TRUE(std::isnan(cpa));
        EXPECT_TRUE(std::isnan(t));
    }
    float t = 0, cpa = 0;
    EXPECT_TRUE(ComputeCpa(ChartDeg(5, 50), 0, 10, ChartDeg(5, 50.1), 180, 10, &t, &cpa));
}

TEST(IntersectSegments, CodesAndPoints) {
    ScreenPoint p;
    // Crossing in the middle.
    EXPECT_EQ(IntersectSegments(0, 0, 10, 10, 0, 10, 10, 0, &p), 1);
    EXPECT_EQ(p, (ScreenPoint{5, 5}));
    // Meeting at an end point counts as crossing.
    EXPECT_EQ(IntersectSegments(0, 0, 10, 0, 10, 0, 10, 10, &p), 1);
    EXPECT_EQ(p, (ScreenPoint{10, 0}));
    // Lines crossing beyond or before the ends: the point is still written.
    struct Case {
        int x1, y1, x2, y2, x3, y3, x4, y4, code;
        ScreenPoint at;
    };
    const Case cases[] = {
        {0, 0, 2, 0, 5, -1, 5, 1, 2, {5, 0}},    // u > 1
        {4, 0, 6, 0, 1, -1, 1, 1, 3, {1, 0}},    // u < 0
        {0, 0, 10, 0, 5, -3, 5, -1, 4, {5, 0}},  // v > 1
        {0, 0, 10, 0, 5, 1, 5, 3, 5, {5, 0}},    // v < 0
        {0, 0, 2, 0, 5, -3, 5, -1, 6, {5, 0}},  {0, 0, 2, 0, 5, 1, 5, 3, 7, {5, 0}},
        {4, 0, 6, 0, 1, -3, 1, -1, 8, {1, 0}},  {4, 0, 6, 0, 1, 1, 1, 3, 9, {1, 0}},
    };
    for (const auto& c : cases) {
        p = {};
        EXPECT_EQ(IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &p), c.code) << c.code;
        EXPECT_EQ(p, c.at) << c.code;
    }
    EXPECT_EQ(IntersectSegments(0, 0, 10, 0, 0, 1, 10, 1, &p), -1);
    EXPECT_EQ(IntersectSegments(0, 0, 10, 0, 20, 0, 30, 0, nullptr), -2);
    // Nearly parallel lines (denominator -1) still meet, far away.
    EXPECT_EQ(IntersectSegments(0, 0, 1000, 1, 0, 5, 1001, 6, &p), 6);
    EXPECT_EQ(p, (ScreenPoint{5005000, 5005}));
    EXPECT_EQ(IntersectSegments(0, 0, 1000, 1, 0, 2, 1000, 3, &p), -1);
    // Full-range chart units do not overflow.
    EXPECT_EQ(IntersectSegments(INT32_MIN, 0, INT32_MAX, 0, 0, INT32_MIN, 0, INT32_MAX, &p), 1);
    EXPECT_NEAR(p.x, 0, 1);
}

TEST(IntersectGeoSegments, AcrossTheAntimeridian) {
    shell::ChartPoint out;
    EXPECT_EQ(IntersectGeoSegments(ChartDeg(179, 0), ChartDeg(-179, 0), ChartDeg(180, -10), ChartDeg(180, 10), &out),
              1);
    EXPECT_EQ(out.lon, INT32_MIN);  // 180 degrees
    EXPECT_NEAR(nrm2deg(out.lat), 0.0, 1e-6);
    // An ordinary crossing and a miss.
    EXPECT_EQ(IntersectGeoSegments(ChartDeg(0, 0), ChartDeg(2, 2), ChartDeg(0, 2), ChartDeg(2, 0), &out), 1);
    EXPECT_NEAR(nrm2deg(out.lon), 1.0, 1e-6);
    EXPECT_NEAR(nrm2deg(out.lat), 1.0, 1e-6);
    EXPECT_EQ(IntersectGeoSegments(ChartDeg(0, 0), ChartDeg(1, 1), ChartDeg(0, 4), ChartDeg(4, 3), nullptr), 2);
    EXPECT_EQ(IntersectGeoSegments(ChartDeg(0, 0), ChartDeg(1, 0), ChartDeg(0, 1), ChartDeg(1, 1), nullptr), -1);
}

TEST(IntersectLineWithCircle, SecantTangentAndExtensions) {
    std::vector<ScreenPoint> pts;
    EXPECT_TRUE(IntersectLineWithCircle(0, 0, 20, 0, 10, 0, 5, 0.5, &pts, false, false));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0], (ScreenPoint{5, 0}));
    EXPECT_EQ(pts[1], (ScreenPoint{15, 0}));
    // Touching within the tolerance: one point, the foot.
    EXPECT_TRUE(IntersectLineWithCircle(0, 0, 20, 0, 10, 4.8, 5, 0.5, &pts, false, false));
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0], (ScreenPoint{10, 0}));
    // Both crossings before the start; only extending beyond the end: none.
    EXPECT_FALSE(IntersectLineWithCircle(20, 0, 30, 0, 10, 0, 5, 0.5, &pts, false, true));
    EXPECT_TRUE(pts.empty());
    EXPECT_TRUE(IntersectLineWithCircle(20, 0, 30, 0, 10, 0, 5, 0.5, &pts, true, false));
    EXPECT_EQ(pts.size(), 2u);
    // Segment ends inside the circle: only the exit with the extension.
    EXPECT_TRUE(IntersectLineWithCircle(0, 0, 10, 0, 10, 0, 5, 0.5, &pts, false, false));
    EXPECT_EQ(pts.size(), 1u);
    EXPECT_TRUE(IntersectLineWithCircle(0, 0, 10, 0, 10, 0, 5, 0.5, &pts, false, true));
    EXPECT_EQ(pts.size(), 2u);
    // Misses, zero length, zero radius; without an out vector the result still holds.
    EXPECT_FALSE(IntersectLineWithCircle(0, 0, 20, 0, 10, 8, 5, 0.5, &pts, true, true));
    EXPECT_FALSE(IntersectLineWithCircle(1, 1, 1, 1, 1, 1, 5, 0.5, &pts, true, true));
    EXPECT_FALSE(IntersectLineWithCircle(0, 0, 20, 0, 10, 0, 0, 0.5, &pts, true, true));
    EXPECT_TRUE(IntersectLineWithCircle(0, 0, 20, 0, 10, 0, 5, 0.5, nullptr, false, false));
}

TEST(IntersectCircles, TwoPointsMidpointAndMisses) {
    std::vector<ScreenPoint> pts;
    EXPECT_TRUE(IntersectCircles(0, 0, 5, 8, 0, 5, 1, &pts));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0], (ScreenPoint{4, 3}));
    EXPECT_EQ(pts[1], (ScreenPoint{4, -3}));
    EXPECT_TRUE(IntersectCircles(0, 0, 5, 8, 0, 5, 10, &pts));  // closer than the separation
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0], (ScreenPoint{4, 0}));
    EXPECT_FALSE(IntersectCircles(0, 0, 2, 10, 0, 2, 1, &pts));  // apart
    EXPECT_FALSE(IntersectCircles(0, 0, 10, 1, 0, 2, 1, &pts));  // one inside the other
    EXPECT_FALSE(IntersectCircles(3, 3, 5, 3, 3, 5, 1, &pts));   // same centre
    EXPECT_TRUE(pts.empty());
}

TEST(PlaneTests, OrientationAndSegmentCrossing) {
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {5, 5}), 1);
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {5, -5}), -1);
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {20, 0}), 0);
    EXPECT_TRUE(SegmentsCross({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_TRUE(SegmentsCross({0, 0}, {10, 0}, {10, 0}, {10, 10}));  // touching end
    EXPECT_FALSE(SegmentsCross({0, 0}, {10, 0}, {0, 1}, {10, 1}));
    EXPECT_TRUE(
        SegmentsCross({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}));
    EXPECT_TRUE(IsCounterClockwise({0, 0}, {1, 0}, {0, 1}));
    EXPECT_FALSE(IsCounterClockwise({0, 0}, {0, 1}, {1, 0}));
}

TEST(GeoCrossing, SegmentsIncludingAcross180) {
    EXPECT_TRUE(GeoSegmentsCross(ChartDeg(0, 0), ChartDeg(2, 2), ChartDeg(0, 2), ChartDeg(2, 0)));
    EXPECT_FALSE(GeoSegmentsCross(ChartDeg(0, 0), ChartDeg(1, 1), ChartDeg(0, 4), ChartDeg(4, 3)));
    EXPECT_TRUE(GeoSegmentsCross(ChartDeg(179, 0), ChartDeg(-179, 0), ChartDeg(179.5, -1), ChartDeg(-179.5, 1)));
    EXPECT_FALSE(GeoSegmentsCross(ChartDeg(179, 0), ChartDeg(-179, 0), ChartDeg(179.5, 1), ChartDeg(-179.5, 2)));
}

TEST(GeoCrossing, SegmentAndBox) {
    const shell::ChartPoint c1 = ChartDeg(0, 0), c2 = ChartDeg(10, 10);
    EXPECT_TRUE(GeoSegmentCrossesBox(ChartDeg(-5, 5), ChartDeg(15, 5), c1, c2));     // through the middle
    EXPECT_FALSE(GeoSegmentCrossesBox(ChartDeg(2, 2), ChartDeg(8, 8), c1, c2));      // wholly inside
    EXPECT_TRUE(GeoSegmentCrossesBox(ChartDeg(5, 5), ChartDeg(5, 20), c2, c1));      // leaving through the top
    EXPECT_FALSE(GeoSegmentCrossesBox(ChartDeg(-5, -5), ChartDeg(-1, 20), c1, c2));  // both ends left
    EXPECT_FALSE(GeoSegmentCrossesBox(ChartDeg(-5, 12), ChartDeg(15, 30), c1, c2));  // both ends above
}

TEST(GeoCrossing, CircleAndSegment) {
    const shell::ChartPoint centre = ChartDeg(0, 0), onCircle = ChartDeg(0, 1);                       // 60 NM
    EXPECT_TRUE(GeoCircleCrossesSegment(ChartDeg(0, 0.5), ChartDeg(0, 2), centre, onCircle));  // inside to outside
    EXPECT_TRUE(GeoCircleCrossesSegment(ChartDeg(-2, 0), ChartDeg(2, 0), centre, onCircle));   // through, both out
    EXPECT_FALSE(GeoCircleCrossesSegment(ChartDeg(-2, 3), ChartDeg(2, 3), centre, onCircle));  // passes outside
    EXPECT_FALSE(GeoCircleCrossesSegment(ChartDeg(-0.3, 0.2), ChartDeg(0.3, 0.2), centre, onCircle));  // wholly in
    EXPECT_FALSE(GeoCircleCrossesSegment(ChartDeg(1, 1), ChartDeg(1, 1), centre, onCircle));           // no segment
    EXPECT_FALSE(GeoCircleCrossesSegment(ChartDeg(0, 3), ChartDeg(0, 5), centre, onCircle));  // beyond, outside
}

TEST(ClipGeoSegmentToBox, CrossingsAndKeepEnd) {
    const shell::ChartPoint c1 = ChartDeg(0, 0), c2 = ChartDeg(10, 0), c3 = ChartDeg(10, 10), c4 = ChartDeg(0, 10);
    shell::ChartPoint first, second;
    EXPECT_EQ(ClipGeoSegmentToBox(ChartDeg(-5, 5), ChartDeg(15, 5), c1, false, &second, &first, c4, c3, c2), 2);
    EXPECT_NEAR(nrm2deg(first.lon), 10.0, 1e-6);  // side 2-3 is visited first
    EXPECT_NEAR(nrm2deg(second.lon), 0.0, 1e-6);
    // Keep-end with P2 inside: the crossing between P1 and P2 gives P2.
    const shell::ChartPoint p2 = ChartDeg(5, 5);
    EXPECT_EQ(ClipGeoSegmentToBox(ChartDeg(-5, 5), p2, c1, true, &second, &first, c4, c3, c2), 2);
    EXPECT_NEAR(nrm2deg(first.lon), 10.0, 1e-6);  // beyond P2: the crossing itself
    EXPECT_EQ(second, p2);
    EXPECT_EQ(ClipGeoSegmentToBox(ChartDeg(-5, 20), ChartDeg(15, 20), c1, false, &second, &first, c4, c3, c2), 0);
    EXPECT_EQ(ClipGeoSegmentToBox(ChartDeg(-5, 5), ChartDeg(-5, 5), c1, false, &second, &first, c4, c3, c2), 0);
    EXPECT_EQ(ClipGeoSegmentToBox(ChartDeg(-5, 5), ChartDeg(15, 5), c1, false, &second, &first, c4, c3, c1), 0);
    EXPECT_EQ(ClipGeoSegmentToBox(ChartDeg(-5, 5), ChartDeg(15, 5), c1, false, nullptr, &first, c4, c3, c2), 0);
}

TEST(Projections, LineSegmentAndInfiniteLine) {
    double fx = 0, fy = 0;
    EXPECT_DOUBLE_EQ(ProjectPointOnLine(0, 0, 10, 0, 5, 3, &fx, &fy, false, false), 9.0);
    EXPECT_DOUBLE_EQ(fx, 5.0);
    EXPECT_EQ(ProjectPointOnLine(0, 0, 10, 0, -5, 3, &fx, &fy, false, false), DBL_MAX);
    EXPECT_DOUBLE_EQ(fx, 0.0);
    EXPECT_DOUBLE_EQ(ProjectPointOnLine(0, 0, 10, 0, -5, 3, &fx, &fy, true, false), 9.0);
    EXPECT_EQ(ProjectPointOnLine(0, 0, 10, 0, 15, 3, &fx, &fy, true, false), DBL_MAX);
    EXPECT_DOUBLE_EQ(fx, 10.0);
    EXPECT_EQ(ProjectPointOnLine(1, 1, 1, 1, 15, 3, &fx, &fy, true, true), DBL_MAX);

    EXPECT_DOUBLE_EQ(ProjectPointOnSegment(0, 0, 10, 0, 13, 4, &fx, &fy), 25.0);
    EXPECT_DOUBLE_EQ(fx, 10.0);
    EXPECT_DOUBLE_EQ(ProjectPointOnSegment(0, 0, 10, 0, -3, 4, &fx, &fy), 25.0);
    EXPECT_DOUBLE_EQ(ProjectPointOnSegment(2, 2, 2, 2, 5, 6, &fx, &fy), 25.0);

    EXPECT_DOUBLE_EQ(ProjectPointOnInfiniteLine(0, 0, 10, 0, 13, 4, &fx, &fy), 16.0);
    EXPECT_DOUBLE_EQ(fx, 13.0);
    EXPECT_DOUBLE_EQ(ProjectPointOnInfiniteLine(2, 2, 2, 2, 5, 6, &fx, &fy), 25.0);
}

}  // namespace
