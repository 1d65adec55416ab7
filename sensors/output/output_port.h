#pragma once

// What the output side needs of a serial port: the open flag, one write
// under the port's own lock (the lock its reader shares), and the DTR line
// of contact ports. The port objects of the port layer satisfy it through a
// thin adapter; tests use pseudo-terminals.

#include <cstddef>

namespace sensors::output {

constexpr int kSerialPortCount = 12;

class OutputPort {
public:
    virtual ~OutputPort() = default;
    // Open and in use for data.
    virtual bool IsOpen() const = 0;
    // The device is open, also as a contact line that is not a data port.
    virtual bool HasDevice() const { return IsOpen(); }
    // One write of the whole block under the port's lock. Returns the bytes
    // written (fewer than asked on a short write) or -1 on an error.
    virtual long WriteLocked(const char* data, std::size_t length) = 0;
    // Raises or drops DTR; false when the port cannot.
    virtual bool SetDtr(bool /*on*/) { return false; }
};

// The twelve serial ports by index 0..11 (COM1 is 0).
class OutputPortTable {
public:
    virtual ~OutputPortTable() = default;
    // Null when the index is outside 0..11 or the port does not exist.
    virtual OutputPort* Port(int index) = 0;

    // The port of a 1-based number 1..12 when it is open; null otherwise.
    OutputPort* OpenPortByNumber(int number) {
        if (number < 1 || number > kSerialPortCount) return nullptr;
        OutputPort* port = Port(number - 1);
        return port && port->IsOpen() ? port : nullptr;
    }
    // The port of an index 0..11 when it is open; null otherwise.
    OutputPort* OpenPortByIndex(int index) {
        if (index < 0 || index >= kSerialPortCount) return nullptr;
        OutputPort* port = Port(index);
        return port && port->IsOpen() ? port : nullptr;
    }
};

}  // namespace sensors::output
