#include "programs/pelvo3/routes/program_route_monitor.h"

#include <QStatusBar>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "alerts/alarm_manager.h"
#include "chart/view/map_view.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "programs/pelvo3/context/program_route_planner.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "routemonitor/route_math.h"
#include "routeplanning/eta_list.h"
#include "routeplanning/route_times.h"
#include "programs/pelvo3/context/program_routing_results.h"
#include "rtz/ui/rtz_transfer_dialog.h"
#include "sensors/output/output_state.h"
#include "sensors/own_ship.h"
#include "shell/cycles/initial_settings.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_info.h"
#include "userobjects/object_store.h"
#include "userobjects/ui/object_info_window.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

// The route alerts on the program's alert manager, when it runs.
class ProgramRouteMonitor::AlertBinding : public routemonitor::RouteAlerts {
public:
    explicit AlertBinding(alerts::AlarmManager& manager) : manager_(manager) {}
    void Raise(int32_t instance, int32_t code, const std::string& text) override {
        manager_.RaiseAlert(instance, code, text);
    }
    void Clear(int32_t instance, int32_t code) override { manager_.ClearAlert(instance, code); }
    void Escalate(int32_t instance, int32_t code, int32_t priority, int32_t newCode, int32_t newInstance,
                  const std::string& text) override {
        manager_.EscalateAlert(instance, code, priority, newCode, newInstance, text);
    }
    bool IsPending(int32_t instance, int32_t code) const override {
        std::vector<alerts::TAlarm> list;
        manager_.CopyAlertList(&list);
        for (const alerts::TAlarm& a : list)
            if (a.instanceKey == instance && a.code == code && a.active) return true;
        return false;
    }
    alerts::AlarmManager& manager_;
};

ProgramRouteMonitor::ProgramRouteMonitor(ProgramContext& context) : context_(context) {
    // The primary route is checked for dangers as monitoring starts and when asked.
    onMonitoringStarted = [this] {
        if (RouteChecks* checks = context_.services.routeChecks) checks->RequestCheck(1);
    };
    checkRoute = [this] {
        if (RouteChecks* checks = context_.services.routeChecks) checks->RequestCheck(1);
    };
    // The route exchange: the activated route goes to the other station
    // while routes can be offered.
    activation_.queueRouteForSend = [this](int waypointNumber) {
        if (context_.rtzTransfer)
            context_.rtzTransfer->QueueRouteForSend(&context_.records.primaryRoute, true, waypointNumber);
    };
    // The weather-routing results follow the routes at once, not at the next second.
    activation_.loadRoutingResult = [this] {
        if (context_.weatherRouting) context_.weatherRouting->LoadRoutingResult();
    };
    // The active route's file ("Data/PrimaryRoute.lst" or
    // "Data/SecondaryRoute.lst"), as the route autosave writes it.
    activation_.writeRouteFile = [this](int which) {
        if (!context_.userObjects) return;
        const bool primary = which != 2;
        context_.userObjects->AutosaveRoute(primary ? context_.records.primaryRoute : context_.records.secondaryRoute,
                                            primary);
    };
    activation_.updateHighlightNotices = [this] {
        if (context_.display) context_.display->UpdateHighlightNotices();
    };
    // A critical point reached opens its route's information.
    criticalHooks_.showRouteInfo = [this](int32_t routeId, int slot, int waypointNumber) {
        userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
        if (!store || !context_.windows) return;
        userobjects::PickedItem item;
        if (store->ReadObjectById(routeId, &item.object) != 0) return;
        item.waypointIndex = slot;
        item.waypointNumber = waypointNumber;
        if (auto* info = context_.windows->Get<userobjects::ui::ObjectInfoWindow>(mainwindow::windowname::kObjectInfo))
            info->ShowItem(item, &context_.records.primaryRoute);
    };
    // What "Activate" came to, on the status line where the route check tells its own.
    tell = [this](const std::string& text) {
        std::fprintf(stderr, "pelvo3 route monitoring: %s\n", text.c_str());
        if (context_.mainWindow)
            context_.mainWindow->statusBar()->showMessage(QString::fromLatin1(text.c_str()), 30000);
    };
    ReportHooks("MonitorHooks", hooks_);
    ReportHooks("CriticalPointHooks", criticalHooks_);
    ReportHooks("ActivationHooks", activation_);
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kRouteMonitor, "route monitor", [this] {
        // Route monitoring raises its alerts on the manager the runtime started.
        Start();
        ConnectMainWindow(*context_.mainWindow);
        BindProgramHooks();
    });
    steps_.Join(steps.stop, StopOrder::kRouteMonitor, "route monitor", [this] {
        panelUpdated = nullptr;
        Stop();
    });
}

