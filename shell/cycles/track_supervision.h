#pragma once

// Supervision of track control and of the sensors it steers by, run from
// the one-second cycle: the minute count of lost steering sensors that
// takes the autopilot out of track mode, the low-speed alert, the stop
// countdowns, the integrity countdowns of the integrated navigation
// system, and the slots whose data stopped in this second. Plain logic:
// the caller hands in the sensor states and acts on what comes back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cycles {

// The steering sensors of a minute; true when the slot's time-out is negative.
struct SteeringSensorsLost {
    bool position1 = false, position2 = false;
    bool heading1 = false, heading2 = false;
    bool log = false, monitor = false;
    bool Any() const { return position1 || position2 || heading1 || heading2 || log || monitor; }
};

// The text of the first lost steering sensor, or the time-out text when
// none is lost any more.
std::string TrackControlFailureText(const SteeringSensorsLost& lost);

class TrackControlSupervision {
public:
    // Once a minute. `trackModeSettled`: the autopilot steers in track mode
    // and the steering countdown is 0. Returns the message text in the one
    // minute the count of consecutive failing minutes reaches ten: then the
    // autopilot goes to heading mode and the mariner is told.
    std::optional<std::string> Minute(bool trackModeSettled, const SteeringSensorsLost& lost);
    int32_t Misses() const { return misses_; }

    static constexpr int32_t kMinutesToStop = 10;

private:
    int32_t misses_ = 0;
};

// The low-speed alert of track control: which pair, and whether it stands.
struct LowSpeedAlert {
    int32_t key = 0, code = 0;
    bool raise = false;
};
// `autopilotType` below 2 uses 1277/277, others 1564/564; raised only while
// track mode is settled and the speed over ground is below the minimum.
LowSpeedAlert LowSpeedCheck(int32_t autopilotType, bool trackModeSettled, double sog, double minimumSpeed);

// The two stop countdowns of track control: each runs down to -1; when the
// second ends while the first has already ended and the alert manager's
// time is recent, the "track control stopped" alert replaces the warning.
class TrackStopCountdowns {
public:
    void Start(int32_t first, int32_t second) {
        first_ = first;
        second_ = second;
    }
    // One second; true when the stop alert is to be raised now.
    bool Tick(bool alertTimeRecent);

private:
    int32_t first_ = -1, second_ = -1;
};

// The integrity messages of the integrated navigation system: its
// heartbeat and its navigation status report each restart a countdown on
// the input side. When one ends while the other is not running, the
// integrity letters become 'N' and the alert is raised, once.
class IntegritySupervision {
public:
    // One second, with the two countdowns as the input side left them.
    // True when the integrity information is lost now.
    bool Observe(int32_t heartbeat, int32_t statusReport);

private:
    int32_t heartbeat_ = 0, statusReport_ = 0;
};

// A type 2 autopilot steering the track is told the waypoint after the
// next each time it confirms track mode on a new leg: a leg change sets the
// confirmation to 1, the autopilot's status raises it to 2, and then, while
// that waypoint exists, it is sent and the confirmation cleared.
class NextWaypointRequest {
public:
    // One second. `toWaypoint`: the waypoint steered to while the route is
    // monitored, -1 otherwise. Returns the waypoint to send.
    std::optional<int32_t> Second(int32_t autopilotType, int32_t toWaypoint, int32_t waypointCount, int& confirm);

private:
    int32_t lastLeg_ = -1;
};

// The slots whose time-out passed from 1 to 0 between the two tables
// (their data stopped this second): each slot's own blanking runs once.
std::vector<int> SlotsEnded(const int32_t* before, const int32_t* after, int count);

}  // namespace cycles
