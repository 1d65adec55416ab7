#pragma once

// Activation and end of route monitoring: storing the route's rates of turn,
// choosing the first waypoint to steer to, finding the next stop, resetting
// the monitor, ending monitoring on request, and the route totals for the
// companion display. Main thread only.

#include <functional>

#include "routemonitor/monitor_hooks.h"
#include "routemonitor/monitor_types.h"
#include "routemonitor/route_alerts.h"
#include "shell/common/hook_slots.h"

namespace routemonitor {

// The next stop from the target waypoint on: the first waypoint with a
// delay, else the last waypoint of the route. The target is clamped to
// 0..499 (written back). Every waypoint of a full 500-waypoint route can be
// the next stop; nothing past the route is read.
int FindNextActiveWaypoint(const shell::R_typ& route, MonitorState& state);

#define PELVO_ACTIVATION_HOOKS(HOOK)                                                             \
    HOOK(writeRouteFile, void(int route)) /* 1 primary, 2 secondary */                           \
    HOOK(loadRoutingResult, void())                                                              \
    HOOK(deleteRoute, void()) /* a route delete was pending */                                   \
    HOOK(showMonitoringPanel, void())                                                            \
    HOOK(updateHighlightNotices, void())                                                         \
    HOOK(queueRouteForSend, void(int targetNumber)) /* route exchange, waypoint number from 1 */

struct ActivationHooks {
    PELVO_HOOK_MEMBERS(PELVO_ACTIVATION_HOOKS)
};

struct ActivationRequest {
    bool primaryIsActive = true;   // the active route is the primary route
    bool deletePending = false;    // a route delete waits (deleteMode 2)
    bool writeRouteFiles = true;   // off with unit_3
    bool activateAutomatically = true;  // the route-activation setting
    bool activationRequested = false;   // one-shot request of the activate button or a chart click
    int requestedStartWaypoint = -1;    // from a received route; -1 none
    bool ignoreRequestedStart = false;
    bool sendRoute = false;  // the route exchange sends the activated route
};

struct ActivationOutcome {
    bool monitoringSwitchedOn = false;
    bool panelShown = false;
    int target = 0;
    int requestedStartWaypoint = -1;  // what is left of the request (-1 once used)
};

// (Re)starts monitoring of the primary route from the own-ship position.
// With the secondary route the active one (`primaryIsActive` false), `route`
// is the secondary route: its file is written and it is stored, nothing more.
ActivationOutcome ActivateRoute(shell::R_typ& route, MonitorState& state, MonitorResults& results, const OwnShipInput& own,
                                const MonitorSettings& settings, ActivationRequest request, const MonitorHooks& hooks,
                                const ActivationHooks& activationHooks);

// The waypoint activation steers to first: of the waypoints whose incoming
// leg points within 90 degrees of the steering course (the first always),
// the nearest to the own ship; the lower index of equal distances.
int ChooseTargetWaypoint(const shell::R_typ& route, const OwnShipInput& own);

// The own position jumped (or came back after being lost) while monitoring:
// the leg is chosen again from the new position as activation chooses it,
// the turn, final and approach flags start clear, the next stop is found
// again from the new target and the cross-track alert waits its grace
// cycles. Nothing is asked and nothing is sent but the route sentences.
void ChooseLegAgain(const shell::R_typ& route, MonitorState& state, const OwnShipInput& own,
                    const MonitorHooks& hooks);

// Ends monitoring: confirm may ask the mariner (false keeps everything).
// Clears the route's id and state and the route alerts.
bool EndRouteMonitoring(shell::R_typ& route, MonitorState& state, const MonitorSettings& settings, RouteAlerts* alerts,
                        const std::function<bool()>& confirm, const MonitorHooks& hooks);

// Monitoring stops with its route left as it is (the route went to the
// other slot): the on flag, the next stop and the route alerts go.
void StopMonitoring(MonitorState& state, const MonitorSettings& settings, RouteAlerts* alerts);

// The route totals the companion display shows.
struct AcrRouteData {
    bool routeValid = false;
    bool monitoringValid = false;
    double totalDistance = 0;      // NM
    double remainingDistance = 0;  // NM
    double timeToGo = 0;           // days
};
AcrRouteData ComputeAcrRouteData(const shell::R_typ& route, const MonitorState& state, const MonitorResults& results,
                                 const OwnShipInput& own, const MonitorSettings& settings, bool routeChangePending);

}  // namespace routemonitor
