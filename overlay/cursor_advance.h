#pragma once

// While a route is drawn on the chart, the mouse pointer jumps a little
// ahead of the waypoint just placed, along the leg that ends there, so the
// next click does not land on it.

#include <optional>

#include "platform/geodesy/geodesy.h"
#include "shell/route_types.h"

namespace overlay {

// The least jump, nautical miles.
constexpr double kLeastCursorAdvanceNm = 0.01;

// Where the pointer goes once `pointCount` points of the route being drawn
// (edit state 2) are placed: from the last placed waypoint along the course
// of the leg ending there by a tenth of that leg's straight length, or by
// 0.01 NM when that is not larger. Nothing with two waypoints or fewer,
// in any other edit state, or when the count does not fit the route.
std::optional<GeoPoint> CursorAdvance(const shell::R_typ& route, int pointCount);

}  // namespace overlay
