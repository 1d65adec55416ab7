#pragma once

// The rows of the waypoint list: each waypoint of a route with its
// position, the leg that leaves it and the lane and turn it asks for.

#include <array>
#include <string>
#include <vector>

#include "shell/route_types.h"

namespace interaction {

// The grid's columns in the order the language file captions them (its
// [WpDlg] keys 11 to 16 name columns 4 to 10, ROT fixed between): the list's
// rows and the language table both take the numbers from here.
enum WaypointColumn { kWpNumber, kWpName, kWpLatitude, kWpLongitude, kWpCourse, kWpDistance, kWpSpeed, kWpLane,
                      kWpTurn, kWpRot, kWpEta, kWpColumns };

inline constexpr std::array<const char*, kWpColumns> kWaypointColumnTitles = {
    "WP", "Name", "Latitude", "Longitude", "Course", "Dist NM", "Kn", "Lane NM", "Turn NM", "ROT", "ETA"};

struct WaypointRow {
    std::array<std::string, kWpColumns> cells;
};

// One row per waypoint (at most the route's 500 plotted waypoints). The
// last waypoint has no leg; a lane, turn or speed of 0 is the route's
// default, shown in brackets. With a departure (OLE date-time, ship time)
// and a timed route the ETAs are shown as "dd/mm hh:mm".
std::vector<WaypointRow> WaypointRows(const shell::R_typ& route, double departure = 0);
// The row of one waypoint; an index outside the route gives an empty row.
WaypointRow WaypointRowOf(const shell::R_typ& route, int index, double departure = 0);

}  // namespace interaction
