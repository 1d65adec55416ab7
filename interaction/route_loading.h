#pragma once

// A stored route read into a route slot through the store's route loader,
// in stored order or reversed.

#include <cstdint>

#include "interaction/interaction_state.h"
#include "shell/route_types.h"
#include "userobjects/route_loader.h"

namespace chart::view {
class ChartViewport;
}  // namespace chart::view
namespace userobjects {
class TDbObj;
}

namespace interaction {

// False (the slot untouched) when there is no route with that id. With
// append, the route is joined to the waypoints already in the slot. A route
// that carries no defaults gets the store's standards (TDbObj::Standards).
bool LoadStoredRoute(userobjects::TDbObj& store, shell::R_typ& route, int32_t id, bool forward,
                     chart::view::ChartViewport* view, bool append = false);

// Walks a route's stored points and gives every point the number it should
// have (1, 2, ...; critical points from 501 keep theirs). The first number
// that was wrong, or 0 when none was.
int RepairRouteNumbering(userobjects::TDbObj& store, int32_t id);

// Waypoint i (from 0) of the edited route as the chart shows it, written
// into its stored point: its position, or its turn radius, or its leg's
// lane width. False when the point is not stored.
enum class WaypointValue { kPosition, kTurnRadius, kLaneWidth };
bool StoreWaypointValue(userobjects::TDbObj& store, const InteractionState& s, int i, WaypointValue value);

// Deletes the stored index lines beside waypoint i (from 0) of the route:
// those of the legs into and out of it, which a moved waypoint leaves wrong.
void DeleteIndexLinesAround(userobjects::TDbObj& store, int32_t routeId, int waypoint);

}  // namespace interaction
