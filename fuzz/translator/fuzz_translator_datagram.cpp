// Datagrams through the translator's intake: one manager lives for the whole
// run with a few rules, scan and reject capture on, so open groups, output
// rings, the scan table and the rejected queue fill up the way they would
// from a hostile network. Input layout: byte 0 picks the input (low three
// bits) and the flags, the rest is the UDP payload.

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "translator/nmea_manager.h"

using fuzzfiles::Require;
using translator::nmea_manager;

namespace {

nmea_manager& Manager() {
    static nmea_manager* manager = [] {
        auto* m = new nmea_manager();
        m->SetOwnIdentifier("EI0001");
        translator::nmea_rule all;
        all.output = 0;
        translator::nmea_rule gps;
        gps.talker = 23;  // GP
        gps.output = 1;
        translator::nmea_rule group;
        group.group = 60004;
        group.output = 7;
        m->rules = {all, gps, group};
        m->StartScan();
        m->StartRejectCapture();
        return m;
    }();
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    nmea_manager& m = Manager();
    const int input = data[0] & 0x07;
    m.allow_missing_g_tags = (data[0] & 0x08) == 0;
    m.allow_other_d_tags = (data[0] & 0x10) != 0;
    const bool checksumBad = (data[0] & 0x20) != 0;
    // The capture hands the payload with a NUL after it; the manager may change it.
    std::vector<char> payload(data + 1, data + size);
    payload.push_back(0);
    const uint32_t length = static_cast<uint32_t>(size - 1);
    m.ProcessDatagram(input, m.input_ports[input], payload.data(), &length, data[0] >> 6, checksumBad);

    // Whatever came in, the outputs hand out bounded blocks of whole lines
    // and the holdings stay bounded.
    char buffer[4097];
    for (int output = 0; output < translator::kOutputCount; ++output) {
        while (m.HasOutput(output)) {
            int32_t n = 4096;
            if (!m.ReadOutput(output, buffer, n)) break;
            Require(n >= 0 && n <= 4096);
        }
    }
    Require(m.OpenGroupCount() <= nmea_manager::kMaxOpenGroups);
    Require(m.RejectedQueued() <= nmea_manager::kMaxRejected);
    translator::nmea_rejected rejected;
    size_t popped = 0;
    while (m.PopRejected(rejected)) Require(++popped <= nmea_manager::kMaxRejected);
    std::vector<translator::nmea_message_out> scan;
    m.GetScan(scan);
    Require(scan.size() <= nmea_manager::kMaxScanEntries);
    for (const auto& line : scan) Require(std::memchr(line.text, 0, sizeof line.text) != nullptr);
    translator::nmea_counters counts;
    m.GetCounters(input, counts);
    Require(nmea_manager::ReasonText(nmea_manager::ReasonOfCounters(counts)) != nullptr);
    return 0;
}
