#pragma once

// The autopilot panel's logic: whether track control may be asked for (the
// sensors, speed, course and lane tests with the texts that refuse it), the
// commands the request sends in their order, and the heading request.
// Plain values; the window shows the refusals and sends the commands.

#include <functional>
#include <string>
#include <vector>

namespace mainwindow::trackcontrol {

// Track control settings of the main settings file ([Setup] tc_*).
struct Settings {
    int apType = 0;          // tc_ap_type: 0 and 2 take sentences (2 the extended set), 1 by hand
    double courseDelta = 0;  // tc_crs_delta, degrees
    int laneDelta = 0;       // tc_lane_delta: the lane factor's choice
    double speedMin = 0;     // tc_speed_min, knots
    int turnStd = 0;         // tc_turn_std, tenths
    bool classAW = true;     // tc_class_AW: heading 2 must be valid too
};

// The lane factor of a tc_lane_delta choice.
int LaneFactor(int laneDelta);

// What the check reads of the ship and the route.
struct Situation {
    // Seconds of valid data left, negative when the sensor is lost.
    int position1 = 0, position2 = 0, heading1 = 0, heading2 = 0, waterSpeed = 0;
    double speedOverGround = 0;  // knots
    double courseDeviation = 0;  // from the current leg, -180..180 degrees
    // The leg being sailed: the rhumb-line bearing from its start to the ship
    // and its course, degrees; the lane limit of its end waypoint (0.01 NM).
    double bearingFromLegStart = 0;
    double legCourse = 0;
    int laneLimit = 0;
    double crossTrack = 0;  // NM
    bool openWaypoint = false;  // a waypoint stops without a delay
};

// Language texts (section AuxText) that tell a refusal.
enum RefusalText { kSensorsLost = 26, kSpeedTooLow = 23, kCourseOff = 24, kOutsideLane = 25, kRefused = 16 };

struct Readiness {
    // The texts to show, in order; empty when track control may start.
    std::vector<int> texts;
    bool Ready() const { return texts.empty(); }
};

Readiness CheckReadiness(const Settings& settings, const Situation& situation);

// One command to the autopilot (kind, letter, value), as the output side sends it.
struct Command {
    unsigned kind;
    char letter;
    float value;
    bool operator==(const Command&) const = default;
};

// Countdowns the requests set (seconds of the sensor table's request entries).
struct ModeCountdowns {
    int trackRequest = 0;
    int headingRequest = 0;
    int headingHold = 0;
};
constexpr int kTrackRequestSeconds = 30;
constexpr int kHeadingRequestSeconds = 20;
constexpr int kHeadingHoldSeconds = 5;

// The track request's commands in sending order, for the current waypoint
// (the end of the leg being sailed) of a route of `waypoints` waypoints.
// warnSeconds is the waypoint pre-warning time.
std::vector<Command> TrackRequestCommands(const Settings& settings, int current, int waypoints, int warnSeconds);

// The whole track button: the readiness check and, when ready, the mode
// countdowns and the commands in order through send. Nothing is sent on a refusal.
Readiness RequestTrackControl(const Settings& settings, const Situation& situation, int current, int waypoints,
                              int warnSeconds, ModeCountdowns& countdowns,
                              const std::function<void(const Command&)>& send);

// The heading request; fromButton: the mariner pressed it (the hold countdown starts).
Command HeadingRequest(ModeCountdowns& countdowns, bool fromButton);
// The countdowns of an accepted track request.
void StartTrackRequest(ModeCountdowns& countdowns);

// The time zone and the radar sliders of the same panel group (the scroll
// pad is the frame's own commands).
namespace panelgroup {

constexpr int kMinTimeZoneSteps = -71;  // steps of 10 minutes
constexpr int kMaxTimeZoneSteps = 71;

// The zone as the read-only edit shows it: "+05:30", " -00:30", " -05:30".
std::string TimeZoneText(int steps);

// A time-zone change: the system's bias is set first, and only when that
// succeeds do the program's zone and the tide zone take the new value.
struct TimeZoneState {
    int steps = 0;
    std::string text = " 00:00";
};
struct TimeZoneLinks {
    std::function<bool(int biasMinutes)> setSystemBias;  // false: refused
    std::function<void(int steps)> setTideZone;          // empty: no tide manager
    std::function<void()> redoMinuteWork;
};
// False (and nothing changed) when the system refused the zone.
bool ChangeTimeZone(TimeZoneState& state, int steps, const TimeZoneLinks& links);

// The radar echo: colour mode positions "Rd", "Lo", "Hi" (0..2) and the
// strength slider "4".."10" (0..6).
struct RadarEcho {
    bool redEchoes = false;
    bool highlight = false;
    int strengthStep = 0;
    double strength = 0;
};
RadarEcho RadarEchoFromSliders(int colourPosition, int strengthPosition, int presentationMode);

}  // namespace panelgroup

}  // namespace mainwindow::trackcontrol
