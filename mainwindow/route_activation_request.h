#pragma once

// The route transfer window's import may ask for the imported route to be
// activated from a waypoint (RouteExchangeState::pendingActivation and its
// index). The main window carries the request out: its 100 ms cycle starts
// the activation, and the activation itself steers to at least that
// waypoint and offers the monitored route to the other station.

#include <functional>

#include "shell/route_types.h"

// The 100 ms cycle's part. A request with an index is dropped when the
// primary route shows a waypoint error; otherwise, once the activate
// button is enabled, it is taken and true is answered: activate now.
bool TakePendingActivation(RouteExchangeState& state, bool waypointError, bool activateEnabled);

// At the start of an activation: a taken request's index raises the steered
// waypoint index to at least it and is used up.
void ApplyActivationIndex(RouteExchangeState& state);

// At the end of an activation: while routes may be offered, the monitored
// route goes to the other station with the waypoint after the steered one.
void OfferActivatedRoute(const RouteExchangeState& state,
                         const std::function<void(bool monitored, int nextWaypoint)>& queueForSend);
