#pragma once

// The port-role and output settings the output side reads. The main thread
// fills one copy from the settings block and the settings file values and
// publishes it with the rest of the output state, so an output thread never
// reads a setting while a settings dialog writes it.

#include <cstdint>

namespace shell {
struct SettingsRecord;
}  // namespace shell
namespace settingsfile {
struct SettingsFileValues;
}

namespace sensors::output {

constexpr int kSensorFunctionCount = 30;

// Port bits of port_xmit_N.
enum PortXmitBits : int32_t {
    kXmitApb = 1,
    kXmitRmb = 2,
    kXmitRmc = 4,
    kXmitRoute = 8,
};

struct OutputSettings {
    uint8_t sensorPort[kSensorFunctionCount] = {};  // sensor_port_N at [N-1]; 1..12 serial
    char sensorId[kSensorFunctionCount] = {};       // kind code of sensor_id_N at [N-1]
    int32_t portXmit[12] = {};
    int32_t portAlarm = 255;         // 0-based, 255 none
    int32_t alarmComType = 0;        // 0 contact, 1 legacy sentences, 2 bridge alert management
    int32_t vdrPort = 0;             // 1-based
    int32_t insPort = 0;             // 1-based, the port in use
    int32_t monitorForwardPort = 0;  // 1-based
    int32_t fitnessAlarmPort = 0;    // 1-based
    int32_t fitnessAlarmMode = 0;    // 0 DTR contact, 1 sentences
    bool bnwasTagInEve = false;
    int32_t tcApType = 0;
    bool trackControlAvailable = true;
    int32_t proprietaryPort = -1;  // 0-based, -1 none
    bool serialPodnAll = false;
    bool ntSendZdaRmc = false;
    int32_t draught = 0;  // decimetres
    char ecdisId[32] = {};
    bool emriSendPessdSog = false;
    bool radarXteFix = false;
    int32_t routeToRadarPort = 15003;
    int32_t installationNumber = 0;
    int32_t timeZone = 0;                      // signed 10-minute steps
    char np5000Authorisation[9] = "1EC61162";  // the value the NP5000 reports back

    // sensor_port_N (1-based N); 0 outside 1..30.
    int SensorPort(int n) const { return n >= 1 && n <= kSensorFunctionCount ? sensorPort[n - 1] : 0; }
    char SensorKind(int n) const { return n >= 1 && n <= kSensorFunctionCount ? sensorId[n - 1] : '\0'; }
};

// Fills the settings from the sensor-source table, the block and the file
// values.
void LoadOutputSettings(const shell::SettingsRecord& block, const settingsfile::SettingsFileValues& values,
                        OutputSettings& out);

}  // namespace sensors::output
