#pragma once

// The one-second supervision of track control and the integrated
// navigation system in the running program: the steering countdowns the
// autopilot's reports start (the hold after a route change, the turn into
// the track), the integrity countdowns of the
// navigation system's heartbeat and status report (their loss blanks the
// integrity letters and raises the alert), the stop countdowns of track
// control, and the stop sequence the autopilot's report starts when track
// mode ends without the mariner's command. Main thread only.

#include <cstdint>
#include <functional>

#include "sensors/output/com_port_output.h"
#include "shell/cycles/track_supervision.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace alerts {
class AlarmManager;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramSupervision {
public:
    ProgramSupervision(ProgramContext& context, mainwindow::MainWindow& window);

    // After the sensor side's second (its countdowns have moved).
    void Second();

    // The autopilot steers the track and has settled in it (no turn into
    // the track is still running).
    static bool TrackModeSettled(const ProgramContext& context);
    // A type 2 autopilot steers the track and takes its wheel-over from its
    // own reports: the mariner's wheel-over is not his to change meanwhile.
    static bool AutopilotTakesWheelOver(const ProgramContext& context);

    // The stop countdowns, started by the track-control code.
    cycles::TrackStopCountdowns& StopCountdowns() { return stopCountdowns_; }

    // The waypoint steered to while the route is monitored, -1 otherwise
    // (the route monitor's when not set).
    // Test seam: the program leaves it empty.
    std::function<int32_t()> steeredWaypoint;
    // Each autopilot command as it goes out (kind, letter, value).
    // Test seam: the program leaves it empty.
    std::function<void(unsigned, char, float)> autopilotSent;

    static constexpr int kIntegrityAlertKey = 2038, kIntegrityAlertCode = 1038;
    static constexpr int kTrackStoppedKey = 1560, kTrackStoppedCode = 560;
    static constexpr int kTrackControlKey = 1562, kTrackControlCode = 562;

private:
    void Integrity(alerts::AlarmManager* manager);
    void StopSequence(alerts::AlarmManager* manager);
    void SteeringCountdowns();
    void NextWaypoint();
    void SendAutopilot(unsigned kind, char letter, float value);

    ProgramContext& context_;
    mainwindow::MainWindow& window_;
    cycles::IntegritySupervision integrity_;
    cycles::TrackStopCountdowns stopCountdowns_;
    cycles::NextWaypointRequest nextWaypoint_;
    sensors::output::ComPortTableOutput ports_;  // the autopilot's port among them
};

}  // namespace pelvo3
