#include "sensors/sensor_input.h"

#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/ports/port_startup.h"
#include "sensors/ports/tcp_input.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/settings_block.h"

namespace sensors {

void ConfigureTcpInputsFromSettings() {
    for (int i = 0; i < kTcpInputCount; ++i) {
        if (i < kConnectedTcpInputs)
            TcpInputAt(i)->Configure(std::string(shell::TextField(shell::SettingsBlock.tcpAdr[i])), shell::SettingsBlock.tcpPort[i]);
        else
            TcpInputAt(i)->Configure("", 0);
    }
}

int StartSensorInput(const std::function<void(const std::string&)>& progress,
                     const std::function<void(const std::string&)>& failed) {
    LoadSensorSourcesFromSettings();
    LoadPortSettingsFromSettings();
    InstallOwnShipHandlers();
    ConfigureTcpInputsFromSettings();
    return OpenComPortsAtStartup(progress, failed);
}

void StopSensorInput() {
    ComPorts().CloseComPorts();
    inputFlags.ownAisInputSlot = -1;  // learned again after the next start
    for (int i = 0; i < kTcpInputCount; ++i) TcpInputAt(i)->Configure("", 0);
}

}  // namespace sensors
