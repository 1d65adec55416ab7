#pragma once

// Routes sent by other equipment as WPL (waypoint positions under numbers)
// and RTE (the numbers in route order) sentences, assembled into the primary
// route five seconds after the last RTE.

#include <cstdint>
#include <string_view>

#include "shell/geometry/route_geometry.h"
#include "shell/route_types.h"

namespace targets {

constexpr int kReceivedRouteEntries = 10;
constexpr int kReceivedRouteDelaySeconds = 5;
constexpr int kMaxReceivedWaypoint = 499;

struct ReceivedRouteState {
    int32_t list[kReceivedRouteEntries] = {};  // waypoint numbers of the last RTE, 0 empty
    int32_t delay = 0;                         // seconds until assembly, 0 idle
    uint64_t rejected = 0;
};

// Route defaults of the settings: planned speed (0.1 kn), cross-track limit
// and turn radius (0.01 NM).
struct RouteDefaults {
    int16_t speed = 0;
    int16_t lane = 0;
    int16_t turnRadius = 0;
};

// WPL: stores the position under waypoint number 1..499 of the route. True
// when stored.
bool HandleWPL(std::string_view sentence, shell::R_typ& route);

// RTE: takes the waypoint numbers and arms the assembly delay.
bool HandleRTE(std::string_view sentence, ReceivedRouteState& state);

// The one-second tick: counts the delay down (cleared while routeState is
// above 0, i.e. the route is in use) and assembles when it reaches 0. True
// when a route was assembled.
bool ReceivedRouteTick(ReceivedRouteState& state, int32_t routeState, shell::R_typ& route, const RouteDefaults& defaults,
                       const shell::geometry::TurnContext& turns, bool& routeChanged);

// Compacts the listed waypoints into the first slots of the route and
// computes legs and turns.
void AssembleReceivedRoute(const ReceivedRouteState& state, shell::R_typ& route, const RouteDefaults& defaults,
                           const shell::geometry::TurnContext& turns, bool& routeChanged);

}  // namespace targets
