#include "programs/pelvo3/network/program_net450_environment.h"

#include <cstring>

#include "sensors/sensor_sources.h"
#include "shell/network/network_settings.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

using net450::kSensorSlotCount;
using net450::Net450NetworkSettings;
using net450::SensorNetSlot;

Net450NetworkSettings ProgramNet450Environment::NetworkSettings() const {
    return Net450NetworkSettings{shell::network::systemFunctionId, shell::network::iecIp, shell::network::backupIecIp,
                                 settingsfile::settingsFileValues.sensors.capture_buffer_mb << 20};
}

void ProgramNet450Environment::LoadSensorSlots() {
    static_assert(kSensorSlotCount == shell::kSensorFunctions);
    const auto& file = settingsfile::settingsFileValues.sensors;
    for (int k = 0; k < kSensorSlotCount; ++k) {
        SensorNetSlot& slot = slots_[static_cast<std::size_t>(k)];
        slot = SensorNetSlot{};
        // 17 is an old spelling of the network source, read as the sensor
        // table reads it.
        const int port = shell::SettingsBlock.sensorPort[k];
        if (port != sensors::kNetworkPortNumber && port != 17) continue;
        slot.port = file.sensor_iec_port[k];
        const std::string& sfi = file.sensor_iec_sfi[k];
        if (sfi.size() == sizeof slot.sfi - 1) std::memcpy(slot.sfi, sfi.c_str(), sizeof slot.sfi);
    }
}

}  // namespace pelvo3
