#pragma once

// Critical points along the monitored route: a waypoint or a separate
// critical point with an alert distance raises the critical-point alert once
// when the own ship comes within that distance, and the route it came from
// is opened in the object information. Checked every ten seconds.

#include <cstdint>
#include <functional>
#include <string>

#include "routemonitor/monitor_hooks.h"
#include "routemonitor/monitor_types.h"
#include "routemonitor/route_alerts.h"
#include "shell/common/hook_slots.h"

namespace routemonitor {

#define PELVO_CRITICAL_POINT_HOOKS(HOOK)                                           \
    /* The stored route the point came from; the waypoint number counts from 1. */ \
    HOOK(showRouteInfo, void(int32_t sourceRouteId, int slot, int waypointNumber))

struct CriticalPointHooks {
    PELVO_HOOK_MEMBERS(PELVO_CRITICAL_POINT_HOOKS)
};

// The alert distance of a slot in NM: mode 1 minutes at the own speed, any
// other mode above 0 miles; mode 0 none.
double CriticalThreshold(const shell::WP_typ& slot, double sog);

// "Critical point at WP n" or "Critical point CP n".
std::string CriticalPointText(int slot, bool waypoint);

// One slot; true when it raised its alert.
bool CheckCriticalPoint(shell::R_typ& route, MonitorState& state, int slot, bool waypoint, const OwnShipInput& own,
                        RouteAlerts* alerts, const CriticalPointHooks& hooks, const MonitorHooks& monitorHooks);

// The ten-second check over the waypoints ahead and the critical points.
int CheckCriticalPoints(shell::R_typ& route, MonitorState& state, const OwnShipInput& own, RouteAlerts* alerts,
                        const CriticalPointHooks& hooks, const MonitorHooks& monitorHooks);

// The mariner acknowledged the critical-point alert: the pending point keeps
// its given mark and is pending no more. False when none was pending.
bool AcknowledgeCriticalPoint(shell::R_typ& route, MonitorState& state, const MonitorHooks& monitorHooks);

}  // namespace routemonitor
