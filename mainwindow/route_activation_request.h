#pragma once

// The route transfer window's import may ask for the imported route to be
// activated from a waypoint (RouteExchangeState::pendingActivation and its
// index). The main window carries the request out: its 100 ms cycle starts
// the activation, and the activation itself steers to at least that
// waypoint and offers the monitored route to the other station. A route
// chosen in the route library is offered too, as an alternate route, once
// it has loaded.

#include <functional>

#include "shell/route_types.h"

namespace mainwindow {

// Whether a request with an index waits to be taken (the cycle reads the
// panels only then).
bool ActivationWaits(const shell::RouteExchangeState& state);

// The 100 ms cycle's part. A request with an index is dropped when the
// primary route shows a waypoint error; otherwise, once the activate
// button is enabled, it is taken and true is answered: activate now.
bool TakePendingActivation(shell::RouteExchangeState& state, bool waypointError, bool activateEnabled);

// At the start of an activation: a taken request's index raises the steered
// waypoint index to at least it and is used up.
void ApplyActivationIndex(shell::RouteExchangeState& state);

// At the end of an activation: while routes may be offered, the monitored
// route goes to the other station with the waypoint after the steered one.
void OfferActivatedRoute(const shell::RouteExchangeState& state,
                         const std::function<void(bool monitored, int nextWaypoint)>& queueForSend);

// Selecting, importing or finishing a route in the route library: while
// routes may be offered, the route goes to the other station once loaded.
void RequestRouteOffer(shell::RouteExchangeState& state);

// A route finished loading into the edited route: true when it is to be
// offered now (as alternate route, no waypoint), which uses the request up:
// it was asked for, routes may be offered, the transfer window exists and
// the route is stored, not being drawn or edited.
bool TakeRouteOffer(shell::RouteExchangeState& state, const shell::R_typ& route, bool transferWindow);

}  // namespace mainwindow
