#include "platform/chartkernel/geometry_tests.h"

#include <algorithm>
#include <cmath>

namespace chartkernel {

namespace {

// Planar arithmetic in a frame centred on a reference longitude: a longitude
// becomes its signed distance east of the reference, the shorter way round,
// so that geometry within half the world of it is continuous across 180
// degrees. Every test takes its reference from its own query geometry.
struct Frame {
    int32_t ref;
    int64_t X(const GeoPoint& p) const { return lonDelta(ref, p.lon); }
};

int Orientation(const Frame& fr, const GeoPoint& a, const GeoPoint& b, const GeoPoint& c) {
    const int64_t ax = fr.X(a), bx = fr.X(b), cx = fr.X(c);
    int64_t v = (bx - ax) * (int64_t(c.lat) - a.lat) - (int64_t(b.lat) - a.lat) * (cx - ax);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool OnSegment(const Frame& fr, const GeoPoint& a, const GeoPoint& b, const GeoPoint& p) {
    const int64_t ax = fr.X(a), bx = fr.X(b), px = fr.X(p);
    return std::min(ax, bx) <= px && px <= std::max(ax, bx) && std::min(a.lat, b.lat) <= p.lat &&
           p.lat <= std::max(a.lat, b.lat);
}

bool SegmentsMeetIn(const Frame& fr, const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d) {
    int o1 = Orientation(fr, a, b, c), o2 = Orientation(fr, a, b, d), o3 = Orientation(fr, c, d, a),
        o4 = Orientation(fr, c, d, b);
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && OnSegment(fr, a, b, c)) return true;
    if (o2 == 0 && OnSegment(fr, a, b, d)) return true;
    if (o3 == 0 && OnSegment(fr, c, d, a)) return true;
    if (o4 == 0 && OnSegment(fr, c, d, b)) return true;
    return false;
}

// The ring's bounds in the frame, back in chart units (west may lie east of
// east when the ring crosses 180 degrees).
GeoRect RingBounds(const Frame& fr, const std::vector<GeoPoint>& ring) {
    int64_t west = fr.X(ring[0]), east = west;
    GeoRect r{0, ring[0].lat, 0, ring[0].lat};
    for (const GeoPoint& p : ring) {
        west = std::min(west, fr.X(p));
        east = std::max(east, fr.X(p));
        r.south = std::min(r.south, p.lat);
        r.north = std::max(r.north, p.lat);
    }
    r.west = static_cast<int32_t>(static_cast<uint32_t>(fr.ref) + static_cast<uint32_t>(west));
    r.east = static_cast<int32_t>(static_cast<uint32_t>(fr.ref) + static_cast<uint32_t>(east));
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

bool PointInRingsIn(const Frame& fr, const GeoPoint& p, const std::vector<GeoPoint>& points,
                    const std::vector<uint32_t>& sizes) {
    bool inside = false;
    const int64_t px = fr.X(p);
    bool border = AnyEdge(points, sizes, true, [&](const GeoPoint& a, const GeoPoint& b) {
        if (Orientation(fr, a, b, p) == 0 && OnSegment(fr, a, b, p)) return true;
        if ((a.lat > p.lat) != (b.lat > p.lat)) {
            // x of the edge at p.lat, compared exactly: sign of cross product.
            const int64_t ax = fr.X(a), bx = fr.X(b);
            int64_t cross = (bx - ax) * (int64_t(p.lat) - a.lat) - (px - ax) * (int64_t(b.lat) - a.lat);
            if ((cross > 0) == (b.lat > a.lat)) inside = !inside;
        }
        return false;
    });
    return border || inside;
}

double SegmentDistance(const Frame& fr, const GeoPoint& p, const GeoPoint& a, const GeoPoint& b) {
    double px = double(fr.X(p)), py = p.lat, ax = double(fr.X(a)), ay = a.lat, bx = double(fr.X(b)), by = b.lat;
    double dx = bx - ax, dy = by - ay;
    double len = dx * dx + dy * dy;
    double t = len > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len, 0.0, 1.0) : 0.0;
    double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

bool MeetsPolygonIn(const Frame& fr, const Feature& f, const std::vector<GeoPoint>& ring) {
    const std::vector<uint32_t> none;
    switch (f.kind) {
        case GeometryKind::Point: return !f.points.empty() && PointInRingsIn(fr, f.points[0], ring, none);
        case GeometryKind::Sounding:
            for (const SoundingPoint& s : f.soundings)
                if (PointInRingsIn(fr, s.position, ring, none)) return true;
            return false;
        case GeometryKind::Line:
        case GeometryKind::Area: {
            bool closed = f.kind == GeometryKind::Area;
            for (const GeoPoint& p : f.points)
                if (PointInRingsIn(fr, p, ring, none)) return true;
            bool crosses = AnyEdge(f.points, f.partSizes, closed, [&](const GeoPoint& a, const GeoPoint& b) {
                return AnyEdge(ring, none, true,
                               [&](const GeoPoint& c, const GeoPoint& d) { return SegmentsMeetIn(fr, a, b, c, d); });
            });
            if (crosses) return true;
            // The polygon may lie wholly inside the area.
            return closed && PointInRingsIn(fr, ring[0], f.points, f.partSizes);
        }
        default: return false;
    }
}

// The rectangle grown by r on every side (longitudes wrap, latitudes stop at
// the poles); the whole longitude circle when it would go round.
GeoRect Grown(const GeoRect& rect, int32_t r) {
    const uint64_t span = static_cast<uint32_t>(rect.east) - static_cast<uint32_t>(rect.west);
    GeoRect out{INT32_MIN, static_cast<int32_t>(std::max<int64_t>(INT32_MIN, int64_t(rect.south) - r)), INT32_MAX,
                static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t(rect.north) + r))};
    if (span + 2 * uint64_t(r) < UINT64_C(0xFFFFFFFF)) {
        out.west = static_cast<int32_t>(static_cast<uint32_t>(rect.west) - static_cast<uint32_t>(r));
        out.east = static_cast<int32_t>(static_cast<uint32_t>(rect.east) + static_cast<uint32_t>(r));
    }
    return out;
}

}  // namespace

