#pragma once

// The main window's routing button (btnSWRouting), kept by its one-second
// status update: shown only while routing is switched on, usable only
// while nothing else is working on the active route, and its picture
// telling whether a routing result is at hand.

namespace SWRouting {

struct RoutingButtonInputs {
    bool managerExists = false;
    bool routingEnabled = false;        // SWRouting.ini's Enabled
    bool routeListShown = false;        // the user-object list window
    bool routeGenerationShown = false;  // the route-generation window
    int activeRouteMode = 0;            // 0 empty, 1 stored, 2 being drawn, 3 being edited
    bool hasResult = false;             // the manager holds a selected result
};

// Image 19: a result is at hand; image 20: none.
constexpr int kImageResult = 19;
constexpr int kImageNoResult = 20;

struct RoutingButtonState {
    bool visible = false;
    bool enabled = false;
    int image = kImageNoResult;
};

RoutingButtonState RoutingButtonFor(const RoutingButtonInputs& in);

}  // namespace SWRouting
