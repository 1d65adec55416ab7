#pragma once

// The sensor-source table: for each of the thirty sensor functions the input
// it is taken from (port number = input slot + 1; 13..18 TCP, 19 network),
// the sentence kind it takes and, on the network, the receiver queue. With it
// the sensor settings the input handlers read.

#include <cstdint>
#include <span>

namespace net450 {
struct SensorNetSlot;
}

namespace sensors {

constexpr int kSensorFunctionCount = 30;
constexpr int kNetworkPortNumber = 19;

struct SensorSource {
    uint8_t port = 0;  // 0 none, 1..12 COM, 13..18 TCP, 19 network
    uint8_t kind = 0;  // sentence kind the function takes
    char description[21] = {};
    int32_t iecPort = 0;
    char sfi[7] = {};
    int32_t queueIndex = -1;  // receiver queue on the network, -1 none
};

// Sensor functions the input side uses.
enum SensorFunction : int {
    kFnPosition1 = 0,
    kFnPosition2 = 1,
    kFnCogSog1 = 2,
    kFnCogSog2 = 3,
    kFnHeading1 = 4,
    kFnHeading2 = 5,
    kFnSpeedLog = 6,
    kFnRadarTargets1 = 7,
    kFnRadarTargets2 = 8,
    kFnRadarCursor1 = 9,
    kFnRadarCursor2 = 10,
    kFnAis = 11,
    kFnDepth = 12,
    kFnWind = 13,
    kFnRouteInput = 14,
    kFnIntegrityMonitor = 22,
    kFnAutopilot = 23,
    kFnNavtex = 25,
    kFnTrackControl = 28,
    kFnMonitorControl = 29,
};

extern SensorSource sensorSources[kSensorFunctionCount];

// The function has this input (port test only).
bool OnPort(int function, int slot);
// The function is taken from this input and queue.
bool AcceptedFor(int function, int slot, int queueIndex);
// ... and configured with that kind.
bool AcceptedFor(int function, int slot, int queueIndex, int kind);

// Sensor and port settings read by the input handlers, taken from the
// settings block and the main settings file when a handler asks: a value
// changed on a settings page reaches the next sentence. Tests set the block.
struct InputSettings {
    int tcApType = 0;     // 0..3; 3 has no track control
    int insPort = 0;      // port number of the navigation system, 0 none
    int portAlarm = 255;  // index of the alert-system port, 255 none
    int alarmComType = 0;
    bool remoteSilence = false;
    int monitorForwardPort = 0;           // port number, 0 none
    bool enableIntegrityMonitor = false;  // enable_zuderidsync
    bool backward = false;                // reversed gyro
    int boatTransducer = 0;               // dm
    int draught = 0;                      // dm
    bool newPeerFormat = false;           // new_dezeza_format
    char autopilotAuthorisation[9] = {};  // what a type 2 autopilot must report
};

InputSettings CurrentInputSettings();

bool TrackControlAvailable();

// Takes the table from the settings block and the main settings file values.
void LoadSensorSourcesFromSettings();
// Takes the queue indices the network receiver assigned.
void TakeSensorQueueIndices(std::span<const net450::SensorNetSlot> slots);

void ResetSensorSources();

}  // namespace sensors
