#include "userobjects/checked_route.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "shell/geometry/route_geometry.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace userobjects {

namespace {

// Waypoints are stored as points 1 to 500; critical points after them.
constexpr int kMaxStoredWaypointNumber = 500;

}  // namespace

int32_t RouteCheckStamp(int32_t safetyDepth, bool checkNonEncBases) {
    return checkNonEncBases ? safetyDepth : safetyDepth + 100;
}

bool RouteNeedsCheck(int32_t stamp, const RouteCheckInForce& now) {
    bool needs = false;
    if (stamp > 100) {
        needs = now.checkNonEncBases;
        stamp -= 100;
    }
    return needs || stamp != now.checkValue;
}

int WriteCheckedRoute(TDbObj& store, const shell::R_typ& route, int32_t stamp) {
    if (route.routeId == 0 || route.routeId == shell::geometry::kExternalRouteId) return 0;
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    const bool forward = count == 0 || route.wp[0].forward != 0;
    // A copy: the store's list is gone with the first point written.
    const std::vector<PointRecord> points = store.Points(route.routeId);
    // The check is the stored route's only while the waypoints are those
    // stored: a route changed in memory alone (rerouted from the own ship)
    // would put its legs' flags on other legs.
    int stored = 0;
    for (const PointRecord& p : points) {
        if (p.number < 1 || p.number > kMaxStoredWaypointNumber) continue;  // critical points
        ++stored;
        if (p.number > count) return 0;
        const shell::WP_typ& wp = route.wp[forward ? p.number - 1 : count - p.number];
        if (std::abs(ToStoreUnitsRounded(wp.lat) - p.lat) > 1 || std::abs(ToStoreUnitsRounded(wp.lon) - p.lon) > 1)
            return 0;
    }
    if (stored != count) return 0;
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
