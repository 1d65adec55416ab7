#include "routemonitor/critical_points.h"

#include <algorithm>

#include "routemonitor/route_math.h"

namespace routemonitor {

double CriticalThreshold(const shell::WP_typ& slot, double sog) {
    if (slot.warnMode == 0) return 0;
    if (slot.warnMode == 1) return slot.warnValue * sog / 60.0;
    return slot.warnValue;
}

std::string CriticalPointText(int slot, bool waypoint) {
    return waypoint ? "Critical point at WP " + std::to_string(slot + 1)
                    : "Critical point CP " + std::to_string(slot - (shell::kFirstCriticalPointSlot - 1));
}

bool CheckCriticalPoint(shell::R_typ& route, MonitorState& state, int slot, bool waypoint, const OwnShipInput& own,
                        RouteAlerts* alerts, const CriticalPointHooks& hooks, const MonitorHooks& monitorHooks) {
    if (slot < 0 || slot >= shell::kRouteSlots) return false;
    bool inside = false;
    // The waypoint just passed between two checks still gets its alert.
    if (waypoint && slot == state.fromWaypoint && slot >= 1) {
        const shell::WP_typ& previous = route.wp[slot - 1];
        if (previous.warnMode > 0 && !previous.criticalPoint) {
            slot -= 1;
            inside = true;
        }
    }
    shell::WP_typ& point = route.wp[slot];
    // A slot without an alert distance never alerts, not even when the ship
    // stands exactly on it.
    if (point.warnMode == 0) return false;
    if (!inside && Toward(own.position, PositionOf(point)).distance > CriticalThreshold(point, own.sog)) return false;
    if (alerts) alerts->Raise(slot, alertcode::kCriticalPoint, CriticalPointText(slot, waypoint));
    if (hooks.showRouteInfo) hooks.showRouteInfo(point.dbId, slot, point.number + 1);
    state.lastCriticalPoint = slot;
    point.criticalPoint = 1;
    if (monitorHooks.requestRedraw) monitorHooks.requestRedraw(redraw::kCriticalPoint);
    return true;
}

int CheckCriticalPoints(shell::R_typ& route, MonitorState& state, const OwnShipInput& own, RouteAlerts* alerts,
                        const CriticalPointHooks& hooks, const MonitorHooks& monitorHooks) {
    if (route.routeId == 0 || !state.monitoring || state.activationCountdown != 0) return 0;
    int raised = 0;
    const int count = std::min(route.count, shell::kRouteMaxWaypoints);
    for (int i = std::max(state.fromWaypoint, 0); i < count; ++i)
        if (!route.wp[i].criticalPoint && CheckCriticalPoint(route, state, i, true, own, alerts, hooks, monitorHooks))
            ++raised;
    const int last = std::min(shell::kFirstCriticalPointSlot - 1 + route.criticalPointCount, shell::kRouteSlots - 1);
    for (int i = shell::kFirstCriticalPointSlot; i <= last; ++i)
        if (!route.wp[i].criticalPoint && CheckCriticalPoint(route, state, i, false, own, alerts, hooks, monitorHooks))
            ++raised;
    return raised;
}

bool AcknowledgeCriticalPoint(shell::R_typ& route, MonitorState& state, const MonitorHooks& monitorHooks) {
    const int slot = state.lastCriticalPoint;
    if (slot < 0 || slot >= shell::kRouteSlots) return false;
    route.wp[slot].criticalPoint = 1;
    state.lastCriticalPoint = -1;
    if (monitorHooks.requestRedraw) monitorHooks.requestRedraw(redraw::kCriticalPoint);
    return true;
}

}  // namespace routemonitor
