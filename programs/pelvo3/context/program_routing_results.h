#pragma once

// Weather routing as the other parts use it: the results of the two route
// slots and their window, and the route commands that take the results
// with their routes. The context holds it while weather routing runs.

namespace SWRouting {
class SWRoutingManager;
namespace ui {
class SWRoutingWindow;
}
}  // namespace SWRouting

namespace pelvo3 {

class RoutingResults {
public:
    // Null before Start.
    virtual SWRouting::SWRoutingManager* manager() = 0;
    virtual SWRouting::ui::SWRoutingWindow* window() = 0;
    // Route 1 or 2 made active; primary and secondary exchanged.
    virtual void Route(int slot) = 0;
    virtual void SwapRoutes() = 0;
    // A slot whose route changed takes that route's routing response, or none.
    virtual void LoadRoutingResult() = 0;

protected:
    virtual ~RoutingResults() = default;
};

}  // namespace pelvo3
