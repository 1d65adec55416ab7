#pragma once

// Tracked target data (TTD): bit-packed radar target records carried as
// 6-bit text over one or more sentences, collected per radar.

#include <string>
#include <string_view>
#include <vector>

#include "sensors/targets/target_input.h"

namespace targets {

struct encaps_data {
    char payload[61] = {};  // at most 60 characters
    int length = 0;
    int fillBits = 0;
    int total = 0;
    int partNumber = 0;
    int sequenceId = -1;
};

// The parts of one encapsulated message (sequence id, total) at a time.
class encaps_collector {
public:
    static constexpr int kMaxParts = 255;

    encaps_collector() {
        parts.reserve(16);
        joined.reserve(256);
    }
    // A part of another message drops the held parts first.
    void AddPart(std::string_view payload, int fillBits, int total, int partNumber, int sequenceId);
    // All parts 1..total are held (repeats count once).
    bool IsComplete();
    // The payloads in part order (valid until the next call).
    std::string_view JoinPayload();
    int LastFillBits() const { return parts.empty() ? 0 : parts.back().fillBits; }
    std::size_t PartCount() const { return parts.size(); }

private:
    int sequenceId = -1;
    int total = -1;
    std::vector<encaps_data> parts;
    std::string joined;
};

// Parses one TTD sentence of a radar (0 or 1) with the key base of that
// radar and that radar's collector. The combined StoreTargetReport
// results, 0 when nothing was stored.
int ParseTTD(TargetInput& in, encaps_collector& collector, int radar, int base, std::string_view sentence);

// Splits a whole payload into 90-bit target records.
int DecodeTtdPayload(TargetInput& in, int radar, int base, std::string_view payload);
// One record of 15 characters.
int DecodeTtdTarget(TargetInput& in, int radar, int base, std::string_view record);

}  // namespace targets