bool RectsMeet(const GeoRect& a, const GeoRect& b) { return cross__GeoRect_GeoRect(a, b); }

bool SegmentsMeet(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d) {
    // Segments apart (the shorter way round) do not meet, however far apart.
    auto bounds = [](const GeoPoint& p, const GeoPoint& q) {
        const int32_t step = lonDelta(p.lon, q.lon);
        const int32_t w = step < 0 ? q.lon : p.lon;
        return GeoRect{w, std::min(p.lat, q.lat),
                       static_cast<int32_t>(static_cast<uint32_t>(w) + std::abs(int64_t(step))),
                       std::max(p.lat, q.lat)};
    };
    if (!RectsMeet(bounds(a, b), bounds(c, d))) return false;
    return SegmentsMeetIn(Frame{a.lon}, a, b, c, d);
}

bool PointInRings(const GeoPoint& p, const std::vector<GeoPoint>& points, const std::vector<uint32_t>& sizes) {
    // In the rings' own frame, so that a point half the world away lies outside.
    return PointInRingsIn(Frame{points.empty() ? p.lon : points[0].lon}, p, points, sizes);
}

bool FeatureMeetsPolygon(const Feature& f, const std::vector<GeoPoint>& ring) {
    if (ring.size() < 3) return false;
    const Frame fr{ring[0].lon};
    if (f.kind != GeometryKind::None && !RectsMeet(RingBounds(fr, ring), f.bounds)) return false;
    return MeetsPolygonIn(fr, f, ring);
}

bool FeatureMeetsRect(const Feature& f, const GeoRect& rect) {
    if (f.kind == GeometryKind::None || rect.south > rect.north || !RectsMeet(rect, f.bounds)) return false;
    if (f.kind == GeometryKind::Point) return !f.points.empty() && cross__GeoPoint_GeoRect(f.points[0], rect);
    if (f.kind == GeometryKind::Sounding) {
        for (const SoundingPoint& s : f.soundings)
            if (cross__GeoPoint_GeoRect(s.position, rect)) return true;
        return false;
    }
    // Lines and areas against the rectangle in pieces of at most a quarter
    // of the world, each small enough for the planar frame.
    constexpr uint64_t kPiece = UINT64_C(1) << 30;
    const uint64_t span = static_cast<uint32_t>(rect.east) - static_cast<uint32_t>(rect.west);
    for (uint64_t from = 0; from <= span; from += kPiece) {
        const uint64_t to = std::min(span, from + kPiece);
        const auto west = static_cast<int32_t>(static_cast<uint32_t>(rect.west) + static_cast<uint32_t>(from));
        const auto east = static_cast<int32_t>(static_cast<uint32_t>(rect.west) + static_cast<uint32_t>(to));
        const std::vector<GeoPoint> ring{
            {west, rect.south}, {east, rect.south}, {east, rect.north}, {west, rect.north}};
        if (MeetsPolygonIn(Frame{west}, f, ring)) return true;
    }
    return false;
}