void ProgramRouteMonitor::BindProgramHooks() {
    hooks_.requestRedraw = [this](int) {
        if (OverlayRepaint* repaint = context_.services.repaint) repaint->RequestOverlayRepaint();
    };
    hooks_.resetRouteSentenceTimer = [this] {
        if (context_.outputRequests) context_.outputRequests->routeOutputCountdown = 0;
    };
    hooks_.sendAutopilotCommand = [this](int kind) {
        if (AutopilotCommands* autopilot = context_.services.autopilot)
            autopilot->SendAutopilotCommand(static_cast<unsigned>(kind));
    };
    hooks_.setChartScale = [this](uint32_t scale) {
        if (context_.mainView) context_.mainView->SetScale(static_cast<double>(scale));
    };
}

ProgramRouteMonitor::~ProgramRouteMonitor() { Stop(); }

void ProgramRouteMonitor::Start() {
    context_.routeMonitor = this;
    context_.services.routeMonitoring = this;
    context_.services.routeReadouts = this;
}

void ProgramRouteMonitor::Stop() {
    if (context_.routeMonitor == this) context_.routeMonitor = nullptr;
    if (context_.services.routeMonitoring == this) context_.services.routeMonitoring = nullptr;
    if (context_.services.routeReadouts == this) context_.services.routeReadouts = nullptr;
    alerts_.reset();
}

routemonitor::RouteAlerts* ProgramRouteMonitor::Alerts() {
    alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
    if (!manager) {
        alerts_.reset();
        return nullptr;
    }
    if (!alerts_ || &alerts_->manager_ != manager) alerts_ = std::make_unique<AlertBinding>(*manager);
    return alerts_.get();
}

routemonitor::AcrRouteData ProgramRouteMonitor::AcrRoute() const {
    const shell::R_typ& route = context_.records.primaryRoute;
    return routemonitor::ComputeAcrRouteData(route, state_, results_, OwnShip(), Settings(),
                                             !(SignatureOf(route) == activated_));
}

routemonitor::OwnShipInput ProgramRouteMonitor::OwnShip() const {
    const sensors::OwnShipState& ship = context_.records.ownShip;
    routemonitor::OwnShipInput own;
    // Cross-track distance, passing and arrival are those of the reference
    // position the ship is drawn at (as the target CPAs are), else of the fix.
    GeoPoint at{ship.ownPosition.lon, ship.ownPosition.lat};
    own.positionValid = context_.overlay ? context_.overlay->OwnShipAt(&at) : ship.ownPositionValid;
    own.position = shell::ChartPoint{at.lon, at.lat};
    own.cog = ship.cog;
    own.sog = ship.sog;
    own.steeringCourse = ship.cog;
    // A replay's arrival times count from the replayed clock, as the clock shows it.
    const int64_t replayed = context_.records.inputFlags.replayMode && context_.reports
                                 ? context_.reports->ReplayClockSeconds()
                                 : -1;
    own.now = replayed > 0 ? replayed : static_cast<int64_t>(std::time(nullptr));
    return own;
}

