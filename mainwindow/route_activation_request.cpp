#include "mainwindow/route_activation_request.h"

#include <algorithm>

namespace mainwindow {

bool ActivationWaits(const shell::RouteExchangeState& state) {
    return state.pendingActivation && state.pendingActivationIndex >= 0;
}

bool TakePendingActivation(shell::RouteExchangeState& state, bool waypointError, bool activateEnabled) {
    if (!ActivationWaits(state)) return false;
    if (waypointError) {
        state.pendingActivation = false;
        state.pendingActivationIndex = -1;
        return false;
    }
    if (!activateEnabled) return false;
    state.pendingActivation = false;
    return true;
}

void ApplyActivationIndex(shell::RouteExchangeState& state) {
    if (state.pendingActivation || state.pendingActivationIndex < 0) return;
    state.steeredWaypointIndex = std::max(state.steeredWaypointIndex, state.pendingActivationIndex);
    state.pendingActivationIndex = -1;
}

void OfferActivatedRoute(const shell::RouteExchangeState& state,
                         const std::function<void(bool monitored, int nextWaypoint)>& queueForSend) {
    if (state.ready && queueForSend) queueForSend(true, state.steeredWaypointIndex + 1);
}

void RequestRouteOffer(shell::RouteExchangeState& state) {
    if (state.ready) state.offerLoadedRoute = true;
}

bool TakeRouteOffer(shell::RouteExchangeState& state, const shell::R_typ& route, bool transferWindow) {
    if (!state.offerLoadedRoute || !state.ready || !transferWindow || route.mode > 1) return false;
    state.offerLoadedRoute = false;
    return true;
}

}  // namespace mainwindow
