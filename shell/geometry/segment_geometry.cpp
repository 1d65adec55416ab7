#include "shell/geometry/segment_geometry.h"

#include "shell/geometry/chart_geo.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace shell::geometry {

namespace {

__extension__ typedef __int128 WideInt;

constexpr double kPi = std::numbers::pi;
// Knots to metres per second and NM to metres as the CPA computation has
// always used them; the CPA is divided by 1852 again.
constexpr double kCpaKnotsToMs = 0.51479;
constexpr double kCpaNmToMetres = 1851.851852;

int32_t TruncToInt32(double v) {
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
    return static_cast<int32_t>(v);  // toward zero
}

ScreenPoint TruncPoint(double x, double y) { return ScreenPoint{TruncToInt32(x), TruncToInt32(y)}; }

int ClassifyIntersection(double u, double v) {
    const int uPart = u > 1 ? 1 : (u < 0 ? 2 : 0);
    const int vPart = v > 1 ? 1 : (v < 0 ? 2 : 0);
    static constexpr int kCodes[3][3] = {
        {1, 4, 5},  // u inside
        {2, 6, 7},  // u beyond the end
        {3, 8, 9},  // u before the start
    };
    return kCodes[uPart][vPart];
}

int SignOf(WideInt v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int OrientationWide(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    const WideInt cross = static_cast<WideInt>(bx - ax) * (cy - ay) - static_cast<WideInt>(cx - ax) * (by - ay);
    return SignOf(cross);
}

PointD ToRad(const ChartPoint& p) { return PointD{nrm2rad(p.lon), nrm2rad(p.lat)}; }

ChartPoint FromRad(const PointD& p) { return ChartPoint{rad2nrm(p.x), rad2nrm(p.y)}; }

// Segments on both sides of 180 degrees become contiguous when every
// longitude is turned one radian east (wrapping past pi). Done when one to
// three of the four longitudes are east of Greenwich; returns whether it was.
bool ShiftLongitudes(PointD* pts, int n) {
    int east = 0;
    for (int i = 0; i < n; ++i)
        if (pts[i].x > 0) ++east;
    if (east < 1 || east > 3) return false;
    for (int i = 0; i < n; ++i) {
        pts[i].x += 1.0;
        if (pts[i].x > kPi) pts[i].x -= 2 * kPi;
    }
    return true;
}

double Dot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

}  // namespace

bool ComputeCpa(const ChartPoint& pos1, float course1, float speed1, const ChartPoint& pos2, float course2,
                float speed2, float* timeToCpa, float* cpa) {
    const double c1 = deg2rad(course1), c2 = deg2rad(course2);
    const double v1 = speed1 * kCpaKnotsToMs, v2 = speed2 * kCpaKnotsToMs;
    const double vel1n = v1 * std::cos(c1), vel1e = v1 * std::sin(c1);
    const double vel2n = v2 * std::cos(c2), vel2e = v2 * std::sin(c2);

    double d = 0, b = 0;
    InvPosComputation(ToGeoPoint(pos1), ToGeoPoint(pos2), &d, &b, 0);
    d *= kCpaNmToMetres;
    const double rn = d * std::cos(b), re = d * std::sin(b);

    const double wn = vel1n - vel2n, we = vel1e - vel2e;
    const double w2 = wn * wn + we * we;
    const double t = w2 < 1e-8 ? 0.0 : (rn * wn + re * we) / w2;

    const double dn = (vel2n * t + rn) - vel1n * t;
    const double de = (vel2e * t + re) - vel1e * t;
    const double distance = std::sqrt(dn * dn + de * de) * (1.0 / 1852.0);
    const bool valid = std::isfinite(distance) && std::isfinite(t);
    const float none = std::numeric_limits<float>::quiet_NaN();
    if (cpa) *cpa = valid ? static_cast<float>(distance) : none;
    if (timeToCpa) *timeToCpa = valid ? static_cast<float>(t / 60.0) : none;
    return valid;
}

int IntersectSegments(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                      ScreenPoint* out) {
    const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    const int64_t ex = int64_t{x4} - x3, ey = int64_t{y4} - y3;
    const int64_t fx = int64_t{x1} - x3, fy = int64_t{y1} - y3;
    const WideInt den = static_cast<WideInt>(ey) * dx - static_cast<WideInt>(dy) * ex;
    const WideInt nu = static_cast<WideInt>(fy) * ex - static_cast<WideInt>(fx) * ey;
    const WideInt nv = static_cast<WideInt>(fy) * dx - static_cast<WideInt>(fx) * dy;
    // Integer products: "below 1 in magnitude" is exactly zero.
    if (den == 0) return nu != 0 ? kLinesParallel : kLinesCollinear;
    const double u = static_cast<double>(nu) / static_cast<double>(den);
    const double v = static_cast<double>(nv) / static_cast<double>(den);
    if (out) *out = TruncPoint(x1 + static_cast<double>(dx) * u, y1 + static_cast<double>(dy) * u);
    return ClassifyIntersection(u, v);
}

int IntersectGeoSegments(const ChartPoint& a1, const ChartPoint& a2, const ChartPoint& b1, const ChartPoint& b2,
                         ChartPoint* out) {
    PointD p[4] = {ToRad(a1), ToRad(a2), ToRad(b1), ToRad(b2)};
    const bool shifted = ShiftLongitudes(p, 4);
    const double lon1 = p[0].x, lat1 = p[0].y, lon2 = p[1].x, lat2 = p[1].y;
    const double lon3 = p[2].x, lat3 = p[2].y, lon4 = p[3].x, lat4 = p[3].y;

    const double den = (lat4 - lat3) * (lon2 - lon1) - (lon4 - lon3) * (lat2 - lat1);
    const double nv = (lat1 - lat3) * (lon2 - lon1) - (lon1 - lon3) * (lat2 - lat1);
    const double nu = (lat1 - lat3) * (lon4 - lon3) - (lon1 - lon3) * (lat4 - lat3);
    if (den >= -1e-16 && den < 1e-16) return (nu >= 1e-16 || nu < -1e-16) ? kLinesParallel : kLinesCollinear;

    const double u = nu / den, v = nv / den;
    if (out) {
        const double lat = lat1 + (lat2 - lat1) * u;
        const double lon = lon1 + (lon2 - lon1) * u - (shifted ? 1.0 : 0.0);
        *out = FromRad(PointD{lon, lat});
    }
    return ClassifyIntersection(u, v);
}

bool IntersectLineWithCircle(double x1, double y1, double x2, double y2, double cx, double cy, double radius,
                             double tolerance, std::vector<ScreenPoint>* out, bool extendBeforeStart,
                             bool extendBeyondEnd) {
    if (out) out->clear();
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0 || radius == 0 || !std::isfinite(len)) return false;
    const double ex = (x2 - x1) / len, ey = (y2 - y1) / len;
    const double s = Dot(ex, ey, cx - x1, cy - y1);
    const double fx = x1 + s * ex, fy = y1 + s * ey;
    const double h = std::hypot(cx - fx, cy - fy);
    if (h > radius) return false;

