#include "chart/manager/danger_geometry.h"

#include <exception>

#include "chart/manager/packed_geometry.h"
#include "chart/manager/polygon_tests.h"
#include "platform/geodesy/geodesy.h"
#include "shell/geometry/segment_geometry.h"

namespace chart::manager {

namespace ck = chartkernel;

namespace {

bool InZone(const shell::ChartPoint& p, const std::vector<shell::ChartPoint>& zone) {
    return IsPointInRing(p, zone.data(), static_cast<int32_t>(zone.size()));
}

void AddSegmentCrossings(const std::vector<shell::ChartPoint>& line, const std::vector<shell::ChartPoint>& zone,
                         std::vector<shell::ChartPoint>* found) {
    for (size_t i = 0; i + 1 < line.size(); ++i)
        for (size_t k = 0; k + 1 < zone.size(); ++k) {
            shell::ChartPoint x;
            if (shell::geometry::IntersectGeoSegments(line[i], line[i + 1], zone[k], zone[k + 1], &x) == shell::geometry::kSegmentsCross)
                found->push_back(x);
        }
}

}  // namespace

shell::ChartPoint MeanChartPosition(const std::vector<shell::ChartPoint>& points) {
    if (points.empty()) return {};
    const int32_t base = points[0].lon;
    int64_t sumLon = 0, sumLat = 0;
    for (const shell::ChartPoint& p : points) {
        sumLon += lonDelta(base, p.lon);
        sumLat += p.lat;
    }
    const int64_t n = static_cast<int64_t>(points.size());
    shell::ChartPoint mean;
    mean.lon = static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(sumLon / n));
    mean.lat = static_cast<int32_t>(sumLat / n);
    return mean;
}

bool PolylineCrossesArea(const std::vector<shell::ChartPoint>& zone, ck::IGeoObject* area) {
    if (!area || zone.size() < 2) return true;
    try {
        std::vector<std::vector<std::vector<shell::ChartPoint>>> faces;
        if (!GetAreaRings(area, &faces)) return true;
        for (const auto& face : faces) {
            int count = 0;
            for (const auto& ring : face) {
                if (ring.empty()) continue;
                for (const shell::ChartPoint& p : zone)
                    if (IsPointInRing(p, ring.data(), static_cast<int32_t>(ring.size()))) ++count;
            }
            if (count == 0) return true;
            for (const auto& ring : face) {
                if (ring.size() < 2) continue;
                for (size_t i = 0; i + 1 < ring.size(); ++i)
                    for (size_t k = 0; k + 1 < zone.size(); ++k)
                        if (shell::geometry::GeoSegmentsCross(ring[i], ring[i + 1], zone[k], zone[k + 1])) return true;
            }
        }
        return false;
    } catch (const std::exception&) { return true; }
}

bool PolylineCrossesArea(const TGeoPolygone& zone, ck::IGeoObject* area) {
    std::vector<shell::ChartPoint> points;
    points.reserve(zone.points.size());
    for (const GeoPoint& p : zone.points) points.push_back(shell::ChartPoint{p.lon, p.lat});
    return PolylineCrossesArea(points, area);
}

bool GeometryNearObject(const std::vector<shell::ChartPoint>& zone, ck::IGeoObject* object, double depthLimit,
                        shell::ChartPoint* out) {
    if (!object || zone.size() < 2 || !out) return false;
    try {
        int32_t type = 0;
        if (ck::FAILED(object->GetGeometryKind(&type))) return false;
        if (type == 1) return GetPointGeometry(object, out);
        std::vector<shell::ChartPoint> found;
        if (type == 2) {
            std::vector<shell::ChartPoint> line;
            if (GetLinePoints(object, &line)) {
                for (const shell::ChartPoint& p : line)
                    if (InZone(p, zone)) found.push_back(p);
                if (found.size() < line.size() && line.size() >= 2) AddSegmentCrossings(line, zone, &found);
            }
        } else if (type == 3) {
            std::vector<std::vector<std::vector<shell::ChartPoint>>> faces;
            if (GetAreaRings(object, &faces)) {
                for (const auto& face : faces) {
                    size_t ringPoints = 0, added = 0;
                    for (const auto& ring : face)
                        for (const shell::ChartPoint& p : ring) {
                            ++ringPoints;
                            if (InZone(p, zone)) {
                                found.push_back(p);
                                ++added;
                            }
                        }
                    if (added < ringPoints) {
                        // Even-odd over the face's rings: a zone position in a hole of the area is not in it.
                        size_t zoneAdded = 0;
                        for (const shell::ChartPoint& z : zone)
                            if (IsPointInFace(z, face)) {
                                found.push_back(z);
                                ++zoneAdded;
                            }
                        if (zoneAdded < zone.size())
                            for (const auto& ring : face) AddSegmentCrossings(ring, zone, &found);
                    }
                    if (!found.empty()) break;
                }
            }
        } else if (type == 6) {
            std::vector<GeoPoint3D> soundings;
            if (Get3DPointsGeometry(object, &soundings))
                for (const GeoPoint3D& s : soundings) {
                    shell::ChartPoint p{s.x, s.y};
                    if (s.depth <= depthLimit && InZone(p, zone)) found.push_back(p);
                }
        }
        if (found.empty()) return false;
        *out = found.size() == 1 ? found[0] : MeanChartPosition(found);
        return true;
    } catch (const std::exception&) { return false; }
}

}  // namespace chart::manager
