#pragma once

// Route monitoring in the running program: the monitor's state and results,
// the snapshot the output threads read, and the binding of its alerts to the
// alert manager. The main cycle activates the route when it changed and
// runs one monitoring step after the own-ship update; the output side copies
// the published snapshot into what its threads read. Main thread only,
// except the snapshot store.

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "programs/pelvo3/context/program_services.h"
#include "routemonitor/critical_points.h"
#include "routemonitor/monitor_panel_texts.h"
#include "routemonitor/monitor_panel_view.h"
#include "routemonitor/position_jump.h"
#include "routemonitor/route_activation.h"
#include "routemonitor/route_monitor.h"

#include <functional>
#include <memory>
#include <string>

#include "shell/common/hook_slots.h"

namespace mainwindow {
class Controls;
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

class ProgramRouteMonitor : public shell::HookOwner, public RouteMonitorControl, public RouteMonitorReadouts {
public:
    explicit ProgramRouteMonitor(ProgramContext& context);
    ~ProgramRouteMonitor();
    ProgramRouteMonitor(const ProgramRouteMonitor&) = delete;
    ProgramRouteMonitor& operator=(const ProgramRouteMonitor&) = delete;

    // Enters the context; the cycles find it there from now on.
    void Start();
    void Stop();

    // The route bar's "btnActivate" and its command "btnActivateClick";
    // the button is enabled while the primary route can be activated.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    // An explicit activation (the activate button, a received route, the
    // demo's new start): monitoring starts again from the own ship now.
    void Activate() override;
    // The same from the next main cycle, once the route is not being edited.
    void RequestActivation() override;
    // Not drawn or edited, an id and two waypoints.
    bool PrimaryCanBeActivated() const;
    // Why the primary route cannot be activated now; empty when it can.
    std::string WhyPrimaryCannotBeActivated() const;
    // The route bar's "Activate": the primary route (route 1) is activated
    // from the next cycle; what came of it, or why it cannot, is told.
    void ActivatePressed();
    void RoutesSwapped() override;
    // The monitored route as the mariner knows it: its slot and its name.
    std::string MonitoredRouteName() const;
    // Tells the mariner what a press of "Activate" came to (the status line).
    PELVO_HOOK_SLOT(tell, void(const std::string& text));
    // The activate button starts the route check too, where monitoring
    // does not start it itself.
    PELVO_HOOK_SLOT(checkRoute, void());
    // One monitoring step of the main cycle.
    void Tick(const routemonitor::CycleGate& gate) override;
    bool EndMonitoring(const std::function<bool()>& confirm) override;
    // The ten-second check of the critical points along the route.
    void TenSecondTick() override;
    // The critical-point alert was acknowledged.
    void CriticalPointAcknowledged() override;

    const routemonitor::MonitorState& state() const override { return state_; }
    // The route sentences go out again now and are repeated (dead
    // reckoning took over the position the autopilot steers by).
    void RequestSentenceResend() override;
    // The chart's clicks chose the next stop or shifted the steered waypoint.
    void SetWaypoints(int32_t from, int32_t to, int32_t toShown) override {
        state_.fromWaypoint = from;
        state_.toWaypoint = to;
        state_.toWaypointShown = toShown;
    }
    const routemonitor::MonitorResults& results() const override { return results_; }
    // The conning display's ETA shows the speed to go (a click on it switches).
    bool speedToGoDisplay = false;
    bool SpeedToGoShown() const override { return speedToGoDisplay; }
    void ShowSpeedToGo(bool on) override { speedToGoDisplay = on; }
    const routemonitor::MonitorPanelTexts& panelTexts() const override { return texts_; }
    // What the monitoring window shows, kept up with the texts.
    const routemonitor::MonitorPanelView& panelView() const override { return panel_.view(); }
    // The language's text for the final waypoint on the panel.
    std::string finalWaypointText = "Final WP";
    const routemonitor::MonitorSnapshotStore& snapshots() const override { return store_; }
    // The route totals for the ACR output; a route changed since its
    // activation counts as none until it is activated.
    routemonitor::AcrRouteData AcrRoute() const override;
    routemonitor::MonitorHooks& hooks() override { return hooks_; }
    routemonitor::ActivationHooks& activationHooks() override { return activation_; }
    // The panel texts and view changed in this cycle (the monitoring window
    // shows them at once, as the chart's panel does when it paints next).
    PELVO_HOOK_SLOT(panelUpdated, void());
    void SetPanelUpdated(std::function<void()> updated) override { panelUpdated = std::move(updated); }
    // Monitoring was switched on by an activation (the route is checked then).
    PELVO_HOOK_SLOT(onMonitoringStarted, void());
    routemonitor::CriticalPointHooks& criticalPointHooks() { return criticalHooks_; }

    // What the monitor follows, from the settings as they are now.
    routemonitor::MonitorSettings Settings() const;

private:
    // The monitor's redraws, route sentences, autopilot commands and chart
    // scale go to the parts that offer them, once the program runs.
    void BindProgramHooks();
    // A changed route is activated by itself; monitoring then starts only
    // with the route-activation setting on, or on request.
    void ActivateNow(bool requested);
    routemonitor::OwnShipInput OwnShip() const;
    routemonitor::RouteAlerts* Alerts();
    routemonitor::PanelOptions PanelOptionsNow(const routemonitor::MonitorSettings& settings) const;
    // Which route was activated last: a different one is activated anew.
    struct RouteSignature {
        int32_t id = 0, count = 0;
        shell::ChartPoint first, last;
        friend bool operator==(const RouteSignature&, const RouteSignature&) = default;
    };
    static RouteSignature SignatureOf(const shell::R_typ& route);
    // The secondary route changed while it is the active one: activation
    // stores it and writes its file; monitoring stays with the primary.
    void TakeChangedSecondary(bool programRunning);
    RouteSignature activated_;
    RouteSignature secondarySeen_;
    bool activationRequested_ = false;
    bool pressed_ = false;  // the pending activation came from "Activate"
    mainwindow::Controls* controls_ = nullptr;
    int activateEnabled_ = -1;  // as last shown on the button; -1 not yet

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    routemonitor::MonitorState state_;
    routemonitor::MonitorResults results_;
    routemonitor::MonitorSnapshotStore store_;
    routemonitor::RouteMonitor monitor_{state_, results_, &store_};
    routemonitor::MonitorPanelTexts texts_;
    routemonitor::MonitorPanelModel panel_;
    routemonitor::MonitorHooks hooks_;
    // A jump of the own position chooses the leg again.
    routemonitor::PositionJumpWatch jumps_;
    routemonitor::CriticalPointHooks criticalHooks_;
    // What activation asks of the program, bound once.
    routemonitor::ActivationHooks activation_;
    class AlertBinding;
    std::unique_ptr<AlertBinding> alerts_;
};

}  // namespace pelvo3
