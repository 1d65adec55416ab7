#include "platform/geodesy/geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kUnitsPerDegree = 4294967296.0 / 360.0;  // 2^32 / 360
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Cap for great-circle point lists, so that a tiny step cannot exhaust memory.
constexpr int kMaxOrthodromePieces = 100000;

// Latitude of a chart position in degrees, kept on the globe even for a
// corrupt value beyond the poles.
double latitudeDeg(int32_t lat) { return std::clamp(nrm2deg(lat), -90.0, 90.0); }

double bearingToRad(double azimuthDeg) {
    double b = deg2rad(azimuthDeg);
    if (!std::isfinite(b)) return 0.0;
    b = std::fmod(b, kTwoPi);
    if (b < 0) b += kTwoPi;
    if (b >= kTwoPi) b = 0.0;
    return b;
}

double distanceNm(double metres) { return std::isfinite(metres) ? metres / kMetresPerNauticalMile : 0.0; }

GeoPoint toGeoPoint(double latDeg, double lonDeg) {
    return GeoPoint{deg2nrm(lonDeg), deg2nrm(std::clamp(latDeg, -90.0, 90.0))};
}

// Offset of a longitude from 180 degrees west, as an unsigned circle position.
uint32_t circlePos(int32_t lon) { return static_cast<uint32_t>(lon) ^ 0x80000000u; }

// Longitude span of a rectangle, in units east of its west edge.
uint32_t lonSpan(const GeoRect& r) { return static_cast<uint32_t>(r.east) - static_cast<uint32_t>(r.west); }

bool lonIntervalsOverlap(const GeoRect& a, const GeoRect& b) {
    const uint32_t fromA = static_cast<uint32_t>(b.west) - static_cast<uint32_t>(a.west);
    const uint32_t fromB = static_cast<uint32_t>(a.west) - static_cast<uint32_t>(b.west);
    return fromA <= lonSpan(a) || fromB <= lonSpan(b);
}

bool latIntervalsOverlap(const GeoRect& a, const GeoRect& b) { return a.south <= b.north && b.south <= a.north; }

int32_t wrapLon(int64_t unwrapped) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(unwrapped)));
}

}  // namespace

// ---- Units ----------------------------------------------------------------

int32_t deg2nrm(double deg) {
    if (!std::isfinite(deg)) return 0;
    // Reduce first so that huge inputs cannot overflow the rounding (chart
    // positions are within a turn already, and fmod would give them back).
    const double turns = std::fabs(deg) < 360.0 ? deg : std::fmod(deg, 360.0);
    const double units = std::round(turns * kUnitsPerDegree);
    // Wrap modulo 2^32 (two's complement), keeping +-90 latitude exact.
    return wrapLon(static_cast<int64_t>(units));
}

double nrm2deg(int32_t nrm) { return static_cast<double>(nrm) / kUnitsPerDegree; }

int32_t rad2nrm(double rad) { return deg2nrm(rad2deg(rad)); }

double nrm2rad(int32_t nrm) { return deg2rad(nrm2deg(nrm)); }

double deg2rad(double deg) { return deg * (std::numbers::pi / 180.0); }

double rad2deg(double rad) { return rad * (180.0 / std::numbers::pi); }

// ---- Great circle ---------------------------------------------------------

void InvPosComputation(const GeoPoint& a, const GeoPoint& b, double* distance, double* bearing, int) {
    double s12 = 0, azi1 = 0, azi2 = 0;
    if (a != b)
        GeographicLib::Geodesic::WGS84().Inverse(latitudeDeg(a.lat), nrm2deg(a.lon), latitudeDeg(b.lat), nrm2deg(b.lon),
                                                 s12, azi1, azi2);
    if (distance) *distance = distanceNm(s12);
    if (bearing) *bearing = bearingToRad(azi1);
}

void InvPosComputation_f(const GeoPoint& a, const GeoPoint& b, float* distance, float* bearing, int) {
    double d = 0, brg = 0;
    InvPosComputation(a, b, &d, &brg);
    if (distance) *distance = static_cast<float>(d);
    if (bearing) *bearing = static_cast<float>(brg);
}

