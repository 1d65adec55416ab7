#include "shell/geometry/route_geometry.h"

#include "shell/geometry/route_bounds.h"

namespace shell::geometry {

int FindRouteWaypoint(int number, const R_typ* route, int32_t id) {
    if (!route || number < 0) return -1;
    const int n = BoundedWaypointCount(*route);
    if (number >= n) return -1;
    auto matches = [&](const WP_typ& wp) { return wp.number == number && (id == 0 || wp.dbId == id); };
    if (matches(route->wp[number])) return number;
    for (int i = 0; i < n; ++i)
        if (matches(route->wp[i])) return i;
    return -1;
}

bool RouteHasId(int32_t id, const R_typ* route) {
    if (!route) return false;
    if (id == route->routeId) return true;
    if (!route->loaded || route->count == 0) return false;
    const int n = BoundedWaypointCount(*route);
    for (int i = 0; i < n; ++i)
        if (route->wp[i].dbId == id) return true;
    return false;
}

bool RouteWaypointFieldTest(int32_t id, const R_typ* route) {
    if (!route) return false;
    const int n = BoundedWaypointCount(*route);
    if (n < 2) return false;
    for (int i = 0; i <= n - 2; ++i)
        if (route->wp[i].dbId == id) return route->wp[i].number > route->wp[i + 1].number;
    return false;
}

}  // namespace shell::geometry
