#include "interaction/route_loading.h"

#include <algorithm>
#include <vector>

#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace interaction {

using userobjects::ObjectRecord;
using userobjects::PointRecord;

bool LoadStoredRoute(userobjects::TDbObj& store, shell::R_typ& route, int32_t id, bool forward,
                     chart::view::ChartViewport* view, bool append) {
    ObjectRecord rec;
    if (store.ReadObject(userobjects::kRoute, id, &rec) != 0) return false;
    const std::vector<PointRecord> points = store.Points(id);
    const int mode = route.mode;
    if (append && route.count > 0) {
        route.appendMode = 1;
    } else {
        shell::ResetRoute(route);
        route.appendMode = 0;
    }
    userobjects::RouteLoadSettings settings;
    settings.forward = forward;
    userobjects::RouteLoader loader(store);
    loader.Begin(route, rec, settings, false, view);
    constexpr std::size_t kBatch = 500;
    for (std::size_t start = 0; start < points.size(); start += kBatch) {
        const std::size_t end = std::min(points.size(), start + kBatch);
        for (std::size_t j = start; j < end; ++j)
            loader.Point(points[j], static_cast<int>(j - start), static_cast<int>(end - start));
        loader.EndBatch();
    }
    loader.Finish();
    route.routeId = id;
    route.loaded = 1;
    route.loadPending = 0;
    route.mode = mode == 0 ? 1 : mode;
    return true;
}

int RepairRouteNumbering(userobjects::TDbObj& store, int32_t id) {
    const std::vector<PointRecord> points = store.Points(id);
    int expected = 1, firstRepaired = 0;
    for (PointRecord p : points) {
        if (p.number == userobjects::kFirstCriticalPoint) expected = userobjects::kFirstCriticalPoint;
        if (p.number >= userobjects::kFirstCriticalPoint && expected < userobjects::kFirstCriticalPoint) break;
        if (p.number != expected) {
            const int old = p.number;
            p.number = static_cast<int16_t>(expected);
            store.SavePoint(p);
            store.DeletePoint(id, old);
            if (firstRepaired == 0) firstRepaired = expected;
        }
        ++expected;
    }
    return firstRepaired;
}

bool StoreWaypointValue(userobjects::TDbObj& store, const InteractionState& s, int i, WaypointValue value) {
    const shell::R_typ* r = s.editedRoute;
    if (!r || i < 0 || i >= std::min(r->count, shell::kRouteMaxWaypoints)) return false;
    PointRecord p;
    if (store.ReadPoint(r->routeId, StoredPointNumber(s, i), &p) != 0) return false;
    const shell::WP_typ& wp = r->wp[i];
    switch (value) {
        case WaypointValue::kPosition:
            p.lat = userobjects::ToStoreUnits(wp.lat);
            p.lon = userobjects::ToStoreUnits(wp.lon);
            break;
        case WaypointValue::kTurnRadius: p.depth = wp.turnRadius; break;
        case WaypointValue::kLaneWidth: p.speed = wp.lane; break;
    }
    store.SavePoint(p);
    return true;
}

void DeleteIndexLinesAround(userobjects::TDbObj& store, int32_t routeId, int waypoint) {
    std::vector<int32_t> drop;
    store.ForEachObject(userobjects::kRouteLinked, [&](const ObjectRecord& rec) {
        if (rec.time == routeId && (rec.style == waypoint || rec.style == waypoint - 1)) drop.push_back(rec.id);
        return true;
    });
    for (int32_t id : drop) store.DeleteObject(userobjects::kRouteLinked, id);
}

}  // namespace interaction
