#include "platform/chartkernel/danger_surroundings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/chartkernel/plane_shapes.h"

namespace chartkernel {
namespace {

// A danger's neighbourhood as the drawing's Mercator units see it, to first
// order: longitude in chart units east of the danger, latitude in chart
// units north of it stretched by the slope of the isometric latitude there
// (WGS-84). Over a danger and the edges around it the difference from the
// drawing's own units is far under a millimetre, and it costs no sine per
// vertex.
class LocalPlane {
public:
    explicit LocalPlane(const GeoPoint& origin) : origin_(origin) {
        constexpr double kF = 1.0 / 298.257223563;
        constexpr double kE2 = kF * (2.0 - kF);
        const double phi = nrm2rad(origin.lat);
        const double s = std::sin(phi);
        slope_ = (1 - kE2) / (std::cos(phi) * (1 - kE2 * s * s));
    }
    NPoint operator()(const GeoPoint& p) const {
        return {static_cast<double>(lonDelta(origin_.lon, p.lon)),
                static_cast<double>(static_cast<int64_t>(p.lat) - origin_.lat) * slope_};
    }
    // The latitude (chart units) a height of the plane lies at, to the
    // nearest unit; false for one no latitude has.
    bool LatitudeAt(double y, int64_t* lat) const {
        const double units = y / slope_;
        if (!std::isfinite(units) || std::fabs(units) > 4e9) return false;
        *lat = origin_.lat + std::llround(units);
        return true;
    }

private:
    GeoPoint origin_;
    double slope_ = 1.0;
};

// A feature's points and part sizes as the drawing takes them: sizes past
// the points cut to what there is, one part of all points where none is given.
void ShapeOf(const Feature& f, const LocalPlane& plane, std::vector<NPoint>& points, std::vector<uint32_t>& parts,
             NBox& box) {
    points.clear();
    parts.clear();
    box = NBox{};
    for (const GeoPoint& p : f.points) {
        points.push_back(plane(p));
        box.add(points.back());
    }
    if (f.partSizes.empty()) {
        if (!f.points.empty()) parts.push_back(static_cast<uint32_t>(f.points.size()));
        return;
    }
    uint32_t left = static_cast<uint32_t>(f.points.size());
    for (uint32_t n : f.partSizes) {
        const uint32_t take = std::min(n, left);
        if (take) parts.push_back(take);
        left -= take;
    }
}

// Whether two features' bounds meet (a feature with no bounds set may meet anything).
bool BoundsMeet(const GeoRect& a, const GeoRect& b) {
    auto unset = [](const GeoRect& r) { return r.west == 0 && r.east == 0 && r.south == 0 && r.north == 0; };
    if (unset(a) || unset(b)) return true;
    if (a.north < b.south || b.north < a.south) return false;
    auto within = [](const GeoRect& r, int32_t lon) {
        return static_cast<uint32_t>(lonDelta(r.west, lon)) <= static_cast<uint32_t>(lonDelta(r.west, r.east));
    };
    return within(a, b.west) || within(b, a.west);
}

struct DepthArea {
    uint32_t feature;
    double drval1;
};

// Whether an area's rings hold `anchor` of the plane: the crossing test of
// RingsHold on the area's points as ShapeOf gives them, but an edge wholly
// above or below the anchor's latitude, by a margin far over what the
// plane's rounding moves a point, is passed over on its latitudes alone in
// chart units: in the plane it lies wholly above or below the anchor too,
// and would not have turned the answer. Only the few edges about the
// anchor's height are taken to the plane.
bool AreaHolds(const Feature& area, const LocalPlane& plane, const NPoint& anchor) {
    constexpr int64_t kMargin = 4;
    int64_t lat = 0;
    if (!plane.LatitudeAt(anchor.y, &lat)) return false;
    const int64_t lo = lat - kMargin, hi = lat + kMargin;
    const GeoPoint* points = area.points.data();
    bool inside = false;
    auto part = [&](uint32_t at, uint32_t n) {
        const GeoPoint* q = points + at;
        for (uint32_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
            const int64_t la = q[i].lat, lb = q[j].lat;
            if ((la < lo && lb < lo) || (la > hi && lb > hi)) continue;
            const NPoint a = plane(q[i]), b = plane(q[j]);
            const NPoint& p = anchor;
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
        }
    };
    const uint32_t total = static_cast<uint32_t>(area.points.size());
    if (area.partSizes.empty()) {
        part(0, total);
        return inside;
    }
    // Part sizes past the points are cut to what there is (ShapeOf).
    uint32_t at = 0, left = total;
    for (uint32_t n : area.partSizes) {
        const uint32_t take = std::min(n, left);
        part(at, take);
        at += take;
        left -= take;
    }
    return inside;
}

}  // namespace

void NoteDepthsAroundDangers(CellData& cell) {
    std::vector<DepthArea> areas;
    std::vector<uint32_t> dangers;
    for (uint32_t i = 0; i < cell.features.size(); ++i) {
        const Feature& f = cell.features[i];
        double v;
        if ((f.classCode == objclass::DEPARE || f.classCode == objclass::DRGARE) && f.kind == GeometryKind::Area &&
            !f.points.empty() && f.Number(attr::DRVAL1, &v))
            areas.push_back({i, v});
        if (MarkFollowsWaterAround(f.classCode)) dangers.push_back(i);
    }
    if (dangers.empty()) return;
    // Shallowest first, as the drawing asks them: the first that holds the anchor answers.
    std::stable_sort(areas.begin(), areas.end(),
                     [](const DepthArea& a, const DepthArea& b) { return a.drval1 < b.drval1; });
    std::vector<NPoint> points;
    std::vector<uint32_t> parts;
    for (uint32_t d : dangers) {
        Feature& f = cell.features[d];
        double around = std::numeric_limits<double>::quiet_NaN();
        if (!f.points.empty()) {
            const LocalPlane plane(f.points.front());
            NBox box;
            ShapeOf(f, plane, points, parts, box);
            const NPoint anchor = AnchorOfShape(f.kind, points.data(), parts.data(),
                                                static_cast<uint32_t>(parts.size()), box);
            // The anchor lies within the danger's bounds: an area that holds it meets them.
            for (const DepthArea& a : areas) {
                const Feature& area = cell.features[a.feature];
                if (!BoundsMeet(area.bounds, f.bounds) || !AreaHolds(area, plane, anchor)) continue;
                around = a.drval1;
                break;
            }
        }
        FeatureAttribute carried;
        carried.code = kDepthAroundAttribute;
        carried.value.kind = AttributeValue::Kind::Real;
        carried.value.real = around;
        if (!f.attributes.empty() && f.attributes.back().code == kDepthAroundAttribute) {
            f.attributes.back() = std::move(carried);
            continue;
        }
        // In room of its exact size: the form is kept.
        f.attributes.reserve(f.attributes.size() + 1);
        f.attributes.push_back(std::move(carried));
    }
}

std::optional<std::optional<double>> CarriedDepthAround(const Feature& f) {
    if (f.attributes.empty() || f.attributes.back().code != kDepthAroundAttribute) return std::nullopt;
    const double v = f.attributes.back().value.real;
    return std::isnan(v) ? std::optional<double>() : std::optional<double>(v);
}

}  // namespace chartkernel