    auto append = [out](double x, double y) {
        if (out) out->push_back(TruncPoint(x, y));
    };

    if (radius - tolerance <= h) {  // touching within the tolerance
        const bool before = Dot(ex, ey, fx - x1, fy - y1) <= 0;
        const bool beyond = Dot(ex, ey, fx - x2, fy - y2) >= 0;
        if ((!before && !beyond) || (extendBeyondEnd && !before) || (extendBeforeStart && !beyond)) {
            append(fx, fy);
            return true;
        }
    }

    const double c = std::sqrt(std::max(0.0, radius * radius - h * h));
    bool found = false;
    for (const double along : {s - c, s + c}) {
        const bool inside = along >= 0 && along <= len;
        if (inside || (along > len && extendBeyondEnd) || (along < 0 && extendBeforeStart)) {
            append(x1 + along * ex, y1 + along * ey);
            found = true;
        }
    }
    return found;
}

bool IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, double minSeparation,
                      std::vector<ScreenPoint>* out) {
    if (out) out->clear();
    const double dx = x2 - x1, dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (r1 + r2 < d || std::fabs(r1 - r2) > d || d == 0 || !std::isfinite(d)) return false;
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double mx = x1 + (a / d) * dx, my = y1 + (a / d) * dy;
    const double k = std::sqrt(std::max(0.0, r1 * r1 - a * a)) / d;
    const double p1x = mx - k * dy, p1y = my + k * dx;
    const double p2x = mx + k * dy, p2y = my - k * dx;
    if (out) {
        if (std::hypot(p1x - p2x, p1y - p2y) >= minSeparation) {
            out->push_back(TruncPoint(p1x, p1y));
            out->push_back(TruncPoint(p2x, p2y));
        } else {
            out->push_back(TruncPoint((p1x + p2x) / 2, (p1y + p2y) / 2));
        }
    }
    return true;
}

int Orientation(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c) {
    return OrientationWide(a.x, a.y, b.x, b.y, c.x, c.y);
}

