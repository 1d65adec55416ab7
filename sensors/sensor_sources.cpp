#include "sensors/sensor_sources.h"

#include <cstring>

#include "net450/queue_setup.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

using net450::SensorNetSlot;

namespace sensors {

SensorSource sensorSources[kSensorFunctionCount];

namespace {
bool ValidFunction(int function) { return function >= 0 && function < kSensorFunctionCount; }
}  // namespace

bool OnPort(int function, int slot) {
    return ValidFunction(function) && sensorSources[function].port != 0 && sensorSources[function].port == slot + 1;
}

bool AcceptedFor(int function, int slot, int queueIndex) {
    return OnPort(function, slot) && sensorSources[function].queueIndex == queueIndex;
}

bool AcceptedFor(int function, int slot, int queueIndex, int kind) {
    return AcceptedFor(function, slot, queueIndex) && sensorSources[function].kind == kind;
}

bool TrackControlAvailable() { return shell::SettingsBlock.tcApType != 3; }

void ResetSensorSources() {
    for (SensorSource& s : sensorSources) s = SensorSource{};
}

InputSettings CurrentInputSettings() {
    const shell::SettingsRecord& b = shell::SettingsBlock;
    const auto& f = settingsfile::settingsFileValues;
    InputSettings in;
    in.tcApType = b.tcApType;
    in.insPort = f.sensors.ins_port;
    in.portAlarm = b.portAlarm;
    in.alarmComType = b.alarmComType;
    in.remoteSilence = b.remoteSilence != 0;
    in.monitorForwardPort = f.sensors.monitor_forward_port;
    in.enableIntegrityMonitor = f.program.enable_zuderidsync;
    in.backward = b.backward != 0;
    in.boatTransducer = b.boatTransducer;
    in.draught = b.draught;
    in.newPeerFormat = f.program.new_dezeza_format;
    std::memcpy(in.autopilotAuthorisation, f.trackControl.tc_ap_authorisation, sizeof in.autopilotAuthorisation);
    in.autopilotAuthorisation[sizeof in.autopilotAuthorisation - 1] = '\0';
    return in;
}

void LoadSensorSourcesFromSettings() {
    const shell::SettingsRecord& b = shell::SettingsBlock;
    const auto& f = settingsfile::settingsFileValues;
    for (int k = 0; k < kSensorFunctionCount; ++k) {
        SensorSource& s = sensorSources[k];
        s.port = b.sensorPort[k] == 17 ? kNetworkPortNumber : b.sensorPort[k];
        s.kind = b.sensorId[k];
        std::memcpy(s.description, b.sensorTxt[k], sizeof s.description);
        s.description[sizeof s.description - 1] = '\0';
        s.queueIndex = -1;
        s.iecPort = 0;
        s.sfi[0] = '\0';
        if (s.port == kNetworkPortNumber) {
            s.iecPort = f.sensors.sensor_iec_port[k];
            if (f.sensors.sensor_iec_sfi[k].size() == 6) std::memcpy(s.sfi, f.sensors.sensor_iec_sfi[k].c_str(), 7);
        }
    }
    // The type 3 autopilot keeps its input: it has no track control, but its
    // status sentences arrive there.
}

void TakeSensorQueueIndices(std::span<const SensorNetSlot> slots) {
    for (int k = 0; k < kSensorFunctionCount && k < static_cast<int>(slots.size()); ++k)
        sensorSources[k].queueIndex = sensorSources[k].port == kNetworkPortNumber ? slots[k].queue_index : -1;
}

}  // namespace sensors
