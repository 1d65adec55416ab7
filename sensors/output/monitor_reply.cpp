#include "sensors/output/monitor_reply.h"

#include <cstring>
#include <string>

#include "shell/sensor_slots.h"

namespace sensors::output {

namespace {
constexpr int kMonitorFunction = 30;

bool IsMarker(uint8_t byte, bool fromForwardPort) {
    return fromForwardPort ? byte == kMonitorCommand : (byte == kMonitorAck || byte == kMonitorNak);
}

bool HeaderGood(const uint8_t* b, bool fromForwardPort) {
    return IsMarker(b[0], fromForwardPort) && (b[1] < 16 || b[1] == 0xFF) &&
           b[5] <= MonitorReplyHandler::kMaxDataLength && b[6] == MonitorCheck(b, 6);
}

bool SameGroup(const uint8_t* frame, const char* group) { return std::memcmp(frame + 2, group, 3) == 0; }
}  // namespace

int MonitorReplyHandler::HandleMonitorReply(int portIndex, bool fromForwardPort, const uint8_t* bytes, int count,
                                            const OutputSettings& settings) {
    if (portIndex < 0 || portIndex >= kSerialPortCount || bytes == nullptr || count <= 0) return 0;
    const int monitorPort = settings.SensorPort(kMonitorFunction);
    bool forwarding = false;
    if (!fromForwardPort) {
        if (portIndex != monitorPort - 1) return 0;
        if (links_.setSensorTimeout) links_.setSensorTimeout(shell::kTimeoutDisplayMonitor, 30);
        forwarding = links_.ports && links_.ports->OpenPortByNumber(settings.monitorForwardPort) &&
                     links_.monitorThread && links_.forwardThread;
    } else {
        if (settings.monitorForwardPort < 1 || portIndex != settings.monitorForwardPort - 1) return 0;
        if (links_.ports == nullptr || links_.monitorThread == nullptr) return 0;
        if (monitorPort < 1 || monitorPort > kSerialPortCount) return 0;
        OutputPort* monitor = links_.ports->Port(monitorPort - 1);
        if (monitor == nullptr || !monitor->IsOpen() || !monitor->HasDevice()) return 0;
    }

    RxState& rx = rx_[portIndex];
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (!rx.inFrame) {
            if (!IsMarker(byte, fromForwardPort)) continue;
            rx.inFrame = true;
            rx.index = 0;
        }
        rx.buffer[rx.index] = byte;
        rx.buffer[rx.index + 1] = 0;
        const int at = rx.index;
        ++rx.index;
        if (at < 6) continue;
        if (at == 6) {
            if (!HeaderGood(rx.buffer, fromForwardPort)) {
                ++framesRejected_;
                rx.inFrame = false;
                continue;
            }
            if (rx.buffer[5] == 0) {
                HandleFrame(rx.buffer, 7, fromForwardPort, forwarding);
                rx.inFrame = false;
            }
            continue;
        }
        const int n = rx.buffer[5];
        if (at == n + 7) {
            if (rx.buffer[at] != MonitorCheck(rx.buffer + 7, static_cast<std::size_t>(n)))
                ++framesRejected_;
            else
                HandleFrame(rx.buffer, n + 8, fromForwardPort, forwarding);
            rx.inFrame = false;
        } else if (at > 82) {
            ++framesRejected_;
            rx.inFrame = false;
        }
    }
    return 0;
}

void MonitorReplyHandler::HandleFrame(const uint8_t* frame, int length, bool fromForwardPort, bool forwarding) {
    ++framesHandled_;
    const int n = frame[5];
    if (fromForwardPort) {
        links_.monitorThread->QueueFrame(frame, length, true);
        if (SameGroup(frame, "BRT") && n > 0) state_.brightness = frame[7];
        return;
    }
    if (state_.model.empty() && frame[0] == kMonitorAck && SameGroup(frame, "TYP")) {
        state_.model.assign(reinterpret_cast<const char*>(frame + 7), static_cast<std::size_t>(n));
        if (state_.model.size() >= 10) {
            const std::string head = state_.model.substr(0, 10);
            if (head == "HD24T21MEC" || head == "HD24T21EEC")
                state_.isHD24 = true;
            else if (head == "HD27T22MEC" || head == "HD27T22DEC")
                state_.isHD27 = true;
        }
    }
    if (forwarding) {
        MonitorFrameData pending;
        bool forward;
        if (!links_.monitorThread->TakePendingForwarded(pending))
            forward = SameGroup(frame, "BRT");
        else
            forward = pending.bytes[1] == frame[1] && std::memcmp(pending.bytes + 2, frame + 2, 3) == 0;
        if (forward) links_.forwardThread->QueueFrame(frame, length);
    }
    if (frame[0] == kMonitorAck && SameGroup(frame, "BRT") && n > 0) state_.brightness = frame[7];
}

}  // namespace sensors::output
