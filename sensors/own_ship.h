#pragma once

// The own-ship state: what the sensor inputs know about the own ship. It is
// written on the main thread only (the input dispatcher, the one-second
// sensor tick, replay) and read there freely. Other threads (the output
// threads) never read it directly: the main thread publishes a copy after
// each batch of changes, and TakeOwnShipSnapshot() hands out that copy. The
// publication lock guards nothing else and is never held while other code
// runs, so it cannot take part in a lock cycle.

#include <cstdint>

namespace sensors {

// A position in chart units (2^32 per 360 degrees).
struct ChartPosition {
    int32_t lon = 0;
    int32_t lat = 0;
    friend bool operator==(const ChartPosition&, const ChartPosition&) = default;
};

// One position source (position 1 or position 2) with its course and speed.
struct PositionSource {
    ChartPosition position;
    ChartPosition previousPosition;
    bool unchanged = false;   // the last fix equalled the one before
    int16_t talkerIndex = 0;  // talker of the last accepted fix, 99 unknown
    int8_t quality = 0;       // 0 none, 1 GPS, 2 differential, 3 precise, 4 RTK fixed, 5 RTK float
    uint8_t satellites = 0;
    double hdop = 0.0;
    char navStatus = ' ';
    float cog = 0.0f;  // degrees true
    float sog = 0.0f;  // knots
    char cogSogFlag1 = ' ';
    char cogSogFlag2 = ' ';
};

// UTC time and date of the last ZDA or RMC (year with century).
struct SensorUtcTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int day = 0;
    int month = 0;
    int year = 0;
};

// The GNSS integrity monitor's own position record.
struct IntegrityMonitorRecord {
    ChartPosition position;
    ChartPosition previousPosition;
    bool unchanged = false;
    bool enabled = false;
    bool ready = false;
    uint8_t positionStatus = 0;
    char statusLetters[4] = {' ', ' ', ' ', ' '};
};

struct OwnShipState {
    PositionSource positionSource[2];
    SensorUtcTime utcTime;
    bool datumWgs84[2] = {true, true};  // per position source

    // The own fix: position of the selected source and its time of day.
    int32_t primaryPositionSource = 0;  // 0 position 1, 1 position 2, 2 dead reckoning
    ChartPosition ownPosition;
    bool ownPositionValid = false;
    double timeOfFix = 0.0;      // day fraction
    char positionText[32] = {};  // "%02d%06.3f,%1s,%03d%06.3f,%1s"
    int16_t fixQuality = 0;      // of the position in use, 0 = no position

    // Heading and rate of turn.
    float heading = 0.0f;
    float heading2 = 0.0f;
    float compassHeading = 0.0f;
    int8_t headingAge = 0;
    float rateOfTurn = 0.0f;
    int32_t rateOfTurnAge = 0;
    // The status bits "$PODNC" carries; the conning display keeps bits 4 to
    // 0x200, other writers the rest.
    uint32_t conningStatusWord = 0;

    // Speeds.
    float waterSpeed = 0.0f;
    int32_t waterSpeedAge = 0;
    float groundSpeedLong = 0.0f;
    float groundSpeedTrans = 0.0f;
    float sternGroundSpeedTrans = 0.0f;
    int32_t groundSpeedLongAge = -1;  // -1 until a non-zero value armed it
    int32_t groundSpeedTransAge = -1;
    int32_t sternSpeedAge = -1;

    // Rudder.
    float rudderAngle1 = 0.0f;
    float rudderAngle2 = 0.0f;
    float rudderExtra1 = 0.0f;
    float rudderExtra2 = 0.0f;
    int32_t rudderAge = 0;

    // Depth and environment.
    float depth = 0.0f;  // metres below the keel line reference
    int32_t depthAge = 0;
    float waterTemperature = 0.0f;
    float trueWindDirection = 0.0f;
    float trueWindSpeed = 0.0f;  // m/s
    float windSpeedMs = 0.0f;
    float windAngleRaw = 0.0f;
    float relativeWindAngle = 0.0f;
    float relativeWindSpeed = 0.0f;
    bool windInputRelative = false;
    double currentSet = 0.0;
    double currentDrift = 0.0;

    // Direction finder.
    float dfBearing = 0.0f;
    int16_t dfBearingInt = 0;
    uint8_t dfBearingAge = 255;  // 255 invalid

    // Radar cursor.
    float cursorRange = 0.0f;
    float cursorBearing = 0.0f;
    int32_t cursorAge = 0;

    // Autopilot reports.
    char autopilotMode = '-';
    char secondAutopilotMode = '-';
    int32_t secondAutopilotAge = 0;
    float apHeadingValue = 0.0f;
    float apCourseToSteer = -1.0f;
    float apRateValue = 0.0f;
    float apRate = 0.0f;
    float ap2Heading = -1.0f;
    float ap2Turn = -1.0f;
    float ap2Value = -1.0f;

    // Own COG and SOG as used by the display and the outputs.
    float cog = 0.0f;
    float sog = 0.0f;

    IntegrityMonitorRecord integrityMonitor;
};

// Main-window flags the sensor inputs set or read.
struct InputFlags {
    bool newFixThisCycle = false;
    bool positionValid = false;
    bool targetsChanged = false;
    bool ownShipDataChanged = false;
    bool startupCompleted = false;
    bool tcpClientConnected = false;
    bool ownAisReceived = false;
    bool replayMode = false;
    // Own-ship data came (from a sensor or the replay) since the one-second
    // cycle last cleared it: a replayed ship is not dead-reckoned on top.
    bool replayDataSeen = false;
    int32_t deadReckoningMode = 0;  // 0 off, 1, 2 automatic
    int32_t ownAisInputSlot = -1;
    bool clockCheckRequested = false;
    bool dateApplied = false;
};

// The program-wide instances.
extern OwnShipState ownShip;
extern InputFlags inputFlags;

// Publishes the present state for other threads (main thread; ParseInput
// and the sensor tick call it, other writers call it after their changes).
void PublishOwnShip();

// The last published state, for readers on other threads.
OwnShipState TakeOwnShipSnapshot();

// Back to the start-up values (also for tests).
void ResetOwnShipState();

}  // namespace sensors
