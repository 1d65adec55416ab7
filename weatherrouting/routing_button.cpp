#include "weatherrouting/routing_button.h"

namespace SWRouting {

RoutingButtonState RoutingButtonFor(const RoutingButtonInputs& in) {
    RoutingButtonState state;
    state.visible = in.managerExists && in.routingEnabled;
    // A route being drawn or edited, or one the route list is changing, is
    // not the stored route a request would be made for.
    state.enabled =
        state.visible && !in.routeListShown && !in.routeGenerationShown && in.activeRouteMode == 1;
    state.image = in.hasResult ? kImageResult : kImageNoResult;
    return state;
}

}  // namespace SWRouting
