#pragma once

// Where the ship will be along a planned route at the forecast's times:
// every 15 minutes from `from` to `to` (OLE dates), the position on the
// route sailed from `departure` at each leg's planned speed, with the leg's
// speed and course. Points are made only while the ship is on the route.

#include <vector>

#include "shell/route_types.h"
#include "weather/weather_records.h"

namespace weather {

// The number of points made; 0 for a route of fewer than two waypoints or
// without speed.
int ComputeWeatherRoutePoints(const shell::R_typ& route, double departure, double from, double to,
                              std::vector<TWRoutePoint>* points);

}  // namespace weather
