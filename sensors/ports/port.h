#pragma once

// The twelve serial ports COM1..COM12. Each port object has its own lock,
// taken by the reader on the main thread around its one read and by every
// output thread around its one write of a batch; no code holds two port
// locks at once. Also the one framing rule for every sentence the program
// sends.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/serial/serial_device.h"
#include "platform/win/locks.h"

namespace sensors {

constexpr int kComPortCount = 12;

class ComPort {
public:
    explicit ComPort(int index) : index_(index) {}
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    int Index() const { return index_; }       // 0..11
    int Number() const { return index_ + 1; }  // COM number 1..12

    // Open and used for data: readers read only such ports, writers test it.
    bool IsOpen() const { return open_.load(std::memory_order_acquire); }
    void SetOpen(bool open) { open_.store(open, std::memory_order_release); }
    // The device is open (also a contact line that is not a data port).
    bool HasDevice();

    // Writes one batch under the port's lock; false when the port has no
    // device or the batch could not be written whole (the batch is lost).
    bool Write(const char* data, std::size_t length);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // Takes the bytes waiting, at most `capacity`, under the port's lock;
    // -1 when there is no device, 0 when a writer holds the lock (the read
    // is left to the next cycle and counted).
    int ReadWaiting(char* buffer, int capacity);
    // Bytes waiting and line errors without reading.
    int BytesWaiting();
    uint32_t TakeLineErrors();
    // Throws away what was received and not yet read.
    void PurgeReceive();

    bool SetBreak(bool on);
    bool SetDtr(bool on);

    ordan::util::CritSection& Lock() { return lock_; }

    // Opens the device at the baud rate; used by the port table.
    bool OpenDevice(const std::string& path, int baud);
    void CloseDevice();
    int BaudRate() const { return baud_; }

    // Batches written and batches lost, for the status window.
    uint64_t BatchesWritten() const { return written_.load(std::memory_order_relaxed); }
    uint64_t BatchesLost() const { return lost_.load(std::memory_order_relaxed); }
    uint64_t ReadsDeferred() const { return deferred_.load(std::memory_order_relaxed); }

private:
    const int index_;
    std::atomic<bool> open_{false};
    int baud_ = 0;
    ordan::util::CritSection lock_;
    serial::SerialDevice device_;
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> lost_{0};
    std::atomic<uint64_t> deferred_{0};
};

// The port table, one per program.
class SerialPortTable {
public:
    SerialPortTable();
    SerialPortTable(const SerialPortTable&) = delete;
    SerialPortTable& operator=(const SerialPortTable&) = delete;

    // Index 0..11; anything else gives null.
    ComPort* Port(int index);
    ComPort& operator[](int index) { return *ports_[index]; }

    // Serialises sends to the TCP clients of the main window's server.
    ordan::util::CritSection& OutputLock() { return outputLock_; }

    // Opens COM(index+1) with the baud code of its settings; false when the
    // index is outside 0..11 or the device cannot be opened.
    bool OpenComPort(int index);
    // Closes every port.
    void CloseComPorts();

private:
    ComPort* ports_[kComPortCount];
    ordan::util::CritSection outputLock_;
};

SerialPortTable& ComPorts();

// Baud rate of a baud code: 1 4800, 2 9600, 3 38400, 4 19200; any other
// code counts as 1.
int BaudRateOfCode(int code);

// Port-role settings of the port table (tests set them directly).
struct PortSettings {
    uint8_t portActive[16] = {};
    uint8_t portBaud[kComPortCount] = {};
    int32_t portXmit[kComPortCount] = {};
    int monitorForwardPort = 0;  // port number 1..12, 0 none
    int monitorControlPort = 0;  // sensor_port_30
    int keyboardPort = 0;        // sensor_port_28, never opened
    int portAlarm = 255;         // index, 255 none
    int alarmComType = 0;
    int fitnessAlarmPort = 0;  // port number, 0 none
    int fitnessAlarmMode = 0;
    int vdrPort = 0;
    int insPort = 0;
};
extern PortSettings portSettings;

// Frames a sentence: appends "*hh\r\n" (XOR of every character after the
// first) to the NUL-terminated text in `buffer` and returns the new length,
// or -1 (text unchanged) when `capacity` leaves no room for it.
int AppendNmeaChecksum(char* buffer, std::size_t capacity);
// The same on a string.
void AppendNmeaChecksum(std::string& sentence);

}  // namespace sensors
