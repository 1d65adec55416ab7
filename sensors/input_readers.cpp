#include "sensors/input_readers.h"

#include <algorithm>
#include <cstring>

#include "net450/t450_receiver.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/ports/tcp_input.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"

namespace sensors {

namespace {
NetworkQueueSource* networkSource = nullptr;
}  // namespace

int ReceiverQueueSource::QueueCount() const { return queueCount >= 0 ? queueCount : receiver_.QueueCount(); }
bool ReceiverQueueSource::QueueHasData(int i) { return receiver_.QueueHasData(i); }
bool ReceiverQueueSource::ReadQueue(int i, char* buffer, int32_t& n) { return receiver_.ReadQueue(i, buffer, n); }

void SetNetworkQueueSource(NetworkQueueSource* source) { networkSource = source; }

void HandleInputResult(unsigned flags) {
    if (flags & kResultPosition) {
        inputFlags.replayDataSeen = true;
        if (inputFlags.deadReckoningMode < 2) {
            inputFlags.newFixThisCycle = true;
            inputFlags.positionValid = true;
            if (Hooks().hideDeadReckoningPanel) Hooks().hideDeadReckoningPanel();
        }
    }
    if (flags & kResultTargets) inputFlags.targetsChanged = true;
    if (flags & kResultHeading) {
        if (inputFlags.startupCompleted && inputFlags.tcpClientConnected && Hooks().forwardHeading)
            Hooks().forwardHeading(ownShip.heading);
    }
    if (flags) inputFlags.ownShipDataChanged = true;
}

void ReadComPort(int port) {
    ComPort* p = ComPorts().Port(port);
    if (!p || !p->IsOpen()) return;
    const InputSettings s = CurrentInputSettings();
    if (port == s.portAlarm && s.alarmComType == 0) {
        // A contact line: any byte or line error is a remote acknowledge.
        const uint32_t errors = p->TakeLineErrors();
        if (errors != 0 || p->BytesWaiting() > 0) {
            InputHooks& hooks = Hooks();
            if (s.remoteSilence) {
                if (hooks.silenceAll) hooks.silenceAll();
            } else if (hooks.acknowledgeAlarms) {
                hooks.acknowledgeAlarms();
            }
        }
        p->PurgeReceive();
        return;
    }
    char* buffer = ReadBuffer(port);
    const int n = p->ReadWaiting(buffer, kMaxReadBytes);
    if (n <= 0) return;
    buffer[n] = '\0';
    InputHooks& hooks = Hooks();
    if (s.monitorForwardPort == port + 1) {
        if (hooks.monitorReply) hooks.monitorReply(port, buffer, n, 1);
    } else if (OnPort(kFnMonitorControl, port)) {
        if (hooks.monitorReply) hooks.monitorReply(port, buffer, n, 0);
    } else {
        HandleInputResult(ParseInput(port, -1, n));
    }
}

bool ReadTcpInput(int input) {
    TcpInput* in = TcpInputAt(input);
    if (!in) return false;
    std::string& text = in->Text();
    std::size_t& pos = in->ReadPosition();
    if (text.empty() || text.size() <= pos) return false;
    const int slot = kFirstTcpSlot + input;
    std::size_t n = text.size() - pos;
    if (n > static_cast<std::size_t>(kMaxReadBytes)) n = kMaxReadBytes;
    char* buffer = ReadBuffer(slot);
    std::memcpy(buffer, text.data() + pos, n);
    buffer[n] = '\0';
    pos += n;
    HandleInputResult(ParseInput(slot, -1, static_cast<int>(n)));
    return pos < text.size();
}

bool ReadIec450Queues() {
    NetworkQueueSource* src = networkSource;
    if (!src || !src->Receiving()) return false;
    const int count = src->QueueCount();
    if (count <= 0) return false;
    bool more = false;
    char* buffer = ReadBuffer(kNetworkSlot);
    for (int i = 0; i < count; ++i) {
        // A queue that still holds data is read again, up to a bound, so a
        // busy queue can neither starve nor stall the cycle.
        int reads = 0;
        while (reads < kMaxQueueReadsPerCycle && src->QueueHasData(i)) {
            int32_t n = kMaxReadBytes - 1;
            ++reads;
            if (!src->ReadQueue(i, buffer, n) || n <= 0) break;
            if (n > kMaxReadBytes - 1) n = kMaxReadBytes - 1;
            buffer[n] = '\0';
            HandleInputResult(ParseInput(kNetworkSlot, i, n));
        }
        if (reads == kMaxQueueReadsPerCycle && src->QueueHasData(i)) more = true;
    }
    return more;
}

void RunInputStep() {
    SerialPortTable& ports = ComPorts();
    for (int i = 0; i < kComPortCount; ++i)
        if (ports[i].IsOpen()) ReadComPort(i);

    int repeats = 0;
    for (int i = 0; i < kTcpInputCount; ++i) {
        TcpInput* in = TcpInputAt(i);
        // An input takes from its socket no more than the dispatcher can be
        // handed this cycle: one read and the repeats still left. The rest
        // waits in the socket, whole, for the next cycle.
        const std::size_t budget = static_cast<std::size_t>(1 + kMaxTcpRepeatReads - repeats) * kMaxReadBytes;
        const std::size_t waiting = in->Text().size() - std::min(in->ReadPosition(), in->Text().size());
        in->Poll(budget > waiting ? budget - waiting : 0);
        bool more = ReadTcpInput(i);
        while (more && repeats < kMaxTcpRepeatReads) {
            ++repeats;
            more = ReadTcpInput(i);
        }
        in->EndCycle();
    }
    ReadIec450Queues();
}

}  // namespace sensors