void DirPosComputation(const GeoPoint& start, GeoPoint* out, double bearing, double distance, int) {
    if (!out) return;
    if (!std::isfinite(bearing) || !std::isfinite(distance)) {
        *out = start;
        return;
    }
    double lat2 = 0, lon2 = 0;
    GeographicLib::Geodesic::WGS84().Direct(latitudeDeg(start.lat), nrm2deg(start.lon), rad2deg(bearing),
                                            distance * kMetresPerNauticalMile, lat2, lon2);
    *out = (std::isfinite(lat2) && std::isfinite(lon2)) ? toGeoPoint(lat2, lon2) : start;
}

void DirPosComputation_f(const GeoPoint& start, GeoPoint* out, float bearing, float distance, int) {
    DirPosComputation(start, out, bearing, distance);
}

void getOrtodromia_GeoPoint_GeoPoint(const GeoPoint& a, const GeoPoint& b, double step, int, TGeoPolygone* out) {
    if (!out) return;
    out->points.clear();
    out->points.push_back(a);
    if (a != b) {
        const auto& geod = GeographicLib::Geodesic::WGS84();
        const GeographicLib::GeodesicLine line =
            geod.InverseLine(latitudeDeg(a.lat), nrm2deg(a.lon), latitudeDeg(b.lat), nrm2deg(b.lon));
        const double total = line.Distance();
        int pieces = 1;
        if (std::isfinite(step) && step > 0 && std::isfinite(total)) {
            const double n = std::ceil(total / (step * kMetresPerNauticalMile));
            pieces = static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMaxOrthodromePieces)));
        }
        out->points.reserve(static_cast<size_t>(pieces) + 1);
        for (int i = 1; i < pieces; ++i) {
            double lat = 0, lon = 0;
            line.Position(total * i / pieces, lat, lon);
            out->points.push_back(toGeoPoint(lat, lon));
        }
    }
    out->points.push_back(b);
}

// ---- Rhumb line -----------------------------------------------------------

void RL_InvPosComputation(const GeoPoint& a, const GeoPoint& b, double* distance, double* bearing) {
    double s12 = 0, azi12 = 0;
    if (a != b)
        GeographicLib::Rhumb::WGS84().Inverse(latitudeDeg(a.lat), nrm2deg(a.lon), latitudeDeg(b.lat), nrm2deg(b.lon),
                                              s12, azi12);
    if (distance) *distance = distanceNm(s12);
    if (bearing) *bearing = bearingToRad(azi12);
}

void RL_DirPosComputation(const GeoPoint& start, GeoPoint* out, double bearing, double distance) {
    if (!out) return;
    if (!std::isfinite(bearing) || !std::isfinite(distance)) {
        *out = start;
        return;
    }
    const auto& rhumb = GeographicLib::Rhumb::WGS84();
    const double lat1 = latitudeDeg(start.lat);
    const double lon1 = nrm2deg(start.lon);
    const double azi = rad2deg(bearing);
    double lat2 = 0, lon2 = 0;
    rhumb.Direct(lat1, lon1, azi, distance * kMetresPerNauticalMile, lat2, lon2);
    if (!std::isfinite(lat2) || !std::isfinite(lon2)) {
        // Past a pole: stop at the pole the line was heading for.
        const double c = std::cos(bearing) * (distance < 0 ? -1.0 : 1.0);
        *out = GeoPoint{start.lon, c >= 0 ? deg2nrm(90.0) : deg2nrm(-90.0)};
        return;
    }
    *out = toGeoPoint(lat2, lon2);
}

// ---- Polygons, rectangles and covers --------------------------------------

void TGeoPolygone__add_GeoPoint(TGeoPolygone* polygon, const GeoPoint& point) {
    if (polygon) polygon->points.push_back(point);
}

void TGeoPolygone__clear(TGeoPolygone* polygon) {
    if (polygon) polygon->points.clear();
}

bool TGeoPolygone__calcCover_GeoRect(const TGeoPolygone& polygon, GeoRect* out) {
    if (polygon.points.empty() || !out) return false;
    // Follow the chain with each step taken the shorter way round.
    int64_t lon = polygon.points.front().lon;
    int64_t minLon = lon, maxLon = lon;
    int32_t south = polygon.points.front().lat, north = south;
    for (size_t i = 1; i < polygon.points.size(); ++i) {
        const GeoPoint& p = polygon.points[i];
        lon += lonDelta(polygon.points[i - 1].lon, p.lon);
        minLon = std::min(minLon, lon);
        maxLon = std::max(maxLon, lon);
        south = std::min(south, p.lat);
        north = std::max(north, p.lat);
    }
    if (maxLon - minLon >= INT64_C(0xFFFFFFFF)) {
        *out = GeoRect{kWholeWorldGeoRect.west, south, kWholeWorldGeoRect.east, north};
    } else {
        *out = GeoRect{wrapLon(minLon), south, wrapLon(maxLon), north};
    }
    return true;
}

