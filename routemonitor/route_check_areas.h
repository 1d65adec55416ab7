#pragma once

// The areas a route sweeps, as the route safety check tests them against
// the chart's dangers: for every leg a turn area at its first waypoint and a
// corridor of the leg's cross-track width, cut into pieces of at most 20 NM.

#include <cstdint>
#include <vector>

#include "shell/route_types.h"

namespace routemonitor {

struct RouteCheckArea {
    int32_t leg = 0;    // the waypoint index where the leg starts
    int32_t piece = 0;  // 0 the turn area at the waypoint, 1.. the corridor pieces
    bool turn = false;
    double width = 0;                // NM, the cross-track width used for the piece
    std::vector<shell::ChartPoint> points;  // closed ring
};

// Longest corridor piece handed over.
constexpr double kCheckPieceNm = 20.0;

// Appends the areas of leg a (from waypoint a to a + 1); nothing for the last
// waypoint, a leg whose end has no position, or a leg of coinciding waypoints.
void BuildRouteCheckAreas(const shell::R_typ& route, int a, std::vector<RouteCheckArea>& out);

}  // namespace routemonitor
