#pragma once

// Stateless plane and chart geometry: closest point of approach, segment and
// circle intersections, crossing tests and point projections.
// Chart positions are chart units (see platform/geodesy/geodesy.h).

#include "shell/route_types.h"

#include <cstdint>
#include <vector>

namespace shell::geometry {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A plane point in doubles; for geographic work x is longitude, y latitude.
struct PointD {
    double x = 0;
    double y = 0;
};

// Result codes of IntersectSegments and IntersectGeoSegments; u runs along
// the first segment, v along the second (0 at the start, 1 at the end).
enum SegmentIntersection : int {
    kSegmentsCross = 1,      // 0 <= u <= 1, 0 <= v <= 1
    kBeyondFirstEnd = 2,     // u > 1
    kBeforeFirstStart = 3,   // u < 0
    kBeyondSecondEnd = 4,    // v > 1
    kBeforeSecondStart = 5,  // v < 0
    kBeyondBothEnds = 6,     // u > 1, v > 1
    kBeyondFirstBeforeSecond = 7,
    kBeforeFirstBeyondSecond = 8,
    kBeforeBothStarts = 9,
    kLinesParallel = -1,
    kLinesCollinear = -2,
};

// Closest point of approach of two ships keeping course (degrees) and speed
// (knots): time to CPA in minutes (negative when past) and CPA in NM.
// False, with both outputs set to not-a-number, when a course or speed is
// no number or the result cannot be computed: no CPA is not a CPA of 0.
bool ComputeCpa(const ChartPoint& pos1, float course1, float speed1, const ChartPoint& pos2, float course2,
                float speed2, float* timeToCpa, float* cpa);

// Segments in pixels. The point is written for every non-negative code.
int IntersectSegments(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                      ScreenPoint* out);
// Segments a1-a2 and b1-b2 in chart positions, longitude and latitude taken as
// plane coordinates; segments on both sides of 180 degrees are joined.
int IntersectGeoSegments(const ChartPoint& a1, const ChartPoint& a2, const ChartPoint& b1, const ChartPoint& b2,
                         ChartPoint* out);

// Crossings of a segment (optionally extended) with a circle; a line within
// the tolerance of the circle touches it once.
bool IntersectLineWithCircle(double x1, double y1, double x2, double y2, double cx, double cy, double radius,
                             double tolerance, std::vector<ScreenPoint>* out, bool extendBeforeStart,
                             bool extendBeyondEnd);
// Crossings of two circles; two points closer than minSeparation become their midpoint.
bool IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, double minSeparation,
                      std::vector<ScreenPoint>* out);

// Sign of the turn a -> b -> c: 1, 0 or -1.
int Orientation(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c);
// Segments a-b and c-d cross or touch.
bool SegmentsCross(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, const ScreenPoint& d);
bool IsCounterClockwise(const PointD& p, const PointD& q, const PointD& r);

// Geographic crossing tests; Rad takes (longitude, latitude) in radians as (x, y).
bool GeoSegmentsCrossRad(const PointD& p1, const PointD& p2, const PointD& p3, const PointD& p4);
bool GeoSegmentsCross(const ChartPoint& a1, const ChartPoint& a2, const ChartPoint& b1, const ChartPoint& b2);
// A segment wholly inside the box does not cross it.
bool GeoSegmentCrossesBox(const ChartPoint& start, const ChartPoint& end, const ChartPoint& corner1,
                          const ChartPoint& corner2);
// The segment has points both inside and outside the circle of the centre
// through onCircle (rhumb-line distances).
bool GeoCircleCrossesSegment(const ChartPoint& start, const ChartPoint& end, const ChartPoint& centre,
                             const ChartPoint& onCircle);

// Crossings of the line through p1 and p2 with the sides of the area
// corner1..corner4 (in that order round it); with keepEnd a crossing
// between p1 and p2 gives p2. Returns how many were found (0..2).
int ClipGeoSegmentToBox(const ChartPoint& p1, const ChartPoint& p2, const ChartPoint& corner1, bool keepEnd,
                        ChartPoint* secondCrossing, ChartPoint* firstCrossing, const ChartPoint& corner4,
                        const ChartPoint& corner3, const ChartPoint& corner2);

// Squared distance from p to its foot on the line a-b, or the largest double
// when the foot falls before a / beyond b and that is not allowed.
double ProjectPointOnLine(double ax, double ay, double bx, double by, double px, double py, double* footX,
                          double* footY, bool allowBeforeStart, bool allowBeyondEnd);
// Squared distance from p to the nearest point of the segment a-b.
double ProjectPointOnSegment(double ax, double ay, double bx, double by, double px, double py, double* footX,
                             double* footY);
// Squared distance from p to its foot on the unbounded line through a and b.
double ProjectPointOnInfiniteLine(double ax, double ay, double bx, double by, double px, double py, double* footX,
                                  double* footY);

}  // namespace shell::geometry