std::vector<uint32_t> SoundingsInPolygon(const Feature& f, const std::vector<GeoPoint>& ring) {
    std::vector<uint32_t> out;
    if (ring.empty()) return out;
    const Frame fr{ring[0].lon};
    const std::vector<uint32_t> none;
    for (size_t i = 0; i < f.soundings.size(); ++i)
        if (PointInRingsIn(fr, f.soundings[i].position, ring, none)) out.push_back(static_cast<uint32_t>(i));
    return out;
}

bool FeatureNearPoint(const Feature& f, const GeoPoint& p, int32_t radius) {
    radius = std::max(radius, 0);
    if (f.kind == GeometryKind::None || !cross__GeoPoint_GeoRect(p, Grown(f.bounds, radius))) return false;
    const Frame fr{p.lon};
    auto nearPoint = [&](const GeoPoint& q) {
        return std::llabs(fr.X(q)) <= radius && std::llabs(int64_t(q.lat) - p.lat) <= radius;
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
            if (closed && PointInRingsIn(fr, p, f.points, f.partSizes)) return true;
            return AnyEdge(f.points, f.partSizes, closed, [&](const GeoPoint& a, const GeoPoint& b) {
                return SegmentDistance(fr, p, a, b) <= radius;
            });
        }
        default: return false;
    }
}

GeoRect PointsBounds(const std::vector<GeoPoint>& points) {
    if (points.empty()) return GeoRect{};
    return RingBounds(Frame{points[0].lon}, points);
}

GeoRect RectsUnion(const std::vector<GeoRect>& rects) {
    if (rects.empty()) return GeoRect{};
    GeoRect out;
    GeoCover__calc_GeoRect(GeoCover{rects}, &out);
    return out;
}

void ComputeBounds(Feature* f) {
    if (!f->soundings.empty()) {
        std::vector<GeoPoint> at;
        at.reserve(f->soundings.size() + f->points.size());
        for (const SoundingPoint& s : f->soundings) at.push_back(s.position);
        at.insert(at.end(), f->points.begin(), f->points.end());
        f->bounds = PointsBounds(at);
        return;
    }
    f->bounds = PointsBounds(f->points);
}

bool CellHiddenBy(const DataSetInfo& cell, const DataSetInfo& later) {
    return cell.compilationScale == 0 || later.compilationScale < cell.compilationScale;
}

bool CellHiddenByOther(const DataSetInfo& cell, const DataSetInfo& other, bool otherLater) {
    if (otherLater) return CellHiddenBy(cell, other);
    return cell.compilationScale != 0 && other.compilationScale != 0 && other.compilationScale < cell.compilationScale;
}

bool DrawnBefore(const DataSetInfo& a, const DataSetInfo& b) {
    if (a.usageBand != b.usageBand) return a.usageBand < b.usageBand;
    return a.compilationScale > b.compilationScale;
}

bool CellCoveredAt(const std::vector<CellDataPtr>& cells, size_t index, const GeoPoint& at) {
    if (index >= cells.size() || !cells[index]) return false;
    const std::vector<uint32_t> oneRing;
    for (size_t j = 0; j < cells.size(); ++j) {
        const CellDataPtr& other = cells[j];
        if (j == index || !other || !CellHiddenByOther(cells[index]->info, other->info, j > index)) continue;
        for (const auto& ring : other->coverage)
            if (ring.size() >= 3 && PointInRings(at, ring, oneRing)) return true;
    }
    return false;
}

bool CellCoveredOver(const std::vector<CellDataPtr>& cells, size_t index, const std::vector<GeoPoint>& ring) {
    if (index >= cells.size() || !cells[index] || ring.empty()) return false;
    const std::vector<uint32_t> oneRing;
    auto holds = [&](const std::vector<GeoPoint>& cover) {
        if (cover.size() < 3) return false;
        const Frame fr{cover[0].lon};
        for (const GeoPoint& p : ring)
            if (!PointInRingsIn(fr, p, cover, oneRing)) return false;
        // All corners inside and no crossing edge: the ring lies wholly inside.
        for (size_t i = 0; i < ring.size(); ++i)
            for (size_t k = 0; k < cover.size(); ++k)
                if (SegmentsMeetIn(fr, ring[i], ring[(i + 1) % ring.size()], cover[k], cover[(k + 1) % cover.size()]))
                    return false;
        return true;
    };
    for (size_t j = 0; j < cells.size(); ++j) {
        const CellDataPtr& other = cells[j];
        if (j == index || !other || !CellHiddenByOther(cells[index]->info, other->info, j > index)) continue;
        for (const auto& cover : other->coverage)
            if (holds(cover)) return true;
    }
    return false;
}

}  // namespace chartkernel
