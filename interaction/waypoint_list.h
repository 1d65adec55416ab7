#pragma once

// The rows of the waypoint list: each waypoint of a route with its
// position, the leg that leaves it and the lane and turn it asks for.

#include <array>
#include <string>
#include <vector>

#include "shell/route_types.h"

namespace interaction {

enum WaypointColumn { kWpNumber, kWpName, kWpLatitude, kWpLongitude, kWpCourse, kWpDistance, kWpLane, kWpTurn,
                      kWpColumns };

inline constexpr std::array<const char*, kWpColumns> kWaypointColumnTitles = {
    "WP", "Name", "Latitude", "Longitude", "Course", "Dist NM", "Lane NM", "Turn NM"};

struct WaypointRow {
    std::array<std::string, kWpColumns> cells;
};

// One row per waypoint (at most the route's 500 plotted waypoints). The
// last waypoint has no leg; a lane or turn of 0 is the route's default,
// shown as "(x.xx)".
std::vector<WaypointRow> WaypointRows(const shell::R_typ& route);

}  // namespace interaction