bool TGeoPolygone__calcCover_GeoCover(const TGeoPolygone& polygon, GeoCover* out) {
    if (!out) return false;
    out->rects.clear();
    GeoRect bounds;
    if (!TGeoPolygone__calcCover_GeoRect(polygon, &bounds)) return false;
    out->rects.push_back(bounds);
    return true;
}

void GeoCover__clear(GeoCover* cover) {
    if (cover) cover->rects.clear();
}

void GeoCover__asn_GeoRect(GeoCover* cover, const GeoRect& rect) {
    if (!cover) return;
    cover->rects.assign(1, rect);
}

int GeoCover__calc_GeoRect(const GeoCover& cover, GeoRect* out) {
    if (cover.rects.empty()) return kGeoCoverEmpty;
    int32_t south = cover.rects.front().south, north = cover.rects.front().north;
    // Longitude intervals as inclusive [first, last] positions east of 180 W,
    // a rectangle across 180 degrees split in two.
    constexpr uint64_t kCircle = UINT64_C(1) << 32;
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    spans.reserve(cover.rects.size() * 2);
    for (const GeoRect& r : cover.rects) {
        south = std::min(south, r.south);
        north = std::max(north, r.north);
        const uint64_t first = circlePos(r.west);
        const uint64_t last = first + lonSpan(r);
        if (last < kCircle) {
            spans.emplace_back(first, last);
        } else {
            spans.emplace_back(first, kCircle - 1);
            spans.emplace_back(0, last - kCircle);
        }
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<uint64_t, uint64_t>> merged;
    for (const auto& s : spans) {
        if (!merged.empty() && s.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    // The bounds are the complement of the largest uncovered gap.
    uint64_t bestGap = 0, west = 0, east = kCircle - 1;
    for (size_t i = 0; i < merged.size(); ++i) {
        const uint64_t end = merged[i].second;
        const uint64_t next = (i + 1 < merged.size()) ? merged[i + 1].first : merged.front().first + kCircle;
        const uint64_t gap = next - end - 1;
        if (gap > bestGap) {
            bestGap = gap;
            west = next % kCircle;
            east = end;
        }
    }
    GeoRect bounds{kWholeWorldGeoRect.west, south, kWholeWorldGeoRect.east, north};
    if (bestGap > 0) {
        bounds.west = static_cast<int32_t>(static_cast<uint32_t>(west) ^ 0x80000000u);
        bounds.east = static_cast<int32_t>(static_cast<uint32_t>(east) ^ 0x80000000u);
    }
    if (out) *out = bounds;
    int flags = 0;
    if (cover.rects.size() == 1) flags |= kGeoCoverSingleRect;
    if (bounds.west > bounds.east) flags |= kGeoCoverAntimeridian;
    return flags;
}

bool cross__GeoPoint_GeoRect(const GeoPoint& point, const GeoRect& rect) {
    if (point.lat < rect.south || point.lat > rect.north) return false;
    return static_cast<uint32_t>(point.lon) - static_cast<uint32_t>(rect.west) <= lonSpan(rect);
}

bool cross__GeoRect_GeoRect(const GeoRect& a, const GeoRect& b) {
    return latIntervalsOverlap(a, b) && lonIntervalsOverlap(a, b);
}

bool cross__GeoCover_GeoRect(const GeoCover& cover, const GeoRect& rect) {
    return std::any_of(cover.rects.begin(), cover.rects.end(),
                       [&](const GeoRect& r) { return cross__GeoRect_GeoRect(r, rect); });
}

bool cross__GeoCover_GeoCover(const GeoCover& a, const GeoCover& b) {
    return std::any_of(a.rects.begin(), a.rects.end(), [&](const GeoRect& r) { return cross__GeoCover_GeoRect(b, r); });
}

bool include__GeoRect_GeoRect(const GeoRect& outer, const GeoRect& inner) {
    if (inner.south < outer.south || inner.north > outer.north) return false;
    const uint64_t offset = static_cast<uint32_t>(inner.west) - static_cast<uint32_t>(outer.west);
    return offset + lonSpan(inner) <= lonSpan(outer);
}
