#include "manualupdate/feature_reading.h"

#include <set>

namespace manualupdate {

using namespace chartkernel;

MetricsEntry MetricsFromFeature(const Feature& feature) {
    switch (feature.kind) {
        case GeometryKind::Point: {
            MetricsEntry m(kMetricsPoint);
            if (!feature.points.empty()) m.Node()->position = feature.points.front();
            return m;
        }
        case GeometryKind::Line: {
            MetricsEntry m(kMetricsLine);
            std::vector<uint32_t> parts = feature.partSizes;
            if (parts.empty()) parts.push_back(static_cast<uint32_t>(feature.points.size()));
            size_t at = 0;
            for (uint32_t n : parts) {
                if (at + n > feature.points.size()) break;
                std::vector<GeoPoint> pts(feature.points.begin() + at, feature.points.begin() + at + n);
                at += n;
                if (!pts.empty()) m.Edges().emplace_back(kLineEdgeFlags, std::move(pts));
            }
            return m;
        }
        case GeometryKind::Area: {
            MetricsEntry m(kMetricsArea);
            std::vector<uint32_t> parts = feature.partSizes;
            if (parts.empty()) parts.push_back(static_cast<uint32_t>(feature.points.size()));
            size_t at = 0;
            for (size_t i = 0; i < parts.size(); ++i) {
                uint32_t n = parts[i];
                if (at + n > feature.points.size()) break;
                std::vector<GeoPoint> pts(feature.points.begin() + at, feature.points.begin() + at + n);
                at += n;
                bool outer = i == 0 || (i < feature.ringFlags.size() && (feature.ringFlags[i] & 1));
                if (outer || m.Faces().empty()) m.Faces().emplace_back();
                RingEntry ring;
                ring.edges.emplace_back(kAreaEdgeFlags, std::move(pts));
                ring.CalcBounds();
                m.Faces().back().rings.push_back(std::move(ring));
            }
            return m;
        }
        default: return MetricsEntry(kMetricsNone);
    }
}

namespace {

// A ring's points: its edges joined, each edge's first point dropped when it
// repeats the previous edge's last.
std::vector<GeoPoint> RingPoints(const RingEntry& ring) {
    std::vector<GeoPoint> pts;
    for (const EdgeEntry& e : ring.edges) {
        std::vector<GeoPoint> p = e.points;
        if (!e.IsForward()) std::reverse(p.begin(), p.end());
        for (const GeoPoint& g : p)
            if (pts.empty() || !(pts.back() == g)) pts.push_back(g);
    }
    return pts;
}

}  // namespace

bool FeatureGeometryFromMetrics(const MetricsEntry& m, Feature* f, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    std::vector<GeoPoint> points;
    std::vector<uint32_t> parts;
    std::vector<uint8_t> ringFlags;
    GeometryKind kind = GeometryKind::None;
    switch (m.Type()) {
        case kMetricsPoint:
            kind = GeometryKind::Point;
            points.push_back(m.Node()->position);
            parts.push_back(1);
            break;
        case kMetricsLine:
            kind = GeometryKind::Line;
            for (const EdgeEntry& e : m.Edges()) {
                if (e.points.size() < 2) return fail("A line needs at least two points");
                points.insert(points.end(), e.points.begin(), e.points.end());
                parts.push_back(static_cast<uint32_t>(e.points.size()));
            }
            if (parts.empty()) return fail("A line needs at least two points");
            break;
        case kMetricsArea:
            kind = GeometryKind::Area;
            for (const FaceEntry& face : m.Faces()) {
                if (face.rings.empty()) return fail("An area face has no ring");
                for (size_t r = 0; r < face.rings.size(); ++r) {
                    std::vector<GeoPoint> ring = RingPoints(face.rings[r]);
                    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
                    std::set<std::pair<int32_t, int32_t>> distinct;
                    for (const GeoPoint& g : ring) distinct.insert({g.lon, g.lat});
                    if (distinct.size() < 3) return fail("An area ring needs at least three points");
                    ring.push_back(ring.front());  // rings are stored closed
                    points.insert(points.end(), ring.begin(), ring.end());
                    parts.push_back(static_cast<uint32_t>(ring.size()));
                    ringFlags.push_back(r == 0 ? 1 : 0);
                }
            }
            if (parts.empty()) return fail("An area needs at least one ring");
            break;
        default: break;
    }
    f->kind = kind;
    f->points = std::move(points);
    f->partSizes = std::move(parts);
    f->ringFlags = std::move(ringFlags);
    if (!f->points.empty()) {
        TGeoPolygone poly{f->points};
        TGeoPolygone__calcCover_GeoRect(poly, &f->bounds);
    }
    return true;
}

HRESULT ReadFeatureEntry(IGeoObject* object, FeatureEntry* out) {
    if (!out) return E_POINTER;
    out->geometry.SetType(kMetricsNone);
    out->attributes.Clear();
    out->classCode = -1;
    out->id = GUID{};
    if (!object) return E_POINTER;
    object->GetGuid(&out->id);
    int32_t code = -1;
    object->GetClass(&code);
    out->classCode = code;
    HRESULT result = S_OK;
    uint32_t count = 0;
    object->GetAttributeCount(&count);
    for (uint32_t i = 0; i < count; ++i) {
        ComPtr<IGeoAttribute> attribute;
        int32_t attributeCode = 0;
        Variant value;
        if (object->GetAttributeByIndex(i, attribute.Put()) != S_OK || !attribute ||
            attribute->GetCode(&attributeCode) != S_OK || attribute->GetValue(&value) != S_OK) {
            result = S_FALSE;
            continue;
        }
        out->attributes.Set(attributeCode, value);
    }
    if (const Feature* f = object->GetFeature()) out->geometry = MetricsFromFeature(*f);
    return result;
}

}  // namespace manualupdate
