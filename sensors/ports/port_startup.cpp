#include "sensors/ports/port_startup.h"

#include <cstdio>
#include <mutex>

#include "platform/serial/serial_device.h"
#include "platform/win/ini_file.h"
#include "sensors/ports/port.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace sensors {

namespace {

int dtrTicks = 0;
std::mutex keyboardMutex;
std::function<void(const char*)> keyboardSender;

bool IsContactPort(int index) { return portSettings.portAlarm == index && portSettings.alarmComType == 0; }

}  // namespace

void LoadComDevicePathsFromIni(const win::IniFile& ini) {
    struct Source : serial::ComPathSource {
        const win::IniFile& file;
        explicit Source(const win::IniFile& f) : file(f) {}
        std::string Read(const std::string& key, const std::string& def) const override {
            return file.ReadString("SerialDevices", key, def);
        }
    } source(ini);
    serial::LoadComDevicePaths(source);
}

void LoadPortSettingsFromSettings() {
    const shell::SettingsRecord& b = shell::SettingsBlock;
    const auto& f = settingsfile::settingsFileValues.sensors;
    PortSettings& s = portSettings;
    for (int i = 0; i < 16; ++i) s.portActive[i] = b.portActive[i];
    for (int i = 0; i < kComPortCount; ++i) {
        s.portBaud[i] = b.portBaud[i];
        s.portXmit[i] = b.portXmit[i];
    }
    s.monitorForwardPort = f.monitor_forward_port;
    s.monitorControlPort = b.sensorPort[29];
    s.keyboardPort = b.sensorPort[27];
    s.portAlarm = b.portAlarm;
    s.alarmComType = b.alarmComType;
    s.fitnessAlarmPort = b.fitnessAlarmPort;
    s.fitnessAlarmMode = f.fitness_alarm_mode;
    s.vdrPort = f.vdr_port;
    s.insPort = f.insOutputPort;
}

int OpenComPortsAtStartup(const std::function<void(const std::string&)>& progress,
                          const std::function<void(const std::string&)>& failed) {
    SerialPortTable& table = ComPorts();
    PortSettings& s = portSettings;
    int opened = 0;
    char text[64];
    for (int i = 0; i < kComPortCount; ++i) {
        table[i].SetOpen(false);
        const int number = i + 1;
        if (number == s.keyboardPort) continue;  // the panel library drives it
        const bool wanted = s.portActive[i] != 0 || (s.portXmit[i] & 0xFF) != 0 || number == s.fitnessAlarmPort ||
                            number == s.vdrPort || number == s.insPort || number == s.monitorForwardPort;
        if (!wanted) continue;
        std::snprintf(text, sizeof text, "Open Comport %d", number);
        if (progress) progress(text);
        const bool ok = table.OpenComPort(i);
        table[i].SetOpen(ok);
        if (ok) {
            ++opened;
        } else if (failed) {
            std::snprintf(text, sizeof text, "Error open port: %d", number);
            failed(text);
        }
    }
    // A watch alarm driven by DTR stays open as a contact line only.
    if (s.fitnessAlarmPort >= 1 && s.fitnessAlarmPort <= kComPortCount && s.fitnessAlarmMode == 0)
        table[s.fitnessAlarmPort - 1].SetOpen(false);
    return opened;
}

void SetAlarmPortBreak(int portIndex, bool on) {
    if (portIndex == 255 || portSettings.alarmComType != 0) return;
    ComPort* port = ComPorts().Port(portIndex);
    if (!port || !port->HasDevice()) return;
    port->SetBreak(on);
}

void PulseAlarmPortDtr(bool on) {
    const int index = portSettings.portAlarm;
    ComPort* port = ComPorts().Port(index);
    if (!port || !port->HasDevice() || !IsContactPort(index)) return;
    port->SetDtr(on);
    dtrTicks = on ? 25 : 0;
}

void TickAlarmPortDtr() {
    if (dtrTicks <= 0) return;
    if (--dtrTicks == 0) PulseAlarmPortDtr(false);
}

int AlarmDtrTicksLeft() { return dtrTicks; }

void SetFunctionKeyboardSender(std::function<void(const char*)> sender) {
    std::lock_guard<std::mutex> lock(keyboardMutex);
    keyboardSender = std::move(sender);
}

void SendFunctionKeyboardText(const std::string& text) {
    std::lock_guard<std::mutex> lock(keyboardMutex);
    if (!keyboardSender) return;
    try {
        keyboardSender(text.c_str());
    } catch (...) {
        // The panel library's edge: nothing it throws may reach the caller.
    }
}

}  // namespace sensors
