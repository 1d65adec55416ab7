#pragma once

// A route's waypoint as the store keeps it: one point record of the route
// object. Every place that writes a route's waypoints to the store (a copy
// of the active route, an imported route file) makes its records here, so
// the positions and the fields' meanings cannot drift apart.

#include <cstdint>

#include "shell/route_types.h"
#include "userobjects/records.h"

namespace userobjects {

// Waypoint `wp` of `route` as point `number` (from 1) of route object
// `objectId`, stamped `time`. The position is rounded to the nearest store
// unit, so a route written and read back lies where it was drawn. Point 1
// carries the route's defaults (turn radius, lane, speed) in place of the
// waypoint's turn radius and approach warning.
PointRecord WaypointPointRecord(const shell::R_typ& route, const shell::WP_typ& wp, int32_t objectId, int number, int32_t time);

}  // namespace userobjects
