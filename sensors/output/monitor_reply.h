#pragma once

// Bytes read from the monitor's control port and from the forwarding port:
// frames are reassembled byte by byte per port and checked; the monitor's
// model and brightness are learnt from its replies; controller frames go
// on to the monitor and the monitor's replies back to the controller.
// Main thread only. Bad frames are dropped and counted; the search for the
// next marker starts with the following byte.

#include <cstdint>
#include <functional>

#include "sensors/output/monitor_frame.h"
#include "sensors/output/monitor_output.h"
#include "sensors/output/output_port.h"
#include "sensors/output/output_settings.h"

namespace sensors::output {

struct MonitorReplyLinks {
    OutputPortTable* ports = nullptr;
    MonitorComOutThread* monitorThread = nullptr;
    MonFwdComOutThread* forwardThread = nullptr;
    // SetSensorTimeout(id, seconds).
    std::function<void(int id, int seconds)> setSensorTimeout;
};

class MonitorReplyHandler {
public:
    static constexpr int kFrameBuffer = 1025;
    static constexpr int kMaxDataLength = 74;

    MonitorReplyHandler(MonitorState& state, MonitorReplyLinks links) : state_(state), links_(links) {}

    // Always 0. `portIndex` 0..11; `settings` gives the monitor port
    // (sensor_port_30) and the forwarding port.
    int HandleMonitorReply(int portIndex, bool fromForwardPort, const uint8_t* bytes, int count,
                           const OutputSettings& settings);

    uint64_t framesHandled() const { return framesHandled_; }
    uint64_t framesRejected() const { return framesRejected_; }

private:
    struct RxState {
        bool inFrame = false;
        int index = 0;
        uint8_t buffer[kFrameBuffer] = {};
    };
    void HandleFrame(const uint8_t* frame, int length, bool fromForwardPort, bool forwarding);

    MonitorState& state_;
    MonitorReplyLinks links_;
    RxState rx_[kSerialPortCount];
    uint64_t framesHandled_ = 0;
    uint64_t framesRejected_ = 0;
};

}  // namespace sensors::output
