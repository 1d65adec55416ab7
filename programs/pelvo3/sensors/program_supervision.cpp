#include "programs/pelvo3/sensors/program_supervision.h"

#include <algorithm>

#include "alerts/alarm_manager.h"
#include "mainwindow/commands/settings_pages.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/context/program_autopilot_command.h"
#include "routemonitor/monitor_types.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/output/output_state.h"
#include "sensors/autopilot_input.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/globals.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace {

// Track control is on the bridge unless the autopilot type says there is none.
bool TrackControlAvailable() { return shell::SettingsBlock.tcApType != 3; }

}  // namespace

ProgramSupervision::ProgramSupervision(ProgramContext& context, mainwindow::MainWindow& window)
    : context_(context), window_(window), ports_(context.sensors.ports) {}

bool ProgramSupervision::TrackModeSettled(const ProgramContext& context) {
    return context.records.ownShip.autopilotMode == 'T' && sensors::routeMonitorLink.turnCountdown == 0;
}

bool ProgramSupervision::AutopilotTakesWheelOver(const ProgramContext& context) {
    return TrackControlAvailable() && shell::SettingsBlock.tcApType == 2 && context.records.ownShip.autopilotMode == 'T';
}

// The autopilot's reports start them; they run down here, so the track
// button and the stop alert are free again once they end.
void ProgramSupervision::SteeringCountdowns() {
    sensors::RouteMonitorLink& link = sensors::routeMonitorLink;
    if (link.routeChangeHold > 0) --link.routeChangeHold;
    if (link.turnCountdown > 0) --link.turnCountdown;
}

// A new leg waits for the type 2 autopilot to confirm track mode; then it
// is told the waypoint after the next.
void ProgramSupervision::NextWaypoint() {
    int32_t to = -1;
    if (steeredWaypoint)
        to = steeredWaypoint();
    else if (const MonitoredRoute* monitor = context_.services.routeMonitoring; monitor && monitor->state().monitoring)
        to = monitor->state().fromWaypoint;
    const auto waypoint = nextWaypoint_.Second(shell::SettingsBlock.tcApType, to, context_.records.primaryRoute.count,
                                               sensors::routeMonitorLink.trackModeConfirm);
    if (waypoint) SendAutopilot(11, 'D', static_cast<float>(*waypoint));
}

void ProgramSupervision::SendAutopilot(unsigned kind, char letter, float value) {
    if (autopilotSent) autopilotSent(kind, letter, value);
    SendProgramAutopilotCommand(context_, ports_, kind, letter, value);
}

void ProgramSupervision::Second() {
    alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
    if (TrackControlAvailable()) {
        SteeringCountdowns();
        NextWaypoint();
        // The manager's clock runs with its own tick: while it exists its time is recent.
        if (stopCountdowns_.Tick(manager != nullptr) && manager) {
            manager->ClearAlert(kTrackControlKey, kTrackControlCode);
            manager->RaiseAlert(kTrackStoppedKey, kTrackStoppedCode);
        }
    }
    // The wheel-over controls are on the settings window's safety page,
    // when it was made; it takes the state again when it is made.
    if (auto* pages = context_.windows ? context_.windows->Find<mainwindow::SettingsPages>(kSettingsPagesWindow) : nullptr)
        pages->LockWheelOver(AutopilotTakesWheelOver(context_));
    StopSequence(manager);
    Integrity(manager);
}

// Track mode ended on the autopilot's side: the track button waits, a
// settled track mode goes to heading mode, and the route display follows.
void ProgramSupervision::StopSequence(alerts::AlarmManager* manager) {
    sensors::RouteMonitorLink& link = sensors::routeMonitorLink;
    if (link.trackStopDelay != 3) return;
    link.trackStopDelay = 2;
    mainwindow::Controls& controls = window_.WindowControls();
    controls.SetEnabled("btnApTrack", false);
    if (TrackModeSettled(context_)) {
        window_.RunCommand("btnApHdgClick");
        if (manager) {
            manager->ClearAlert(kTrackControlKey, kTrackControlCode);
            manager->RaiseAlert(kTrackStoppedKey, kTrackStoppedCode);
        }
    }
    controls.SetVisible("WpPanel", false);
    link.trackFlag = false;
    link.routeDisplayUpdate = 2;
}

// The navigation system's heartbeat and status report both gone: its
// integrity letters no longer hold.
void ProgramSupervision::Integrity(alerts::AlarmManager* manager) {
    targets::TargetSentenceRouter& router = context_.sensors.targetRouter;
    if (!integrity_.Observe(router.heartbeatCountdown, router.nsr.validity)) return;
    std::fill(std::begin(router.nsr.letters), std::end(router.nsr.letters), 'N');
    shell::integrityLetters = shell::StatusLetters{};
    if (manager) manager->RaiseAlert(kIntegrityAlertKey, kIntegrityAlertCode);
}

}  // namespace pelvo3
