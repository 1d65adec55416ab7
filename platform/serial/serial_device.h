#pragma once

// One serial device on termios: raw 8N1 at a chosen baud rate, non-blocking
// reads of what is waiting, writes that wait a bounded time for the driver,
// break and DTR, purge. Not thread-safe: its owner locks around each call.

#include <cstdint>
#include <string>

namespace serial {

class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Opens an existing device for reading and writing, exclusive, raw 8N1,
    // no flow control. False (device closed) when it cannot be opened; the
    // error text says why. A baud rate the driver refuses leaves the device
    // open at its present rate and is reported by SetBaudRate.
    bool Open(const std::string& path, int baud);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& ErrorText() const { return error_; }

    // Supported rates: 4800, 9600, 19200, 38400, 57600, 115200.
    bool SetBaudRate(int baud);

    // Bytes the driver holds for reading; 0 on error.
    int BytesWaiting() const;
    // Reads at most `capacity` bytes without waiting; 0 when none, -1 on error.
    int Read(void* buffer, int capacity);
    // Writes all bytes, waiting at most `timeoutMs` for room; the bytes
    // written (fewer on time-out or error), -1 when closed.
    int Write(const void* data, int length, int timeoutMs = 500);

    bool SetBreak(bool on);
    bool SetDtr(bool on);
    // Throws away unread input and/or unsent output.
    bool Purge(bool receive, bool transmit);
    // Framing, parity, overrun and break counts since the last call, as bits
    // 1 framing, 2 parity, 4 overrun, 8 break; 0 where the driver keeps none.
    uint32_t TakeLineErrors();

    int Handle() const { return fd_; }

private:
    int fd_ = -1;
    std::string error_;
    uint32_t lastCounts_[4] = {};
};

// The device path of COM(index+1), index 0..11: the setting, by default
// "/dev/ttyS<index>". An index outside 0..11 gives an empty path.
std::string ComDevicePath(int index);
// Sets the device path of one port (the settings load and tests).
void SetComDevicePath(int index, const std::string& path);
// Reads "COM1".."COM12" of section "SerialDevices" of the main settings file;
// a missing key keeps the path.
class ComPathSource {
public:
    virtual ~ComPathSource() = default;
    virtual std::string Read(const std::string& key, const std::string& def) const = 0;
};
void LoadComDevicePaths(const ComPathSource& source);

}  // namespace serial
