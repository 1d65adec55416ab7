#include "shell/geometry/route_geometry.h"

#include "shell/geometry/route_bounds.h"

namespace shell::geometry {

namespace {

constexpr double kMinutesPerDay = 1440.0;
constexpr double kHoursPerDay = 24.0;

}  // namespace

bool RouteDistanceAndTime(const R_typ* route, int start, int end, double* distance, double* time,
                          const RouteTimingContext& context) {
    if (distance) *distance = 0;
    if (time) *time = 0;
    if (!route || !context.mainWindowExists || route->routeId == 0) return false;
    const int n = BoundedWaypointCount(*route);
    if (n < 2 || start < 0 || start >= end || end >= n) return false;

    double sumDistance = 0, sumTime = 0;
    for (int i = start; i < n; ++i) {
        double length;
        if (start == context.toWaypointIndex && context.waypointPanelVisible && i == start)
            length = context.distanceToWaypoint;
        else if (i == start)
            length = 0;
        else
            length = static_cast<double>(route->wp[i - 1].turnArc) + route->wp[i - 1].legLength;

        // The leg into waypoint i is planned at the speed of waypoint i - 1;
        // waypoint 0 has no leg into it and takes the route's default.
        const int plannedSpeed = i > 0 ? route->wp[i - 1].speed : 0;
        double speed;
        bool planned = false;
        if (context.etaCheckVisible)
            speed = context.etaCheckSpeed;
        else if (context.useCurrentSpeed && plannedSpeed == 0)
            speed = context.currentSpeed;
        else if (plannedSpeed == 0)
            speed = route->defaultSpeed * 0.1;
        else
            speed = plannedSpeed * 0.1, planned = true;
        if (speed == 0) speed = 0.01;

        if (planned)
            sumTime += length / speed / kHoursPerDay;
        else
            sumDistance += length;

        if (i == end) break;
        if (route->wp[i].delay > 0) sumTime += route->wp[i].delay / kMinutesPerDay;
    }
    if (distance) *distance = sumDistance;
    if (time) *time = sumTime;
    return true;
}

bool RouteDistanceAndTimeFromToWaypoint(const R_typ* route, int end, double* time, double* distance,
                                        const RouteTimingContext& context) {
    return RouteDistanceAndTime(route, context.toWaypointIndex, end, distance, time, context);
}

}  // namespace shell::geometry
