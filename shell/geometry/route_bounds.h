#pragma once

// Bounds and defaults shared by the route computations.

#include "shell/route_types.h"

#include <algorithm>

namespace shell::geometry {

// Waypoints to walk: the stored count, kept inside the record whatever it holds.
inline int BoundedWaypointCount(const R_typ& route) { return std::clamp(route.count, 0, kRouteSlots); }

inline bool IsTurnIndex(int a) { return a >= 0 && a < kRouteMaxWaypoints; }

// Turn radius in NM, the route default where the waypoint has none.
inline double TurnRadiusNm(const R_typ& route, const WP_typ& wp) {
    return (wp.turnRadius != 0 ? wp.turnRadius : route.defaultTurnRadius) * 0.01;
}

inline double LaneNm(const R_typ& route, const WP_typ& wp) {
    return (wp.lane != 0 ? wp.lane : route.defaultLane) * 0.01;
}

// The rate of turn the leg's speed and the turn's radius imply, in tenths of
// a degree a minute as the waypoint record keeps it; 0 without a radius.
// Worked out wherever it is shown, so it never depends on a route having
// been activated in this run.
inline int32_t RateOfTurnTenths(const R_typ& route, const WP_typ& wp) {
    const double knots = (wp.speed != 0 ? wp.speed : route.defaultSpeed) * 0.1;
    const double radius = TurnRadiusNm(route, wp);
    return radius > 0 ? static_cast<int32_t>(57.29577951 * knots / radius / 60.0 * 10.0) : 0;
}

inline ChartPoint WaypointPosition(const WP_typ& wp) { return ChartPoint{wp.lon, wp.lat}; }

}  // namespace shell::geometry
