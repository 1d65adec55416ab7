#include "platform/chartkernel/geometry_tests.h"

#include <algorithm>
#include <cmath>

namespace chartkernel {

namespace {

int Orientation(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c) {
    int64_t v =
        (int64_t(b.lon) - a.lon) * (int64_t(c.lat) - a.lat) - (int64_t(b.lat) - a.lat) * (int64_t(c.lon) - a.lon);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool OnSegment(const GeoPoint& a, const GeoPoint& b, const GeoPoint& p) {
    return std::min(a.lon, b.lon) <= p.lon && p.lon <= std::max(a.lon, b.lon) && std::min(a.lat, b.lat) <= p.lat &&
           p.lat <= std::max(a.lat, b.lat);
}

GeoRect RingBounds(const std::vector<GeoPoint>& ring) {
    GeoRect r{ring[0].lon, ring[0].lat, ring[0].lon, ring[0].lat};
    for (const GeoPoint& p : ring) {
        r.west = std::min(r.west, p.lon);
        r.east = std::max(r.east, p.lon);
        r.south = std::min(r.south, p.lat);
        r.north = std::max(r.north, p.lat);
    }
    return r;
}

// Calls fn(a, b) for every edge of the rings (closing each ring).
template <class Fn>
bool AnyEdge(const std::vector<GeoPoint>& points, const std::vector<uint32_t>& sizes, bool closed, Fn fn) {
    size_t at = 0;
    auto ring = [&](size_t start, size_t n) {
        for (size_t i = 0; i + 1 < n; ++i)
            if (fn(points[start + i], points[start + i + 1])) return true;
        if (closed && n > 2 && !(points[start] == points[start + n - 1]))
            if (fn(points[start + n - 1], points[start])) return true;
        return false;
    };
    if (sizes.empty()) return ring(0, points.size());
    for (uint32_t n : sizes) {
        if (at + n > points.size()) return false;
        if (ring(at, n)) return true;
        at += n;
    }
    return false;
}

double SegmentDistance(const GeoPoint& p, const GeoPoint& a, const GeoPoint& b) {
    double px = p.lon, py = p.lat, ax = a.lon, ay = a.lat, bx = b.lon, by = b.lat;
    double dx = bx - ax, dy = by - ay;
    double len = dx * dx + dy * dy;
    double t = len > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len, 0.0, 1.0) : 0.0;
    double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

}  // namespace

bool RectsMeet(const GeoRect& a, const GeoRect& b) {
    return a.west <= b.east && b.west <= a.east && a.south <= b.north && b.south <= a.north;
}

bool SegmentsMeet(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d) {
    int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d), o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && OnSegment(a, b, c)) return true;
    if (o2 == 0 && OnSegment(a, b, d)) return true;
    if (o3 == 0 && OnSegment(c, d, a)) return true;
    if (o4 == 0 && OnSegment(c, d, b)) return true;
    return false;
}

bool PointInRings(const GeoPoint& p, const std::vector<GeoPoint>& points, const std::vector<uint32_t>& sizes) {
    bool inside = false;
    bool border = AnyEdge(points, sizes, true, [&](const GeoPoint& a, const GeoPoint& b) {
        if (Orientation(a, b, p) == 0 && OnSegment(a, b, p)) return true;
        if ((a.lat > p.lat) != (b.lat > p.lat)) {
            // x of the edge at p.lat, compared exactly: sign of cross product.
            int64_t cross = (int64_t(b.lon) - a.lon) * (int64_t(p.lat) - a.lat) -
                            (int64_t(p.lon) - a.lon) * (int64_t(b.lat) - a.lat);
            if ((cross > 0) == (b.lat > a.lat)) inside = !inside;
        }
        return false;
    });
    return border || inside;
}

bool FeatureMeetsPolygon(const Feature& f, const std::vector<GeoPoint>& ring) {
    if (ring.size() < 3) return false;
    GeoRect rb = RingBounds(ring);
    if (f.kind != GeometryKind::None && !RectsMeet(rb, f.bounds)) return false;
    const std::vector<uint32_t> none;
    switch (f.kind) {
        case GeometryKind::Point: return !f.points.empty() && PointInRings(f.points[0], ring, none);
        case GeometryKind::Sounding: return !SoundingsInPolygon(f, ring).empty();
        case GeometryKind::Line:
        case GeometryKind::Area: {
            bool closed = f.kind == GeometryKind::Area;
            for (const GeoPoint& p : f.points)
                if (PointInRings(p, ring, none)) return true;
            bool crosses = AnyEdge(f.points, f.partSizes, closed, [&](const GeoPoint& a, const GeoPoint& b) {
                return AnyEdge(ring, none, true,
                               [&](const GeoPoint& c, const GeoPoint& d) { return SegmentsMeet(a, b, c, d); });
            });
            if (crosses) return true;
            // The polygon may lie wholly inside the area.
            return closed && PointInRings(ring[0], f.points, f.partSizes);
        }
        default: return false;
    }
}

