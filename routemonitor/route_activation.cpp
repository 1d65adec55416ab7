#include "routemonitor/route_activation.h"

#include <algorithm>
#include <cmath>

#include "routemonitor/route_math.h"
#include "shell/geometry/route_bounds.h"

namespace routemonitor {

int FindNextActiveWaypoint(const shell::R_typ& route, MonitorState& state) {
    state.fromWaypoint = std::clamp(state.fromWaypoint, 0, shell::kRouteMaxWaypoints - 1);
    // Every waypoint of the route, the 500th too, can be the stop.
    const int limit = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    int i = state.fromWaypoint;
    while (i < limit && route.wp[i].delay <= 0) ++i;
    if (i < limit) return i;
    return std::max(limit - 1, 0);
}

namespace {

void StoreRatesOfTurn(shell::R_typ& route) {
    // Only the route's own waypoints: nothing is written past the route.
    const int n = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i < n; ++i) route.wp[i].rateOfTurn = shell::geometry::RateOfTurnTenths(route, route.wp[i]);
}

}  // namespace

int ChooseTargetWaypoint(const shell::R_typ& route, const OwnShipInput& own) {
    double best = 99999.9;
    int target = 0;
    const int n = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i < n; ++i) {
        const double difference = i == 0 ? 0.0 : Fold180(route.wp[i - 1].legCourse - own.steeringCourse);
        if (std::fabs(difference) >= 90.0) continue;
        const double d = Toward(own.position, PositionOf(route.wp[i])).distance;
        if (d < best) {
            best = d;
            target = i;
        }
    }
    return target;
}

void ChooseLegAgain(const shell::R_typ& route, MonitorState& state, const OwnShipInput& own,
                    const MonitorHooks& hooks) {
    state.fromWaypoint = std::max(ChooseTargetWaypoint(route, own), 1);
    state.inTurn = state.turnStartPassed = false;
    state.finalPassed = false;
    state.firstWarning = state.secondWarning = state.finalWarning = false;
    state.graceCountdown = 5;
    // A stop chosen for the old leg may lie behind the new one or far ahead of it.
    state.toWaypoint = FindNextActiveWaypoint(route, state);
    state.toWaypointShown = -1;
    if (hooks.requestRedraw) hooks.requestRedraw(redraw::kNextStop);
    if (hooks.resetRouteSentenceTimer) hooks.resetRouteSentenceTimer();
}

ActivationOutcome ActivateRoute(shell::R_typ& route, MonitorState& state, MonitorResults& results, const OwnShipInput& own,
                                const MonitorSettings& settings, ActivationRequest request, const MonitorHooks& hooks,
                                const ActivationHooks& activation) {
    ActivationOutcome outcome;
    outcome.requestedStartWaypoint = request.requestedStartWaypoint;
    if (hooks.requestRedraw) hooks.requestRedraw(redraw::kActivation);
    state.toWaypointShown = -1;
    if (!request.primaryIsActive) {
        if (request.writeRouteFiles && activation.writeRouteFile) activation.writeRouteFile(2);
        if (request.deletePending) {
            if (activation.deleteRoute) activation.deleteRoute();
        } else {
            route.mode = 1;
            if (activation.loadRoutingResult) activation.loadRoutingResult();
        }
        return outcome;
    }
    if (request.writeRouteFiles && activation.writeRouteFile) activation.writeRouteFile(1);
    state.fromWaypoint = 0;
    results.distanceToWheelOver = 0;
    FillRouteDefaults(route);
    StoreRatesOfTurn(route);

    const auto switchOn = [&] {
        state.monitoring = true;
        outcome.monitoringSwitchedOn = outcome.panelShown = true;
        if (activation.showMonitoringPanel) activation.showMonitoringPanel();
    };
    if (!state.monitoring && !request.deletePending && !state.offTrackAccepted) {
        route.mode = 1;
        if (activation.loadRoutingResult) activation.loadRoutingResult();
        if (!request.activateAutomatically && !request.activationRequested) {
            if (activation.updateHighlightNotices) activation.updateHighlightNotices();
            return outcome;
        }
        if (route.hasOpenWaypoint) return outcome;
        switchOn();
    }
    if (state.offTrackAccepted) {
        state.offTrackAccepted = false;
        switchOn();
    }

    int target = ChooseTargetWaypoint(route, own);
    if (request.requestedStartWaypoint >= 0 && !request.ignoreRequestedStart)
        target = std::max(target, request.requestedStartWaypoint);
    outcome.requestedStartWaypoint = -1;
    state.fromWaypoint = target;
    state.inTurn = state.turnStartPassed = false;
    state.finalPassed = false;
    state.activationCheckRepeats = false;
    state.onTrackConfirmed = false;

    if (request.deletePending) {
        if (activation.deleteRoute) activation.deleteRoute();
    } else {
        route.mode = 1;
        if (activation.loadRoutingResult) activation.loadRoutingResult();
        state.graceCountdown = 5;
        if (state.toWaypoint == -1) {
            state.toWaypoint = FindNextActiveWaypoint(route, state);
            if (hooks.requestRedraw) hooks.requestRedraw(redraw::kNextStop);
        }
    }
    if (hooks.resetRouteSentenceTimer) hooks.resetRouteSentenceTimer();
    if (state.fromWaypoint == 0) state.fromWaypoint = 1;
    // A next stop behind the new target is no stop any more.
    if (state.toWaypoint >= 0 && state.toWaypoint < state.fromWaypoint)
        state.toWaypoint = FindNextActiveWaypoint(route, state);
    state.activationCountdown = 3;
    state.firstWarning = state.secondWarning = state.finalWarning = false;
    route.wp[0].turnStart = PositionOf(route.wp[0]);
    if (activation.updateHighlightNotices) activation.updateHighlightNotices();
    if (settings.trackControlAvailable && hooks.sendAutopilotCommand) hooks.sendAutopilotCommand(5);
    if (request.sendRoute && activation.queueRouteForSend) activation.queueRouteForSend(state.fromWaypoint + 1);
    outcome.target = state.fromWaypoint;
    return outcome;
}

