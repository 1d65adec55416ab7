#include "sensors/output/output_settings.h"

#include <cstring>

#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "sensors/autopilot_input.h"
#include "sensors/sensor_sources.h"
#include "shell/globals.h"

namespace sensors::output {

void LoadOutputSettings(const shell::SettingsRecord& block, const settingsfile::SettingsFileValues& values,
                        OutputSettings& out) {
    // The sensor-source table as the input side holds it (loaded from the
    // block at start-up, with its corrections).
    for (int i = 0; i < kSensorFunctionCount; ++i) {
        out.sensorPort[i] = sensors::sensorSources[i].port;
        out.sensorId[i] = static_cast<char>(sensors::sensorSources[i].kind);
    }
    for (int i = 0; i < 12; ++i) out.portXmit[i] = block.portXmit[i];
    out.portAlarm = block.portAlarm;
    out.alarmComType = block.alarmComType;
    out.vdrPort = values.sensors.vdr_port;
    out.insPort = values.sensors.insOutputPort;
    out.monitorForwardPort = values.sensors.monitor_forward_port;
    out.fitnessAlarmPort = block.fitnessAlarmPort;
    out.fitnessAlarmMode = values.sensors.fitness_alarm_mode;
    out.bnwasTagInEve = values.alerts.bnwas_tag_in_eve;
    out.tcApType = block.tcApType;
    out.trackControlAvailable = !values.trackControl.trackControlOff;
    out.proprietaryPort = values.sensors.serialPodnPort;
    out.serialPodnAll = values.sensors.serial_PODN_all;
    out.ntSendZdaRmc = values.sensors.nt_send_zda_rmc;
    out.draught = block.draught;
    std::memset(out.ecdisId, 0, sizeof out.ecdisId);
    std::strncpy(out.ecdisId, shell::ecdisId.c_str(), sizeof out.ecdisId - 1);
    out.emriSendPessdSog = values.sensors.emri_send_pessd_sog;
    out.radarXteFix = values.program.radar_xte_fix;
    out.routeToRadarPort = values.mainWindow.route_to_radar_port;
    out.timeZone = block.timeZone;
    static_assert(sizeof out.np5000Authorisation == sizeof values.trackControl.tc_ap_authorisation);
    std::memcpy(out.np5000Authorisation, values.trackControl.tc_ap_authorisation, sizeof out.np5000Authorisation);
    out.np5000Authorisation[sizeof out.np5000Authorisation - 1] = '\0';
}

}  // namespace sensors::output
