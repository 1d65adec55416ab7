// Datagrams through the 450 receiver: one receiver lives for the whole run,
// so open groups, queues, the available-data map and the rejected list all
// fill up the way they would from a hostile network. Input layout: byte 0
// picks the destination port and the flags, the rest is the UDP payload.

#include <cstdint>
#include <cstdlib>

#include "net450/t450_receiver.h"

using net450::nmea_rejected;
using net450::T450Receiver;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

T450Receiver& Receiver() {
    static T450Receiver* receiver = [] {
        auto* r = new T450Receiver();
        r->SetOwnSfi("EI0001");
        r->AddQueue(60001, "GP0001");
        r->AddQueue(60004, "II0001");
        r->StartScan();
        r->StartCollectingRejected();
        return r;
    }();
    return *receiver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    T450Receiver& r = Receiver();
    const int32_t port = 60001 + (data[0] & 0x0F) + ((data[0] & 0x10) ? 100 : 0);
    const bool checksumBad = (data[0] & 0x20) != 0;
    r.allow_missing_group = (data[0] & 0x40) == 0;
    const int32_t length = static_cast<int32_t>(size - 1);
    bool newRejects = false;
    r.ProcessDatagram(port, data + 1, length, 0, checksumBad, &newRejects);

    // Whatever came in, the queues hand out bounded lines and the holdings stay bounded.
    char buffer[1024];
    for (int32_t i = 0; i < r.QueueCount(); ++i) {
        int32_t n = static_cast<int32_t>(sizeof buffer) - 1;
        if (r.QueueHasData(i) && r.ReadQueue(i, buffer, n)) Require(n >= 0 && n < static_cast<int32_t>(sizeof buffer));
    }
    Require(r.OpenGroupCount() <= 4096);
    nmea_rejected rejected;
    int popped = 0;
    while (r.PopRejected(rejected)) Require(++popped <= static_cast<int>(T450Receiver::kMaxRejected));
    return 0;
}
