#include "programs/pelvo3/context/program_route_standards.h"

#include "userobjects/route_loader.h"

namespace pelvo3 {

userobjects::WaypointStandards WaypointStandardsOf(const shell::SettingsRecord& settings) {
    return {settings.wpSpdStd, settings.wpIndexStd, settings.wpTurnStd};
}

userobjects::RouteCheckInForce RouteCheckInForceOf(const shell::SettingsRecord& settings) {
    return {settings.safetyDepth, settings.agWorld != 0};
}

rtz::RouteStandards RtzRouteStandards(const shell::SettingsRecord& settings) {
    const userobjects::RouteLoadSettings d = userobjects::WithStandards({}, WaypointStandardsOf(settings));
    rtz::RouteStandards standards;
    standards.speed = d.defaultSpeed;
    standards.xtd = d.defaultLane;
    standards.turnRadius = d.defaultTurnRadius;
    return standards;
}

}  // namespace pelvo3