std::vector<uint32_t> SoundingsInPolygon(const Feature& f, const std::vector<GeoPoint>& ring) {
    std::vector<uint32_t> out;
    const std::vector<uint32_t> none;
    for (size_t i = 0; i < f.soundings.size(); ++i)
        if (PointInRings(f.soundings[i].position, ring, none)) out.push_back(static_cast<uint32_t>(i));
    return out;
}

bool FeatureNearPoint(const Feature& f, const GeoPoint& p, int32_t radius) {
    radius = std::max(radius, 0);
    if (f.kind == GeometryKind::None) return false;
    if (int64_t(f.bounds.west) - radius > p.lon || int64_t(f.bounds.east) + radius < p.lon ||
        int64_t(f.bounds.south) - radius > p.lat || int64_t(f.bounds.north) + radius < p.lat)
        return false;
    auto nearPoint = [&](const GeoPoint& q) {
        return std::llabs(int64_t(q.lon) - p.lon) <= radius && std::llabs(int64_t(q.lat) - p.lat) <= radius;
    };
    switch (f.kind) {
        case GeometryKind::Point: return !f.points.empty() && nearPoint(f.points[0]);
        case GeometryKind::Sounding:
            for (const SoundingPoint& s : f.soundings)
                if (nearPoint(s.position)) return true;
            return false;
        case GeometryKind::Line:
        case GeometryKind::Area: {
            bool closed = f.kind == GeometryKind::Area;
            if (closed && PointInRings(p, f.points, f.partSizes)) return true;
            return AnyEdge(f.points, f.partSizes, closed,
                           [&](const GeoPoint& a, const GeoPoint& b) { return SegmentDistance(p, a, b) <= radius; });
        }
        default: return false;
    }
}

bool CellHiddenBy(const DataSetInfo& cell, const DataSetInfo& later) {
    return cell.compilationScale == 0 || later.compilationScale < cell.compilationScale;
}

bool DrawnBefore(const DataSetInfo& a, const DataSetInfo& b) {
    if (a.usageBand != b.usageBand) return a.usageBand < b.usageBand;
    return a.compilationScale > b.compilationScale;
}

bool CellCoveredAt(const std::vector<CellDataPtr>& cells, size_t index, const GeoPoint& at) {
    if (index >= cells.size() || !cells[index]) return false;
    const std::vector<uint32_t> oneRing;
    for (size_t j = index + 1; j < cells.size(); ++j) {
        const CellDataPtr& later = cells[j];
        if (!later || !CellHiddenBy(cells[index]->info, later->info)) continue;
        for (const auto& ring : later->coverage)
            if (ring.size() >= 3 && PointInRings(at, ring, oneRing)) return true;
    }
    return false;
}

bool CellCoveredOver(const std::vector<CellDataPtr>& cells, size_t index, const std::vector<GeoPoint>& ring) {
    if (index >= cells.size() || !cells[index] || ring.empty()) return false;
    const std::vector<uint32_t> oneRing;
    auto holds = [&](const std::vector<GeoPoint>& cover) {
        if (cover.size() < 3) return false;
        for (const GeoPoint& p : ring)
            if (!PointInRings(p, cover, oneRing)) return false;
        // All corners inside and no crossing edge: the ring lies wholly inside.
        for (size_t i = 0; i < ring.size(); ++i)
            for (size_t k = 0; k < cover.size(); ++k)
                if (SegmentsMeet(ring[i], ring[(i + 1) % ring.size()], cover[k], cover[(k + 1) % cover.size()]))
                    return false;
        return true;
    };
    for (size_t j = index + 1; j < cells.size(); ++j) {
        const CellDataPtr& later = cells[j];
        if (!later || !CellHiddenBy(cells[index]->info, later->info)) continue;
        for (const auto& cover : later->coverage)
            if (holds(cover)) return true;
    }
    return false;
}

}  // namespace chartkernel
