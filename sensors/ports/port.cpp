#include "sensors/ports/port.h"

#include <cstdio>

#include "nmea/tag_block.h"
#include "shell/settings_block.h"

using nmea::NmeaXor;

namespace sensors {

PortSettings portSettings;

bool ComPort::HasDevice() {
    ordan::util::AutoLockCritSection hold(lock_);
    return device_.IsOpen();
}

bool ComPort::Write(const char* data, std::size_t length) {
    if (length == 0) return true;
    ordan::util::AutoLockCritSection hold(lock_);
    if (!device_.IsOpen()) {
        lost_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const int n = device_.Write(data, static_cast<int>(length));
    if (n == static_cast<int>(length)) {
        written_.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    lost_.fetch_add(1, std::memory_order_relaxed);
    return false;
}

int ComPort::ReadWaiting(char* buffer, int capacity) {
    // A writer waiting for a full line must not stall the main cycle: the
    // bytes stay with the driver and are read in the next cycle.
    if (!lock_.TryEnter()) {
        deferred_.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    const int n = device_.IsOpen() ? device_.Read(buffer, capacity) : -1;
    lock_.Leave();
    return n;
}

int ComPort::BytesWaiting() {
    ordan::util::AutoLockCritSection hold(lock_);
    return device_.BytesWaiting();
}

uint32_t ComPort::TakeLineErrors() {
    ordan::util::AutoLockCritSection hold(lock_);
    return device_.TakeLineErrors();
}

void ComPort::PurgeReceive() {
    ordan::util::AutoLockCritSection hold(lock_);
    device_.Purge(true, false);
}

bool ComPort::SetBreak(bool on) {
    ordan::util::AutoLockCritSection hold(lock_);
    return device_.SetBreak(on);
}

bool ComPort::SetDtr(bool on) {
    ordan::util::AutoLockCritSection hold(lock_);
    return device_.SetDtr(on);
}

bool ComPort::OpenDevice(const std::string& path, int baud) {
    ordan::util::AutoLockCritSection hold(lock_);
    baud_ = baud;
    return device_.Open(path, baud);
}

void ComPort::CloseDevice() {
    SetOpen(false);
    ordan::util::AutoLockCritSection hold(lock_);
    device_.Purge(true, true);
    device_.Close();
}

// ---- the table ----

SerialPortTable::SerialPortTable() {
    for (int i = 0; i < kComPortCount; ++i) ports_[i] = new ComPort(i);  // live for the program
}

ComPort* SerialPortTable::Port(int index) {
    if (index < 0 || index >= kComPortCount) return nullptr;
    return ports_[index];
}

int BaudRateOfCode(int code) {
    switch (code) {
        case 2: return 9600;
        case 3: return 38400;
        case 4: return 19200;
        default: return 4800;
    }
}

bool SerialPortTable::OpenComPort(int index) {
    ComPort* port = Port(index);
    if (!port) return false;
    port->SetOpen(false);
    PortSettings& s = portSettings;
    // A forwarding monitor controller runs at the rate of the monitor itself.
    if (s.monitorForwardPort == index + 1 && s.monitorControlPort >= 1 && s.monitorControlPort <= kComPortCount)
        s.portBaud[index] = s.portBaud[s.monitorControlPort - 1];
    if (s.portBaud[index] < 1 || s.portBaud[index] > 4) s.portBaud[index] = 1;
    shell::SettingsBlock.portBaud[index] = s.portBaud[index];  // the corrected code is stored back
    if (!port->OpenDevice(serial::ComDevicePath(index), BaudRateOfCode(s.portBaud[index]))) return false;
    // Contact lines start with DTR dropped.
    if ((s.portAlarm == index && s.alarmComType == 0) || (s.fitnessAlarmPort == index + 1 && s.fitnessAlarmMode == 0))
        port->SetDtr(false);
    return true;
}

void SerialPortTable::CloseComPorts() {
    for (ComPort* port : ports_) port->CloseDevice();
}

SerialPortTable& ComPorts() {
    static SerialPortTable* table = new SerialPortTable();  // never destroyed: threads may outlive main
    return *table;
}

// ---- framing ----

int AppendNmeaChecksum(char* buffer, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && buffer[n] != '\0') ++n;
    if (n == capacity || n + 6 > capacity) return -1;  // "*hh\r\n" and the terminator
    std::snprintf(buffer + n, 6, "*%02X\r\n", NmeaXor(buffer + 1, buffer + n));
    return static_cast<int>(n + 5);
}

void AppendNmeaChecksum(std::string& sentence) {
    const uint8_t sum = sentence.empty() ? 0 : NmeaXor(sentence.data() + 1, sentence.data() + sentence.size());
    char tail[6];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    sentence.append(tail, 5);
}

}  // namespace sensors