routemonitor::MonitorSettings ProgramRouteMonitor::Settings() const {
    const shell::SettingsRecord& b = context_.records.settings;
    const settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    routemonitor::MonitorSettings s;
    // The setting: in track mode the distance the autopilot reports.
    s.wheelOverDistance = b.wolDist;
    s.trackCourseAsCts = f.sensors.track_course_as_cts;
    s.ctsSmoothDistance = static_cast<int>(f.sensors.emriCtsSmoothDistance * 100.0 + 0.5);
    s.offCourseAlarmEnabled = f.trackControl.off_course_alarm_enabled;
    s.offCourseAlarmLimit = static_cast<int>(f.trackControl.offCourseLimitDeg * 10.0f + 0.5f);
    s.laneDelta = b.tcLaneDelta;
    s.autopilotType = b.tcApType;
    const cycles::EndOfTrackWarnings warnings = cycles::EndOfTrackWarningTimes(b.tcWarning, b.tcApType);
    s.firstWarningSeconds = warnings.firstSeconds;
    s.secondWarningSeconds = warnings.finalSeconds;
    s.selectWpAccess = b.selectWpAccess != 0;
    s.trackControlAvailable = b.tcApType != 3 && !f.trackControl.trackControlOff;
    s.timeZone = b.timeZone;
    // The waypoint editor's required arrival gives the speed to go; the ETA list's time mode the ETAs' time.
    s.etaActualSpeed = b.wpEtaCurr != 0;
    if (const RoutePlanner* planning = context_.routePlanning) {
        s.requiredArrivalWaypoint = planning->EditorState().requiredArrivalWaypoint;
        s.requiredArrivalTime = planning->EditorState().requiredArrivalTime;
        s.etaTimeMode = planning->EtaState().timeMode;
    }
    return s;
}

ProgramRouteMonitor::RouteSignature ProgramRouteMonitor::SignatureOf(const shell::R_typ& route) {
    RouteSignature s;
    s.id = route.routeId;
    s.count = route.count;
    if (route.count > 0 && route.count <= shell::kRouteMaxWaypoints) {
        s.first = routemonitor::PositionOf(route.wp[0]);
        s.last = routemonitor::PositionOf(route.wp[route.count - 1]);
    }
    return s;
}

void ProgramRouteMonitor::Activate() { ActivateNow(true); }

void ProgramRouteMonitor::RequestActivation() {
    activationRequested_ = true;
    activated_ = RouteSignature{};
}

bool ProgramRouteMonitor::PrimaryCanBeActivated() const {
    const shell::R_typ& route = context_.records.primaryRoute;
    return route.routeId != 0 && route.count >= 2 && !route.loadPending && route.mode != 2 && route.mode != 3;
}

std::string ProgramRouteMonitor::WhyPrimaryCannotBeActivated() const {
    const shell::R_typ& route = context_.records.primaryRoute;
    if (route.routeId == 0 || route.count < 2) {
        const shell::R_typ& other = context_.records.secondaryRoute;
        if (other.routeId != 0 && other.count >= 2)
            return "route 1 has no route; only route 1 is monitored: swap the routes (R1<>R2) to monitor route 2";
        return "route 1 has no route to monitor: draw or load one first";
    }
    if (route.loadPending) return "route 1 is still being loaded";
    if (route.mode == 2 || route.mode == 3) return "route 1 is being drawn or edited: finish it first (OK)";
    return {};
}

std::string ProgramRouteMonitor::MonitoredRouteName() const {
    const shell::R_typ& route = context_.records.primaryRoute;
    const std::string name(route.name, strnlen(route.name, sizeof route.name));
    if (route.routeId == 0xFFFF) return "route 1 (temporary route)";
    return name.empty() ? "route 1 (no name)" : "route 1 \"" + name + "\"";
}

void ProgramRouteMonitor::ActivatePressed() {
    if (const std::string why = WhyPrimaryCannotBeActivated(); !why.empty()) {
        if (tell) tell("Activate: not started: " + why);
        return;
    }
    // Monitoring switched on checks the route by itself.
    if (state_.monitoring && checkRoute) checkRoute();
    RequestActivation();
    pressed_ = true;
}

void ProgramRouteMonitor::RoutesSwapped() {
    const bool was = state_.monitoring;
    // Monitoring belonged to the route that went to route 2.
    routemonitor::StopMonitoring(state_, Settings(), Alerts());
    activationRequested_ = pressed_ = false;
    panel_.Clear();
    ActivateNow(false);
    if (was && !state_.monitoring && tell)
        tell("Route monitoring ended with the swap: press Activate to monitor " + MonitoredRouteName());
}

