#pragma once

// Start and end of the sensor input as the main window drives it.

#include <functional>
#include <string>

namespace sensors {

// Reads the sensor table and port settings, installs the own-ship handlers,
// opens the serial ports and configures the TCP inputs from the settings.
// `progress` and `failed` as for OpenComPortsAtStartup. Returns the ports opened.
int StartSensorInput(const std::function<void(const std::string&)>& progress,
                     const std::function<void(const std::string&)>& failed);

// Closes the serial ports and the TCP inputs.
void StopSensorInput();

// Configures TCP input i from the settings block's address and port.
void ConfigureTcpInputsFromSettings();

}  // namespace sensors