bool SegmentsCross(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, const ScreenPoint& d) {
    // Relative to a, in 64 bits, so that chart units far apart cannot overflow.
    const int64_t bx = int64_t{b.x} - a.x, by = int64_t{b.y} - a.y;
    const int64_t cx = int64_t{c.x} - a.x, cy = int64_t{c.y} - a.y;
    const int64_t dx = int64_t{d.x} - a.x, dy = int64_t{d.y} - a.y;
    return OrientationWide(0, 0, bx, by, cx, cy) != OrientationWide(0, 0, bx, by, dx, dy) &&
           OrientationWide(cx, cy, dx, dy, 0, 0) != OrientationWide(cx, cy, dx, dy, bx, by);
}

bool IsCounterClockwise(const PointD& p, const PointD& q, const PointD& r) {
    return (r.y - p.y) * (q.x - p.x) > (q.y - p.y) * (r.x - p.x);
}

bool GeoSegmentsCrossRad(const PointD& p1, const PointD& p2, const PointD& p3, const PointD& p4) {
    if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::min(p1.x, p2.x) > std::max(p3.x, p4.x) ||
        std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::min(p1.y, p2.y) > std::max(p3.y, p4.y))
        return false;
    if (IsCounterClockwise(p1, p3, p4) == IsCounterClockwise(p2, p3, p4) ||
        IsCounterClockwise(p1, p2, p3) == IsCounterClockwise(p1, p2, p4))
        return false;
    return IntersectGeoSegments(FromRad(p1), FromRad(p2), FromRad(p3), FromRad(p4), nullptr) == kSegmentsCross;
}

bool GeoSegmentsCross(const ChartPoint& a1, const ChartPoint& a2, const ChartPoint& b1, const ChartPoint& b2) {
    PointD p[4] = {ToRad(a1), ToRad(a2), ToRad(b1), ToRad(b2)};
    ShiftLongitudes(p, 4);
    return GeoSegmentsCrossRad(p[0], p[1], p[2], p[3]);
}

bool GeoSegmentCrossesBox(const ChartPoint& start, const ChartPoint& end, const ChartPoint& corner1,
                          const ChartPoint& corner2) {
    PointD p[4] = {ToRad(start), ToRad(end), ToRad(corner1), ToRad(corner2)};
    ShiftLongitudes(p, 4);
    const double minLon = std::min(p[2].x, p[3].x), maxLon = std::max(p[2].x, p[3].x);
    const double minLat = std::min(p[2].y, p[3].y), maxLat = std::max(p[2].y, p[3].y);
    auto outcode = [&](const PointD& q) {
        int code = 0;
        if (q.x < minLon) code |= 1;
        if (q.x > maxLon) code |= 2;
        if (q.y < minLat) code |= 4;
        if (q.y > maxLat) code |= 8;
        return code;
    };
    if (outcode(p[0]) & outcode(p[1])) return false;
    const PointD ll{minLon, minLat}, lr{maxLon, minLat}, ur{maxLon, maxLat}, ul{minLon, maxLat};
    return GeoSegmentsCrossRad(p[0], p[1], ll, lr) || GeoSegmentsCrossRad(p[0], p[1], lr, ur) ||
           GeoSegmentsCrossRad(p[0], p[1], ur, ul) || GeoSegmentsCrossRad(p[0], p[1], ul, ll);
}

bool GeoCircleCrossesSegment(const ChartPoint& start, const ChartPoint& end, const ChartPoint& centre,
                             const ChartPoint& onCircle) {
    PointD p[4] = {ToRad(start), ToRad(end), ToRad(centre), ToRad(onCircle)};
    ShiftLongitudes(p, 4);
    const ChartPoint a = FromRad(p[0]), b = FromRad(p[1]), c = FromRad(p[2]), r = FromRad(p[3]);
    const double radius = RhumbDistance(c, r);

    const double abx = p[1].x - p[0].x, aby = p[1].y - p[0].y;
    const double len2 = abx * abx + aby * aby;
    if (len2 == 0) return false;
    const double t = Dot(p[2].x - p[0].x, p[2].y - p[0].y, abx, aby) / len2;

    double dist[3];
    if (t < 0) {
        const double dA = RhumbDistance(c, a);
        if (dA > radius) return false;
        const double dB = RhumbDistance(c, b);
        dist[0] = dA, dist[1] = dB, dist[2] = dA;
    } else if (t > 1) {
        const double dB = RhumbDistance(c, b);
        if (dB > radius) return false;
        const double dA = RhumbDistance(c, a);
        dist[0] = dA, dist[1] = dB, dist[2] = dB;
    } else {
        const ChartPoint foot = FromRad(PointD{p[0].x + t * abx, p[0].y + t * aby});
        dist[0] = RhumbDistance(c, a), dist[1] = RhumbDistance(c, b), dist[2] = RhumbDistance(c, foot);
    }
    int inside = 0, outside = 0;
    for (const double d : dist) {
        (d < radius ? inside : outside)++;
        if (inside > 0 && outside > 0) return true;
    }
    return false;
}

