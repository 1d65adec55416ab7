#pragma once

// The mariner's waypoint standards, read from the settings block at every
// ask. The store hands them to each route load (TDbObj::Standards), the RTZ
// import to each document it converts, and the drawn and received routes
// take them, so a change in the settings reaches the next route.

#include "rtz/rtz_manager.h"
#include "shell/settings_block.h"
#include "userobjects/checked_route.h"
#include "userobjects/waypoint_standards.h"

namespace pelvo3 {

userobjects::WaypointStandards WaypointStandardsOf(const shell::SettingsRecord& settings);

// The route check as the settings have it: the safety depth it checks to and
// "Check non-ENC bases". A finished check stamps the stored route with it,
// and a route load holds the stamp against it.
userobjects::RouteCheckInForce RouteCheckInForceOf(const shell::SettingsRecord& settings);

// The last fall-back of an RTZ document's defaults: the standards, or the
// route loader's own default where a standard is 0, so an imported route
// gets the lane and turn radius a stored route would.
rtz::RouteStandards RtzRouteStandards(const shell::SettingsRecord& settings);

}  // namespace pelvo3
