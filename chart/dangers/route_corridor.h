#pragma once

// A plain corridor cut of a route for the route check: a square turn area
// round each waypoint (piece 0) and rectangles of the corridor width along
// each leg, at most pieceLengthNm long (pieces 1, 2, ...). The main window
// has its own turn geometry; this cut serves tools, tests and benchmarks.

#include <vector>

#include "chart/dangers/route_check.h"

namespace chart::dangers {

std::vector<TRouteCheckLeg> BuildRouteCorridor(const std::vector<GeoPoint>& waypoints, double halfWidthNm,
                                               double pieceLengthNm);

}  // namespace chart::dangers
