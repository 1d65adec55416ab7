#pragma once

// Value records of the 450 receiver: one validated sentence with its TAG data,
// and one rejected line.

#include <cstdint>
#include <string>

#include "nmea/sentence_validator.h"
#include "nmea/tag_block.h"

namespace net450 {

// Longest sentence (80 characters) with CR LF and a terminator.
constexpr int kSentenceBufferSize = 83;

struct nmea_message {
    char sentence[kSentenceBufferSize] = {};  // as received, with CR LF
    nmea::tag_data tag;
    nmea::nmea_sentence_info info;
    int32_t port = 0;  // UDP destination port: the transmission group

    nmea_message();
    // Back to the default state without giving up any storage.
    void Reset();
};

struct nmea_rejected {
    int32_t port = 0;
    std::string line;  // the rejected line or datagram as received
    int32_t reason = 99;
};

}  // namespace net450
