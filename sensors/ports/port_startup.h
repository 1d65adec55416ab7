#pragma once

// Opening the serial ports at start-up, the two line signals of the alert
// contact port, and the text channel to the function keyboard panel.

#include <functional>
#include <string>

namespace win {
class IniFile;
}

namespace sensors {

// Device paths of COM1..COM12 from section "SerialDevices" (keys "COM1" ..
// "COM12") of the main settings file; a missing key keeps the default
// "/dev/ttyS0" .. "/dev/ttyS11".
void LoadComDevicePathsFromIni(const win::IniFile& ini);

// Takes the port-role settings from the settings block and the main
// settings file values.
void LoadPortSettingsFromSettings();

// The start-up loop: opens every port that is an active input, has output
// sentences, or serves the watch alarm, the VDR, the navigation system or a
// forwarding monitor controller. The function keyboard panel's port is never
// opened. `progress` gets "Open Comport %d" before each opening, `failed`
// the warning text "Error open port: %d" for each port that did not open.
// Returns the number of ports opened.
int OpenComPortsAtStartup(const std::function<void(const std::string&)>& progress,
                          const std::function<void(const std::string&)>& failed);

// Break on the alert contact port (index; 255 none). Only for a contact
// port (alert type 0) that is open.
void SetAlarmPortBreak(int portIndex, bool on);

// One DTR pulse of 25 main-cycle ticks on the alert contact port.
void PulseAlarmPortDtr(bool on);
// Called by every 100 ms main cycle: ends a pulse when its ticks are over.
void TickAlarmPortDtr();
int AlarmDtrTicksLeft();

// Hands a text command to the function keyboard panel library, when one is
// loaded; calls from the main thread and the monitor thread are serialised.
void SetFunctionKeyboardSender(std::function<void(const char*)> sender);
void SendFunctionKeyboardText(const std::string& text);

}  // namespace sensors
