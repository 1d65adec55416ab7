#pragma once

// The numbered sensor and link slots. Each has a data-valid countdown that
// the input handlers restart and the one-second watchdog runs down, and a
// present or lost status in the alert manager. Slots 0..14 are sensor
// functions 1..15 of the settings block.

namespace shell {

constexpr int kSensorTimeoutSlots = 24;

enum SensorTimeoutSlot : int {
    kTimeoutPosition1 = 0,
    kTimeoutPosition2 = 1,
    kTimeoutCogSog1 = 2,
    kTimeoutCogSog2 = 3,
    kTimeoutHeading1 = 4,
    kTimeoutHeading2 = 5,
    kTimeoutSpeedLog = 6,
    kTimeoutRadarTargets1 = 7,
    kTimeoutRadarTargets2 = 8,
    kTimeoutRadarCursor1 = 9,
    kTimeoutRadarCursor2 = 10,
    kTimeoutAis = 11,
    kTimeoutDepth = 12,
    kTimeoutRelativeWind = 13,
    kTimeoutRouteInput = 14,
    kTimeoutTimeDate = 15,
    kTimeoutAutopilot = 16,
    kTimeoutRadarOwnData1 = 17,
    kTimeoutDisplayMonitor = 18,
    kTimeoutRadarOwnData2 = 19,
    kTimeoutAlertHeartbeat = 20,
    kTimeoutAlertSystemStatus = 21,
    kTimeoutCurrentSensor = 22,
    kTimeoutAutopilotAlerts = 23,
};

}  // namespace shell