namespace {

void ActivateCommand(ProgramContext& context, mainwindow::Controls&) {
    // The activation test and the route check are the monitor's own, not its interface's.
    if (auto* monitor = dynamic_cast<ProgramRouteMonitor*>(context.routeMonitor)) monitor->ActivatePressed();
}

}  // namespace

void ProgramRouteMonitor::ConnectMainWindow(mainwindow::MainWindow& window) {
    controls_ = &window.WindowControls();
    activateEnabled_ = -1;
    // The button is the route bar's, bound to the command as the edit tool bars are built.
    if (!window.Commands().Has("btnActivateClick")) window.Commands().Register("btnActivateClick", ActivateCommand);
}

void ProgramRouteMonitor::ActivateNow(bool requested) {
    activated_ = SignatureOf(context_.records.primaryRoute);
    activationRequested_ = false;
    routemonitor::ActivationRequest request;
    request.activateAutomatically = context_.records.settings.rtActivate != 0;
    request.activationRequested = requested;
    request.writeRouteFiles = !context_.records.settingsFile.program.unit_3;
    // The route exchange: a route received and imported with "Activate" is
    // steered from its announced waypoint on.
    shell::RouteExchangeState& exchange = context_.records.routeExchange;
    if (!exchange.pendingActivation && exchange.pendingActivationIndex >= 0) {
        request.requestedStartWaypoint = exchange.pendingActivationIndex;
        exchange.pendingActivationIndex = -1;
    }
    request.sendRoute = exchange.ready && context_.rtzTransfer;
    const routemonitor::ActivationOutcome out = routemonitor::ActivateRoute(
        context_.records.primaryRoute, state_, results_, OwnShip(), Settings(), request, hooks_, activation_);
    // The leg was chosen from this position: jumps are measured from it.
    jumps_.Restart(OwnShip());
    monitor_.Publish(context_.records.primaryRoute);
    if (out.monitoringSwitchedOn && onMonitoringStarted) onMonitoringStarted();
    if (!std::exchange(pressed_, false) || !requested) return;
    // "Activate" on a route monitored already shows its panel again, wherever it went.
    if (state_.monitoring && !out.panelShown && activation_.showMonitoringPanel) activation_.showMonitoringPanel();
    if (tell)
        tell(state_.monitoring ? "Monitoring " + MonitoredRouteName()
                               : "Activate: not started: a waypoint of " + MonitoredRouteName() +
                                     " has no room for its turn: mend it first");
}

void ProgramRouteMonitor::TakeChangedSecondary(bool programRunning) {
    shell::R_typ& secondary = context_.records.secondaryRoute;
    // One being loaded, drawn or edited waits until it is done.
    if (!programRunning || secondary.loadPending || secondary.mode == 2 || secondary.mode == 3) return;
    const RouteSignature now = SignatureOf(secondary);
    if (now == secondarySeen_) return;
    secondarySeen_ = now;
    // Changed while the primary route is the active one, it is not activated
    // (nor written): its file holds it once it is the active route and changes.
    if (context_.records.editedRoute != &secondary || secondary.routeId == 0 || secondary.count < 2) return;
    routemonitor::ActivationRequest request;
    request.primaryIsActive = false;
    request.writeRouteFiles = !context_.records.settingsFile.program.unit_3;
    routemonitor::ActivateRoute(secondary, state_, results_, OwnShip(), Settings(), request, hooks_, activation_);
}

