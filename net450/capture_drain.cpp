#include "net450/capture_drain.h"

#include <algorithm>
#include <climits>

#include "net450/t450_receiver.h"

namespace net450 {

int DrainCaptureInto(CaptureInput& capture, T450Receiver& receiver, bool* newRejects) {
    constexpr size_t kBatch = 256;
    int count = 0;
    const std::function<void(CapturedView&)> take = [&](CapturedView& d) {
        // The capture bounds both; check once more before pointing into the frame.
        if (d.payloadOffset > kMaxCapturedFrame || d.payloadLength > kMaxCapturedFrame - d.payloadOffset) return;
        const int32_t length = static_cast<int32_t>(d.payloadLength);
        receiver.ProcessDatagram(static_cast<int32_t>(d.destinationPort),
                                 reinterpret_cast<const uint8_t*>(d.frame) + d.payloadOffset, length,
                                 static_cast<int32_t>(std::min<uint32_t>(d.dropped, INT32_MAX)),
                                 d.checksumMissing || d.checksumWrong, newRejects);
        ++count;
    };
    while (capture.ReadBatch(kBatch, take) > 0) {}
    receiver.CountDroppedDatagrams(capture.TakeDropped());
    return count;
}

}  // namespace net450