namespace {

void ClearRouteAlerts(MonitorState& state, const MonitorSettings& settings, RouteAlerts* alerts) {
    state.offTrackAccepted = false;
    state.toWaypoint = -1;
    state.toWaypointShown = -1;
    state.sentenceResendCounter = 3;
    if (alerts) {
        alerts->Clear(alertcode::kOffTrackInstance, alertcode::kOffTrack);
        if (settings.offCourseAlarmEnabled)
            alerts->Clear(alertcode::kCourseDifferenceInstance, alertcode::kCourseDifference);
    }
    state.offTrackAlert = false;
    state.courseDifferenceAlert = false;
}

}  // namespace

bool EndRouteMonitoring(shell::R_typ& route, MonitorState& state, const MonitorSettings& settings, RouteAlerts* alerts,
                        const std::function<bool()>& confirm, const MonitorHooks& hooks) {
    if (state.monitoring && confirm && !confirm()) return false;
    if (route.routeId != 0 && hooks.resetRouteSentenceTimer) hooks.resetRouteSentenceTimer();
    route.routeId = 0;
    route.mode = 0;
    route.modified = 0;
    ClearRouteAlerts(state, settings, alerts);
    return true;
}

void StopMonitoring(MonitorState& state, const MonitorSettings& settings, RouteAlerts* alerts) {
    state.monitoring = false;
    state.inTurn = state.turnStartPassed = state.finalPassed = false;
    state.firstWarning = state.secondWarning = state.finalWarning = false;
    ClearRouteAlerts(state, settings, alerts);
}

AcrRouteData ComputeAcrRouteData(const shell::R_typ& route, const MonitorState& state, const MonitorResults& results,
                                 const OwnShipInput& own, const MonitorSettings& settings, bool routeChangePending) {
    AcrRouteData data;
    const int n = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    data.routeValid = !routeChangePending && route.routeId != 0 && route.mode == 1 && n >= 2;
    data.monitoringValid = data.routeValid && state.monitoring;
    if (!data.routeValid) return data;
    const double w = settings.wheelOverDistance * 0.01;
    for (int i = 1; i < n; ++i) {
        double length = route.wp[i - 1].turnArc + route.wp[i - 1].legLength;
        data.totalDistance += length;
        if (!data.monitoringValid || i < state.fromWaypoint) continue;
        if (i == state.fromWaypoint && i != n - 1 && !state.inTurn) length = results.distanceToWheelOver + w;
        data.remainingDistance += length;
        double speed = route.wp[i - 1].speed > 0 ? route.wp[i - 1].speed * 0.1 : own.sog;
        if (speed <= 0) speed = 0.01;
        data.timeToGo += length / speed / 24.0;
        if (i < n - 1 && route.wp[i].delay > 0) data.timeToGo += route.wp[i].delay / 1440.0;
    }
    return data;
}

}  // namespace routemonitor
