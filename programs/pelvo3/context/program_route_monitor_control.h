#pragma once

// Route monitoring as the other parts drive it: the cycles' steps, the
// activation the chart's commands and the demo ask for, the waypoints the
// chart's clicks choose, and what the monitoring window shows and answers.
// The context holds it while route monitoring runs.

#include <cstdint>
#include <functional>

#include "programs/pelvo3/context/program_route_services.h"

namespace routemonitor {
struct CycleGate;
struct MonitorHooks;
struct ActivationHooks;
struct MonitorPanelView;
}  // namespace routemonitor

namespace pelvo3 {

class RouteMonitorControl : public MonitoredRoute {
public:
    // Activation from the next main cycle, once the route is not being edited.
    virtual void RequestActivation() = 0;
    // The two routes changed places: monitoring of the old primary route
    // ends and the new primary route is activated as a changed route.
    virtual void RoutesSwapped() = 0;
    // One monitoring step of the main cycle.
    virtual void Tick(const routemonitor::CycleGate& gate) = 0;
    // The ten-second check of the critical points along the route.
    virtual void TenSecondTick() = 0;
    // The chart's clicks chose the next stop or shifted the steered waypoint.
    virtual void SetWaypoints(int32_t from, int32_t to, int32_t toShown) = 0;
    // What the monitoring window shows, kept up with the panel texts.
    virtual const routemonitor::MonitorPanelView& panelView() const = 0;
    // The questions and the panel the monitor asks the windows for.
    virtual routemonitor::MonitorHooks& hooks() = 0;
    virtual routemonitor::ActivationHooks& activationHooks() = 0;
    // Runs when the panel texts and view changed in a cycle; empty: nothing.
    virtual void SetPanelUpdated(std::function<void()> updated) = 0;

protected:
    ~RouteMonitorControl() override = default;
};

}  // namespace pelvo3
