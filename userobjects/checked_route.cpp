#include "userobjects/checked_route.h"

#include <algorithm>
#include <vector>

#include "shell/geometry/route_geometry.h"
#include "userobjects/object_store.h"

namespace userobjects {

int32_t RouteCheckStamp(int32_t safetyDepth, bool checkNonEncBases) {
    return checkNonEncBases ? safetyDepth : safetyDepth + 100;
}

int WriteCheckedRoute(TDbObj& store, const shell::R_typ& route, int32_t stamp) {
    if (route.routeId == 0 || route.routeId == shell::geometry::kExternalRouteId) return 0;
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    const bool forward = count == 0 || route.wp[0].forward != 0;
    // A copy: the store's list is gone with the first point written.
    const std::vector<PointRecord> points = store.Points(route.routeId);
    int written = 0;
    for (PointRecord p : points) {
        const int number = p.number;
        if (number < 1 || number > count) continue;
        const shell::WP_typ& wp = route.wp[forward ? number - 1 : count - number];
        bool changed = false;
        if (p.depthScale != wp.legFlags) {
            p.depthScale = wp.legFlags;
            changed = true;
        }
        if (number == 1 && p.course != static_cast<uint16_t>(stamp)) {
            p.course = static_cast<uint16_t>(stamp);
            changed = true;
        }
        if (changed && store.SavePoint(p) == 0) ++written;
    }
    return written;
}

}  // namespace userobjects
