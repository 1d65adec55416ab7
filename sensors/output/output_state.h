#pragma once

// What the output threads read of the program's state, as one fixed-size
// copy. The main thread fills it from the own ship, the monitored route, the
// route monitor, the autopilot state and the settings, and publishes it
// under the store's lock just before it wakes the output thread; the thread
// copies it out under the same lock and composes only from its copy. So a
// sentence never mixes values of two main-thread cycles, and nothing a
// thread reads can change under it.
//
// The few values the composer hands back (consumed requests, the route
// output countdown, the track button) live in OutputRequests as atomics.

#include <atomic>
#include <cstdint>

#include "platform/win/locks.h"
#include "sensors/output/output_settings.h"

namespace sensors::output {

constexpr int kRouteWaypointSlots = 500;

struct OwnShipOutput {
    float cog = 0, sog = 0;  // degrees, knots
    float heading = 0;
    int32_t headingCountdown = 0;  // seconds, above 0 = valid
    float rateOfTurn = 0;          // degrees per minute
    float waterSpeed = 0;
    float groundSpeedLong = 0, groundSpeedBow = 0, groundSpeedStern = 0;
    float depth = 0;
    float trueWindDirection = 0, trueWindSpeed = 0;
    float relativeWindAngle = 0, relativeWindSpeed = 0;
    float rudderAngle = 0;
    char positionText[32] = {};  // "ddmm.mmm,N,dddmm.mmm,E"
    int32_t lon = 0, lat = 0;    // chart units
    double latitudeDeg = 90.0;   // 90 or more: no position
    int32_t fixQuality = 0;      // 0 none, 1 GPS, 2 differential, 3 precise
    int32_t satellites = 0;
    int32_t positionMode = 0;  // 11 dead reckoning
    bool simulation = false;
    int32_t displayMode = 0;  // 0 day, 1 dusk, 2 night
    int32_t statusBits = 0;
    int32_t utcHours = 0, utcMinutes = 0, utcSeconds = 0;
    int32_t sensorYear = 0, sensorMonth = 0, sensorDay = 0;  // year with century
    int32_t sensorDateCountdown = 0;
    int32_t position1Countdown = -1, position2Countdown = -1;
    int32_t cogSog1Countdown = -1, cogSog2Countdown = -1;
    int32_t sensorLossCounter = 0;
};

// The local clock record of the one-second timer and the ship's time.
struct ClockOutput {
    int32_t localDay = 1, localMonth0 = 0, localYear2 = 0;  // month 0..11, year - 2000
    int32_t shipHours = 0, shipMinutes = 0, shipSeconds = 0, shipMillis = 0;
    int32_t shipDay = 1, shipMonth = 1, shipYear = 2000;
};

struct RouteWaypointOutput {
    int32_t lon = 0, lat = 0;  // chart units
    float legCourse = 0;       // of the leg that starts here
    float legLength = 0;       // NM
    uint16_t speed = 0;        // 0.1 kn, 0 = route default
    uint16_t lane = 0;         // 0.01 NM, 0 = route default
    uint16_t turnRadius = 0;   // 0.01 NM, 0 = route default
};

struct RouteOutput {
    int32_t routeId = 0;          // 0 none, 0xFFFF assembled from received sentences
    int32_t selectedRouteId = 0;  // of the route selected for display
    int32_t count = 0;
    int32_t state = 0;  // 1 activated, 3 being edited
    int16_t defaultSpeed = 0, defaultLane = 0, defaultTurnRadius = 0;
    RouteWaypointOutput wp[kRouteWaypointSlots];

    bool Has(int index) const { return index >= 0 && index < count && index < kRouteWaypointSlots; }
    double TurnRadiusNm(int index) const;  // route default when 0
    double LaneNm(int index) const;        // route default when 0
    double SpeedKn(int index) const;       // route default when 0
};

struct RouteMonitorOutput {
    int32_t toWaypoint = 0;  // destination index of the current leg
    bool turnFlag = false;
    bool monitoring = false;
    bool routeChanged = false;
    int32_t settleCountdown = 0;
    float courseToSteer = 0, nextCourse = -1;
    float distanceToGo = 0;
    double timeToGo = -1;
    float courseDeviation = 0;
    float distanceToFinal = 0;
    bool arrived = false, passed = false;
    double crossTrackError = 0;  // NM, positive = right of track
    int32_t headingModeCountdown = 0;
    int32_t trackModeCountdown = 0;  // turnCountdown
};

struct AutopilotOutput {
    char modeLetter = '-';
    char lastPessdMode = ' ';
    int32_t statusCountdown = 0;  // renewed by the autopilot status sentence
    float setValues[2] = {};      // the two set values of the status
    float statusValues[4] = {};   // values of the status sentence
    char statusModeLetter = ' ';
    bool panelShown = false;  // autopilot window shown
    float panelCourse = 0;
};

struct AlertOutput {
    int32_t indicationLevel = 0;  // 0..3
    int32_t displayedNumber = 0;  // 0 none
    char displayedText[64] = {};
};

struct OutputState {
    OutputSettings settings;
    OwnShipOutput ownShip;
    ClockOutput clock;
    RouteOutput route;
    RouteMonitorOutput monitor;
    AutopilotOutput autopilot;
    AlertOutput alert;
    bool replayRunning = false;
    int32_t operatorIdleCounter = -1;  // seconds, -1 idle for 30 s or more
    bool cameraTracking = false;
    int32_t cameraLon = 0, cameraLat = 0;  // chart units
    int32_t navtexReceiverPort = -1;       // learned, 0..11
};

// Copies only the used parts of the waypoint and candidate tables.
void CopyOutputState(const OutputState& from, OutputState& to);

// The published copy. Publish on the main thread, Read on the output thread.
class OutputStateStore {
public:
    void Publish(const OutputState& state);
    void Read(OutputState& out) const;
    // Only the settings, for the queue writers.
    void ReadSettings(OutputSettings& out) const;
    std::uint64_t generation() const { return generation_.load(); }

private:
    mutable ordan::util::CritSection lock_;
    OutputState state_;
    std::atomic<std::uint64_t> generation_{0};
};

// Values exchanged between the main thread and the composer.
class OutputRequests {
public:
    std::atomic<bool> watchAlarmEvent{false};
    std::atomic<bool> navtexQuery{false};
    // Seconds; 0 forces a route output, -1 after the route-cleared output.
    std::atomic<int32_t> routeOutputCountdown{0};
    std::atomic<int32_t> trackButtonHoldOff{0};
    // -1 untouched, 0 disable, 1 enable: the main window applies it.
    std::atomic<int32_t> trackButtonState{-1};
};

}  // namespace sensors::output
