#pragma once

// The readers of the 100 ms input step: serial ports, the six TCP inputs and
// the IEC 61162-450 receiver queues, each handing at most 1024 bytes at a
// time to the dispatcher and acting on its result flags.

#include <cstdint>

namespace net450 {
class T450Receiver;
}

namespace sensors {

// The network receiver as the input step sees it.
class NetworkQueueSource {
public:
    virtual ~NetworkQueueSource() = default;
    virtual bool Receiving() const = 0;
    virtual int QueueCount() const = 0;
    virtual bool QueueHasData(int i) = 0;
    virtual bool ReadQueue(int i, char* buffer, int32_t& n) = 0;
};

// A receiver owned by the network utilities window; `receiving` and
// `queueCount` are the flags the window publishes.
class ReceiverQueueSource : public NetworkQueueSource {
public:
    explicit ReceiverQueueSource(net450::T450Receiver& receiver) : receiver_(receiver) {}
    bool Receiving() const override { return receiving; }
    int QueueCount() const override;
    bool QueueHasData(int i) override;
    bool ReadQueue(int i, char* buffer, int32_t& n) override;
    bool receiving = true;
    int queueCount = -1;  // -1: the receiver's own count

private:
    net450::T450Receiver& receiver_;
};

// Installs the network source (null: no network utilities window).
void SetNetworkQueueSource(NetworkQueueSource* source);

// At most this many reads of one queue in one cycle.
constexpr int kMaxQueueReadsPerCycle = 32;
// At most this many repeat reads of the TCP inputs in one cycle.
constexpr int kMaxTcpRepeatReads = 128;

void ReadComPort(int port);
bool ReadTcpInput(int input);
bool ReadIec450Queues();

// The whole input step of one 100 ms cycle: every open serial port in
// order, the TCP inputs (polled, then read within the repeat budget), then
// the network queues.
void RunInputStep();

// Acts on the result flags of one ParseInput call.
void HandleInputResult(unsigned flags);

}  // namespace sensors
