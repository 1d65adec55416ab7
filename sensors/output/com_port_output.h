#pragma once

// The output side's view of the program's serial port objects: each write
// goes through the port object, which holds the port's own lock (the one its
// reader takes) for the single write.

#include <memory>

#include "sensors/output/output_port.h"
#include "sensors/ports/port.h"

namespace sensors::output {

class ComPortOutput : public OutputPort {
public:
    explicit ComPortOutput(sensors::ComPort& port) : port_(port) {}
    bool IsOpen() const override { return port_.IsOpen() && port_.HasDevice(); }
    bool HasDevice() const override { return port_.HasDevice(); }
    long WriteLocked(const char* data, std::size_t length) override {
        return port_.Write(data, length) ? static_cast<long>(length) : -1;
    }
    bool SetDtr(bool on) override { return port_.SetDtr(on); }

private:
    sensors::ComPort& port_;
};

class ComPortTableOutput : public OutputPortTable {
public:
    explicit ComPortTableOutput(sensors::SerialPortTable& table);
    OutputPort* Port(int index) override;

private:
    sensors::SerialPortTable& table_;
    std::unique_ptr<ComPortOutput> ports_[kSerialPortCount];
};

}  // namespace sensors::output
