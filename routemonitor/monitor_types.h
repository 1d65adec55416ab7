#pragma once

// What route monitoring reads and keeps: the own ship as the monitor sees it,
// the settings it follows, its state from one cycle to the next and the
// results it publishes. Plain records; the main thread owns them.

#include <cstdint>

#include "shell/route_types.h"

namespace routemonitor {

// The own ship of the selected navigation sources.
struct OwnShipInput {
    shell::ChartPoint position;
    bool positionValid = false;
    float cog = 0;             // degrees true
    float sog = 0;             // knots
    float steeringCourse = 0;  // course over ground or heading, as dead reckoning uses it
    int64_t now = 0;           // seconds since 1970, UTC
};

// The settings and program-wide switches the monitor follows.
struct MonitorSettings {
    int wheelOverDistance = 10;  // 0.01 NM; negative switches the wheel-over test off
    bool waypointAlarm = false;
    bool trackCourseAsCts = true;
    int ctsSmoothDistance = 0;  // 0.01 NM
    bool offCourseAlarmEnabled = false;
    int offCourseAlarmLimit = 50;  // 0.1 degree
    int laneDelta = 0;             // tc_lane_delta
    int autopilotType = 0;         // tc_ap_type
    bool selectWpAccess = false;
    bool trackControlAvailable = false;  // off when the autopilot type is 3
    char autopilotMode = ' ';            // steering mode reported by the autopilot; 'T' track
    int firstWarningSeconds = 120;       // approach warnings before the wheel-over line
    int secondWarningSeconds = 30;
    bool standby = false;  // route alarms switched off (ckNoAlarm)
    int timeZone = 0;      // 10-minute units
    int etaTimeZone = 0;   // hours
    int etaTimeMode = 0;   // 0 UTC, 1 local, 2 local minus the ETA time zone
    bool etaActualSpeed = false;
    // A required arrival time at a waypoint (speed to go); -1 none.
    int requiredArrivalWaypoint = -1;
    int64_t requiredArrivalTime = 0;  // seconds since 1970
};

// The monitor's state between cycles. Activation sets it, every cycle moves it.
struct MonitorState {
    bool monitoring = false;  // monitoring is on
    int32_t fromWaypoint = 0;  // the waypoint being steered to; the leg runs from it - 1
    int32_t toWaypoint = -1;   // the next stop, -1 when not monitoring
    bool inTurn = false;           // a waypoint was just passed: in the turn at fromWaypoint - 1
    bool turnStartPassed = false;  // on the turn arc
    int32_t activationCountdown = 0;
    int32_t graceCountdown = 0;  // cycles before cross-track alerts
    int32_t sentenceResendCounter = 0;
    int32_t autopilotTurnCounter = 0;

    int32_t toWaypointShown = -1;
    bool finalPassed = false;
    bool abeamPassed = false, wheelOverReached = false, lineCrossed = false;
    bool firstWarning = false, secondWarning = false, finalWarning = false;
    int32_t firstWarningInstance = 0;  // the instance the first warning was raised with
    bool offTrackAlert = false;
    bool courseDifferenceAlert = false;
    bool offTrackAccepted = false;  // the mariner accepted monitoring while off track
    bool onTrackConfirmed = false;  // the ship was found within the lane after activation
    // Off track at activation and nobody was asked: the check repeats every
    // cycle until the ship is on track, while everything else runs normally.
    bool activationCheckRepeats = false;
    int32_t arrivalMinute = -1;
    bool waypointInfoShown = false;
    int32_t lastCriticalPoint = -1;
    // No valid own position in the last cycle: nothing was computed.
    bool positionLost = false;
};

// What one monitoring cycle computed.
struct MonitorResults {
    double crossTrack = 0;  // NM, positive when the ship is to port of the track
    float courseToSteer = 0;
    float distanceToWheelOver = 0;  // NM
    float bearingToTurnStart = 0;
    float remainingTurn = 0;  // NM
    float distanceToGo = 0;   // NM to the next stop
    double timeToGo = 0;      // hours to the next stop, delays not included
    double etaHours = -1;     // hours to the next stop with delays, -1 unknown
    int64_t eta = 0;          // seconds since 1970; 0 unknown
    double speedToGo = -1;    // knots, -1 when no arrival time is set or no time is left
    // Copies for the conning display and the outputs.
    float shownCourseToSteer = 0;
    float nextLegCourse = -1;     // -1 on the last leg
    double hoursToWheelOver = -1;  // -1 when the speed is 0
    float lane = 0;                // NM
    float courseDeviation = 0;     // degrees, -180..180
    float arcCourse = 0;
};

}  // namespace routemonitor
