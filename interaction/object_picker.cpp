#include "interaction/object_picker.h"

#include <algorithm>
#include <cmath>

#include "shell/geometry/route_geometry.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace interaction {

using userobjects::ObjectRecord;
using userobjects::PointRecord;

GeoPoint StoreToGeo(int32_t lat, int32_t lon) {
    const shell::ChartPoint c = userobjects::StoreToChart(lat, lon);
    return GeoPoint{c.lon, c.lat};
}

double SegmentDistance(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool ObjectPicker::ToScreen(const GeoPoint& g, ScreenPoint* out) {
    int32_t x = 0, y = 0;
    if (!view_.ToScreen(g, &x, &y)) return false;
    *out = ScreenPoint{x, y};
    return true;
}

static double LegCourse(const GeoPoint& a, const GeoPoint& b) {
    double d = 0, c = 0;
    shell::geometry::RhumbDistBearing(&d, &c, shell::ChartPoint{b.lon, b.lat}, shell::ChartPoint{a.lon, a.lat});
    return c;
}

bool ObjectPicker::HitObject(const ObjectRecord& rec, ScreenPoint at, PickHit* hit) {
    ScreenPoint a, b;
    if (rec.type == userobjects::kSymbol) {
        if (!ToScreen(StoreToGeo(rec.lat1, rec.lon1), &a)) return false;
        if (!WithinPoint(at.x - a.x, at.y - a.y)) return false;
        hit->index = 0;
        return true;
    }
    if (rec.type >= userobjects::kZone && rec.type <= userobjects::kRouteLinked) {
        const GeoPoint g1 = StoreToGeo(rec.lat1, rec.lon1), g2 = StoreToGeo(rec.lat2, rec.lon2);
        if (!ToScreen(g1, &a) || !ToScreen(g2, &b)) return false;
        if (WithinPoint(at.x - a.x, at.y - a.y)) return hit->index = 0, true;
        if (WithinPoint(at.x - b.x, at.y - b.y)) return hit->index = 1, true;
        if (SegmentDistance(at, a, b) > kPointTolerance) return false;
        hit->legHit = true;
        hit->index = 0;
        hit->legCourse = LegCourse(g1, g2);
        return true;
    }
    // Routes, lines and areas, tracks: their stored points.
    const std::vector<PointRecord> points = store_.Points(rec.id);
    std::vector<ScreenPoint> screen;
    std::vector<GeoPoint> geo;
    for (const PointRecord& p : points) {
        if (p.number >= userobjects::kFirstCriticalPoint) break;
        geo.push_back(StoreToGeo(p.lat, p.lon));
        ScreenPoint s;
        if (!ToScreen(geo.back(), &s)) return false;
        screen.push_back(s);
    }
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (WithinPoint(at.x - screen[i].x, at.y - screen[i].y)) {
            hit->index = static_cast<int>(i);
            return true;
        }
    }
    for (std::size_t i = 0; i + 1 < screen.size(); ++i) {
        if (SegmentDistance(at, screen[i], screen[i + 1]) <= kPointTolerance) {
            hit->legHit = true;
            hit->index = static_cast<int>(i);
            hit->legCourse = LegCourse(geo[i], geo[i + 1]);
            return true;
        }
    }
    return false;
}

PickHit ObjectPicker::Pick(int kind, ScreenPoint at, int32_t skipId) {
    PickHit hit;
    store_.ForEachObject(kind, [&](const ObjectRecord& rec) {
        if (skipId != 0 && rec.id == skipId) return true;
        PickHit h;
        if (!HitObject(rec, at, &h)) return true;
        h.picked = true;
        h.record = rec;
        hit = h;
        return false;
    });
    return hit;
}

PickHit ObjectPicker::PickObject(int kind, int32_t id, ScreenPoint at) {
    PickHit hit;
    ObjectRecord rec;
    if (store_.ReadObject(kind, id, &rec) != 0) return hit;
    if (HitObject(rec, at, &hit)) {
        hit.picked = true;
        hit.record = rec;
    }
    return hit;
}

PickHit ObjectPicker::PickRoute(const shell::R_typ& route, ScreenPoint at) {
    PickHit hit;
    const int n = std::min(route.count, shell::kRouteMaxWaypoints);
    std::vector<ScreenPoint> screen(n);
    for (int i = 0; i < n; ++i) {
        if (!ToScreen(GeoPoint{route.wp[i].lon, route.wp[i].lat}, &screen[i])) return hit;
    }
    for (int i = 0; i < n; ++i) {
        if (WithinPoint(at.x - screen[i].x, at.y - screen[i].y)) {
            hit.picked = true;
            hit.index = i;
            return hit;
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        if (SegmentDistance(at, screen[i], screen[i + 1]) <= kPointTolerance) {
            hit.picked = hit.legHit = true;
            hit.index = i;
            hit.legCourse = route.wp[i].legCourse;
            return hit;
        }
    }
    return hit;
}

}  // namespace interaction
