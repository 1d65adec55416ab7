#pragma once

// Helpers of the translator tests: datagrams as writable NUL-ended buffers
// and rules built from their text.

#include <string>
#include <vector>

#include "net450/datagram_builder.h"
#include "translator/nmea_manager.h"

namespace trtest {

using net450test::Datagram;
using net450test::Line;
using net450test::Sentence;
using net450test::Tag;
using translator::nmea_manager;
using translator::nmea_rule;
using translator::RuleFromText;

// A datagram handed to the manager: bytes plus a NUL after the last one.
inline void Feed(nmea_manager& m, int input, const std::vector<uint8_t>& bytes, uint32_t lost = 0,
                 bool checksumError = false) {
    std::vector<char> buffer(bytes.begin(), bytes.end());
    buffer.push_back(0);
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    m.ProcessDatagram(input, m.input_ports[input], buffer.data(), &length, lost, checksumError);
}

inline void FeedLines(nmea_manager& m, std::initializer_list<std::string> lines, int input = 0) {
    Feed(m, input, Datagram(lines));
}

// A rule from its fields (no checksum needed).
inline nmea_rule Rule(const std::string& fields) {
    const std::string body = "$PODNNRL," + fields;
    nmea_rule r;
    RuleFromText(r, Sentence(body));
    return r;
}

// Everything queued for an output, as one text.
inline std::string Drain(nmea_manager& m, int output) {
    std::string all;
    char buffer[4801];
    for (;;) {
        int32_t size = 4800;
        if (!m.ReadOutput(output, buffer, size)) break;
        all.append(buffer, static_cast<size_t>(size));
    }
    return all;
}

const std::string kVdm = "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0";
const std::string kVdo = "!AIVDO,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0";

}  // namespace trtest