void ProgramRouteMonitor::Tick(const routemonitor::CycleGate& gate) {
    TakeChangedSecondary(gate.programRunning);
    shell::R_typ& route = context_.records.primaryRoute;
    // Kept with the settings: a route monitored when the program ended is
    // monitored again at the next start (a request pending counts).
    context_.records.settings.primaryRouteMonitored = (state_.monitoring || activationRequested_) ? 1 : 0;
    // "Activate" is down while the route is monitored.
    if (controls_ && controls_->Has("btnActivate") && controls_->IsChecked("btnActivate") != state_.monitoring)
        controls_->SetChecked("btnActivate", state_.monitoring);
    // A route loaded, replaced or removed since the last activation; one
    // being drawn or edited waits until it is done.
    if (controls_) {
        const int enabled = PrimaryCanBeActivated() ? 1 : 0;
        if (enabled != activateEnabled_) controls_->SetEnabled("btnActivate", enabled != 0);
        activateEnabled_ = enabled;
    }
    if (!(SignatureOf(route) == activated_) && route.mode != 2 && route.mode != 3 && gate.programRunning) {
        if (route.routeId == 0 || route.count < 2) {
            activated_ = SignatureOf(route);
            activationRequested_ = false;
            state_.monitoring = false;
            state_.toWaypoint = -1;
            monitor_.Publish(route);
            // Monitoring ended: the route no longer shows itself.
            if (context_.display) context_.display->UpdateHighlightNotices();
        } else {
            ActivateNow(activationRequested_);
        }
        return;
    }
    const routemonitor::OwnShipInput own = OwnShip();
    const routemonitor::MonitorSettings settings = Settings();
    if (state_.monitoring && route.count >= 2 && gate.programRunning && !gate.routeChangePending) {
        // Without a valid position no figure is the ship's: the panels say
        // the position is missing and show none.
        if (!own.positionValid) {
            jumps_.Step(own);
            const bool wasLost = state_.positionLost;
            monitor_.PositionLost(route, settings, Alerts());
            const routemonitor::PanelOptions options = PanelOptionsNow(settings);
            texts_ = routemonitor::NoPositionPanelTexts(route, state_, options);
            panel_.Update(route, state_, texts_, options);
            if (!wasLost && hooks_.requestRedraw) hooks_.requestRedraw(routemonitor::redraw::kNextStop);
            if (panelUpdated) panelUpdated();
            return;
        }
        // After a jump the leg the ship was on says nothing about where it is.
        if (jumps_.Step(own)) routemonitor::ChooseLegAgain(route, state_, own, hooks_);
    }
    const routemonitor::CycleOutcome out = monitor_.Monitor(route, own, settings, gate, Alerts(), hooks_);
    if (out.ran && !out.waypointPassed) {
        const routemonitor::PanelOptions options = PanelOptionsNow(settings);
        texts_ = routemonitor::BuildPanelTexts(route, state_, results_, own, settings, options);
        panel_.Update(route, state_, texts_, options);
        if (panelUpdated) panelUpdated();
    }
    if (!state_.monitoring && panel_.view().monitoring) panel_.Clear();
}

routemonitor::PanelOptions ProgramRouteMonitor::PanelOptionsNow(const routemonitor::MonitorSettings& settings) const {
    routemonitor::PanelOptions options;
    options.trackControlAvailable = settings.trackControlAvailable;
    options.trackCourseAsCts = settings.trackCourseAsCts;
    options.finalWaypointText = finalWaypointText;
    options.speedToGoDisplay = speedToGoDisplay;
    return options;
}

void ProgramRouteMonitor::TenSecondTick() {
    routemonitor::CheckCriticalPoints(context_.records.primaryRoute, state_, OwnShip(), Alerts(), criticalHooks_,
                                      hooks_);
}

void ProgramRouteMonitor::CriticalPointAcknowledged() {
    routemonitor::AcknowledgeCriticalPoint(context_.records.primaryRoute, state_, hooks_);
}

bool ProgramRouteMonitor::EndMonitoring(const std::function<bool()>& confirm) {
    const bool ended = routemonitor::EndRouteMonitoring(context_.records.primaryRoute, state_, Settings(), Alerts(),
                                                        confirm, hooks_);
    if (ended) monitor_.Publish(context_.records.primaryRoute);
    return ended;
}

void ProgramRouteMonitor::RequestSentenceResend() {
    state_.sentenceResendCounter = 3;
    if (hooks_.resetRouteSentenceTimer) hooks_.resetRouteSentenceTimer();
}

}  // namespace pelvo3