int ClipGeoSegmentToBox(const ChartPoint& p1, const ChartPoint& p2, const ChartPoint& corner1, bool keepEnd,
                        ChartPoint* secondCrossing, ChartPoint* firstCrossing, const ChartPoint& corner4,
                        const ChartPoint& corner3, const ChartPoint& corner2) {
    if (!secondCrossing || !firstCrossing || p1 == p2) return 0;
    const ChartPoint corners[4] = {corner1, corner2, corner3, corner4};
    for (int i = 0; i < 4; ++i)
        if (corners[i] == corners[(i + 1) % 4]) return 0;

    const double p1x = nrm2deg(p1.lon), p1y = nrm2deg(p1.lat);
    const double ldx = nrm2deg(p2.lon) - p1x, ldy = nrm2deg(p2.lat) - p1y;
    int found = 0;
    for (int i = 0; i < 4 && found < 2; ++i) {
        const double e0x = nrm2deg(corners[i].lon), e0y = nrm2deg(corners[i].lat);
        const double edx = nrm2deg(corners[(i + 1) % 4].lon) - e0x;
        const double edy = nrm2deg(corners[(i + 1) % 4].lat) - e0y;
        const double den = edy * ldx - edx * ldy;
        if (!(den > 5e-6 || den < -5e-5)) continue;
        const double s = (ldx * (p1y - e0y) - ldy * (p1x - e0x)) / den;
        if (!(s > 0 && s < 1)) continue;
        const double t = (edx * (p1y - e0y) - edy * (p1x - e0x)) / den;
        const ChartPoint q = (!keepEnd || t >= 1) ? ChartPoint{deg2nrm(p1x + t * ldx), deg2nrm(p1y + t * ldy)} : p2;
        *(found == 0 ? firstCrossing : secondCrossing) = q;
        ++found;
    }
    return found;
}

double ProjectPointOnLine(double ax, double ay, double bx, double by, double px, double py, double* footX,
                          double* footY, bool allowBeforeStart, bool allowBeyondEnd) {
    auto setFoot = [&](double x, double y) {
        if (footX) *footX = x;
        if (footY) *footY = y;
    };
    const double l = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    if (l == 0) {
        setFoot(ax, ay);
        return DBL_MAX;
    }
    const double u = Dot(bx - ax, by - ay, px - ax, py - ay) / l;
    if (u < 0 && !allowBeforeStart) {
        setFoot(ax, ay);
        return DBL_MAX;
    }
    if (u > 1 && !allowBeyondEnd) {
        setFoot(bx, by);
        return DBL_MAX;
    }
    const double fx = ax + u * (bx - ax), fy = ay + u * (by - ay);
    setFoot(fx, fy);
    return (fx - px) * (fx - px) + (fy - py) * (fy - py);
}

double ProjectPointOnSegment(double ax, double ay, double bx, double by, double px, double py, double* footX,
                             double* footY) {
    const double l = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    const double u = l == 0 ? -1.0 : Dot(bx - ax, by - ay, px - ax, py - ay) / l;
    double fx = ax + u * (bx - ax), fy = ay + u * (by - ay);
    if (u < 0)
        fx = ax, fy = ay;
    else if (u > 1)
        fx = bx, fy = by;
    if (footX) *footX = fx;
    if (footY) *footY = fy;
    return (fx - px) * (fx - px) + (fy - py) * (fy - py);
}

double ProjectPointOnInfiniteLine(double ax, double ay, double bx, double by, double px, double py, double* footX,
                                  double* footY) {
    const double l = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    double fx = ax, fy = ay;
    if (l != 0) {
        const double u = Dot(bx - ax, by - ay, px - ax, py - ay) / l;
        fx = ax + u * (bx - ax), fy = ay + u * (by - ay);
    }
    if (footX) *footX = fx;
    if (footY) *footY = fy;
    return (fx - px) * (fx - px) + (fy - py) * (fy - py);
}

}  // namespace shell::geometry
