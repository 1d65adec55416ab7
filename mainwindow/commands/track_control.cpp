#include "mainwindow/commands/track_control.h"

#include <cmath>
#include <cstdio>

#include "sensors/output/autopilot_commands.h"

namespace mainwindow {

namespace trackcontrol {

namespace {

constexpr double kMaxLegAngle = 30.0;

// The angle between two directions, 0..180 degrees.
double AngleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

}  // namespace

int LaneFactor(int laneDelta) {
    switch (laneDelta) {
        case 1: return 66;
        case 2: return 50;
        case 3: return 33;
        case 4: return 25;
        case 5: return 20;
        default: return 100;
    }
}

Readiness CheckReadiness(const Settings& settings, const Situation& s) {
    Readiness r;
    if (s.position1 < 0 || s.position2 < 0 || s.heading1 < 0 || s.waterSpeed < 0 ||
        (settings.classAW && s.heading2 < 0)) {
        r.texts.push_back(kSensorsLost);
        return r;
    }
    bool refused = false;
    if (std::fabs(s.speedOverGround) < settings.speedMin) {
        r.texts.push_back(kSpeedTooLow);
        refused = true;
    }
    if (std::fabs(s.courseDeviation) > settings.courseDelta) {
        r.texts.push_back(kCourseOff);
        refused = true;
    }
    const bool onLeg = AngleBetween(s.bearingFromLegStart, s.legCourse) <= kMaxLegAngle;
    const bool inLane = std::fabs(LaneFactor(settings.laneDelta) * s.crossTrack) <= s.laneLimit + 1e-9;
    if (!onLeg || !inLane) {
        r.texts.push_back(kOutsideLane);
        refused = true;
    }
    if (s.openWaypoint) refused = true;
    if (refused) r.texts.push_back(kRefused);
    return r;
}

std::vector<Command> TrackRequestCommands(const Settings& settings, int current, int waypoints, int warnSeconds) {
    sensors::output::AutopilotCommandStep steps[16];
    const int n = sensors::output::TrackButtonCommands(settings.apType, current, waypoints,
                                                       static_cast<float>((warnSeconds / 60) * 100), settings.turnStd,
                                                       steps, 16);
    std::vector<Command> commands;
    for (int i = 0; i < n; ++i) commands.push_back({steps[i].type, steps[i].letter, steps[i].value});
    return commands;
}

Readiness RequestTrackControl(const Settings& settings, const Situation& situation, int current, int waypoints,
                              int warnSeconds, ModeCountdowns& countdowns,
                              const std::function<void(const Command&)>& send) {
    Readiness r = CheckReadiness(settings, situation);
    if (!r.Ready()) return r;
    StartTrackRequest(countdowns);
    for (const Command& c : TrackRequestCommands(settings, current, waypoints, warnSeconds))
        if (send) send(c);
    return r;
}

void StartTrackRequest(ModeCountdowns& countdowns) {
    countdowns.trackRequest = kTrackRequestSeconds;
    countdowns.headingRequest = 0;
}

Command HeadingRequest(ModeCountdowns& countdowns, bool fromButton) {
    countdowns.trackRequest = 0;
    countdowns.headingRequest = kHeadingRequestSeconds;
    if (fromButton) countdowns.headingHold = kHeadingHoldSeconds;
    return {1, 'C', 0.0f};
}

}  // namespace trackcontrol

namespace trackcontrol::panelgroup {

std::string TimeZoneText(int p) {
    char text[16];
    // Division truncates toward zero, as the zone's hours and tens of minutes do.
    if (p >= 0)
        std::snprintf(text, sizeof text, "+%02d:%d0", p / 6, p % 6);
    else if (p >= -5)
        std::snprintf(text, sizeof text, " -%02d:%d0", 0, -(p % 6));
    else
        std::snprintf(text, sizeof text, " %03d:%d0", p / 6, -(p % 6));
    return text;
}

bool ChangeTimeZone(TimeZoneState& state, int steps, const TimeZoneLinks& links) {
    if (steps < kMinTimeZoneSteps) steps = kMinTimeZoneSteps;
    if (steps > kMaxTimeZoneSteps) steps = kMaxTimeZoneSteps;
    if (!links.setSystemBias || !links.setSystemBias(steps * 10)) return false;
    state.steps = steps;
    state.text = TimeZoneText(steps);
    if (links.setTideZone) links.setTideZone(steps);
    if (links.redoMinuteWork) links.redoMinuteWork();
    return true;
}

RadarEcho RadarEchoFromSliders(int colourPosition, int strengthPosition, int presentationMode) {
    RadarEcho e;
    e.redEchoes = colourPosition == 0 && presentationMode != 0;
    e.highlight = colourPosition == 2;
    const int a = strengthPosition + 4;
    if (e.highlight) {
        e.strengthStep = a;
        e.strength = a * 0.1;
    } else {
        e.strengthStep = a + 2;
        e.strength = (a + 2) * 0.05;
    }
    return e;
}

}  // namespace trackcontrol::panelgroup

}  // namespace mainwindow
