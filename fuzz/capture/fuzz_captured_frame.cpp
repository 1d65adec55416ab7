// Any bytes as one captured Ethernet frame: decoded as the capture thread
// stores it, the payload lies inside the frame and its flags agree; a frame
// it takes goes on through the drain into a 450 receiver, as pelvo3 reads
// its capture.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fuzz/files/scratch_file.h"
#include "net450/capture_drain.h"
#include "net450/capture_thread.h"
#include "net450/t450_receiver.h"

using fuzzfiles::Require;
namespace n = net450;

namespace {

// Hands out the one frame the harness decoded.
class OneFrame : public n::CaptureInput {
public:
    void Start(const std::string&, const std::string&, n::CaptureMode, const std::string&) override {}
    void StopCapture() override {}
    void DeliverReport() override {}
    bool ReadPacket(n::CapturedDatagram* out, uint32_t& dropped) override {
        if (!full) return false;
        *out = frame;
        dropped = 0;
        full = false;
        return true;
    }
    n::CapturedDatagram frame;
    bool full = false;
};

n::T450Receiver& Receiver() {
    static n::T450Receiver* receiver = [] {
        auto* r = new n::T450Receiver();
        r->SetOwnSfi("EI0001");
        r->AddQueue(60001, "GP0001");
        r->AddQueue(60004, "II0001");
        return r;
    }();
    return *receiver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const auto length = static_cast<uint32_t>(size);
    n::UdpChecksumValid(data, length);
    n::UdpChecksumLeftToDevice(data, length);
    const int port = n::UdpDestinationPort(data, length);
    Require(port >= -1 && port <= 0xFFFF);
    n::CaptureRingEntry entry;
    if (!n::DecodeCapturedFrame(data, length, &entry)) return 0;
    Require(length <= n::kMaxCapturedFrame && entry.length == length);
    Require(port == static_cast<int>(entry.destinationPort));  // the recording's port is the one stored
    Require(entry.payloadOffset <= length && entry.payloadLength <= length - entry.payloadOffset);
    Require(entry.destinationPort <= 0xFFFF && !(entry.checksumMissing && entry.checksumWrong));

    static OneFrame capture;
    std::memcpy(capture.frame.frame, data, size);
    capture.frame.frame[size] = 0;
    capture.frame.length = entry.length;
    capture.frame.payloadOffset = entry.payloadOffset;
    capture.frame.payloadLength = entry.payloadLength;
    capture.frame.destinationPort = entry.destinationPort;
    capture.frame.checksumMissing = entry.checksumMissing;
    capture.frame.checksumWrong = entry.checksumWrong;
    capture.full = true;
    bool newRejects = false;
    Require(n::DrainCaptureInto(capture, Receiver(), &newRejects) == 1);
    n::nmea_rejected rejected;
    while (Receiver().PopRejected(rejected)) {
    }
    char line[1024];
    for (int32_t i = 0; i < Receiver().QueueCount(); ++i) {
        int32_t room = static_cast<int32_t>(sizeof line) - 1;
        if (Receiver().QueueHasData(i)) Receiver().ReadQueue(i, line, room);
    }
    return 0;
}
