#include "sensors/targets/ttd_parser.h"

#include <algorithm>
#include <cstring>

#include "nmea/field_checks.h"
#include "sensors/targets/ais_bits.h"
#include "sensors/targets/field_rules.h"
#include "sensors/targets/sentence_fields.h"
#include "sensors/targets/target_store.h"

using nmea::HexValue;
using nmea::NotHex;
using nmea::NotSixBit;

namespace targets {

namespace {

constexpr std::size_t kRecordChars = 15;
constexpr std::size_t kVersion1Chars = 7;
constexpr std::size_t kMaxJoinedPayload = 60 * 255;

bool NotHexCount(std::string_view f, int low, int high, int& value) {
    if (f.size() != 2 || NotHex(f, 0, 2)) return true;
    value = static_cast<int>(HexValue(f));
    return value < low || value > high;
}

}  // namespace

void encaps_collector::AddPart(std::string_view payload, int fillBits, int partTotal, int partNumber,
                               int partSequence) {
    if (partSequence != sequenceId || partTotal != total) {
        parts.clear();
        sequenceId = partSequence;
        total = partTotal;
    }
    // A message never has more parts than its total; repeats beyond that
    // are not kept.
    if (parts.size() >= std::size_t(std::min(total, kMaxParts)) * 2) return;
    encaps_data d;
    d.length = static_cast<int>(std::min<std::size_t>(payload.size(), sizeof d.payload - 1));
    std::memcpy(d.payload, payload.data(), static_cast<std::size_t>(d.length));
    d.fillBits = fillBits;
    d.total = partTotal;
    d.partNumber = partNumber;
    d.sequenceId = partSequence;
    parts.push_back(std::move(d));
}

bool encaps_collector::IsComplete() {
    if (total < 1 || parts.size() < std::size_t(total)) return false;
    std::stable_sort(parts.begin(), parts.end(),
                     [](const encaps_data& a, const encaps_data& b) { return a.partNumber < b.partNumber; });
    parts.erase(std::unique(parts.begin(), parts.end(),
                            [](const encaps_data& a, const encaps_data& b) { return a.partNumber == b.partNumber; }),
                parts.end());
    return parts.size() >= std::size_t(total);
}

std::string_view encaps_collector::JoinPayload() {
    joined.clear();
    for (const encaps_data& d : parts) {
        if (joined.size() + static_cast<std::size_t>(d.length) > kMaxJoinedPayload) break;
        joined.append(d.payload, static_cast<std::size_t>(d.length));
    }
    return joined;
}

int DecodeTtdTarget(TargetInput& in, int radar, int base, std::string_view record) {
    (void)radar;
    const AisBits b(record, 0);
    if (!b.Has(90) || b.Field(0, 2) != 0) {
        ++in.counters.ttdRecordsRejected;
        return 0;
    }
    const uint32_t number = b.Field(2, 10);
    const uint32_t bearing = b.Field(12, 12);
    const uint32_t speed = b.Field(24, 12);
    const uint32_t course = b.Field(36, 12);
    const uint32_t heading = b.Field(48, 12);
    const uint32_t status = b.Field(60, 3);
    const uint32_t test = b.Field(63, 1);
    const uint32_t distance = b.Field(64, 14);
    const uint32_t relative = b.Field(78, 1);
    const uint32_t water = b.Field(79, 1);
    const uint32_t correlation = b.Field(80, 8);
    const bool hasBearing = bearing != 4095;
    const bool hasDistance = distance < 16383;
    if (number == 0 || (hasBearing && bearing >= 3600) || (course != 4095 && course >= 3600) ||
        (heading < 4094 && heading >= 3600) || status == 3 || status == 5 ||
        (status != 2 && (!hasBearing || !hasDistance))) {
        ++in.counters.ttdRecordsRejected;
        return 0;
    }

    RadarTargetReport r;
    r.num = base + static_cast<int32_t>(number);
    r.distance = hasDistance ? distance * 0.01f : kNotAvailable;
    r.bearing = hasBearing ? bearing * 0.1f : kNotAvailable;
    r.bearingRef = 'T';
    r.speed = speed != 4095 ? speed * 0.1f : kNotAvailable;
    r.course = course != 4095 ? course * 0.1f : kNotAvailable;
    r.speedRef = relative ? 'R' : 'T';
    r.name[0] = '\0';
    TtdReportFlags flags;
    flags.fromTtd = true;
    flags.testTarget = test != 0;
    flags.waterStabilised = water != 0;
    switch (status) {
        case 0:
        case 2: r.status = 'L'; break;
        case 1:
            if (heading == 4095) {
                r.status = 'Q';
            } else {
                r.status = 'T';
                flags.acquiring = true;
            }
            break;
        case 6:
            r.status = 'T';
            flags.cpaAlarm = 1;
            break;
        case 7:
            r.status = 'T';
            flags.cpaAlarm = 2;
            break;
        default: r.status = 'T'; break;
    }
    in.radarReport = r;
    in.ttdFlags = flags;
    in.aisReport.heading = static_cast<uint16_t>(heading);
    in.aisReport.aisFlags = static_cast<uint8_t>(correlation);
    return StoreTargetReport(in, kReportRadar);
}

int DecodeTtdPayload(TargetInput& in, int radar, int base, std::string_view payload) {
    int result = 0;
    while (!payload.empty()) {
        const int version = AisSixBit(payload[0]) >> 4;
        if (version == 0) {
            if (payload.size() < kRecordChars) break;
            result |= DecodeTtdTarget(in, radar, base, payload.substr(0, kRecordChars));
            payload.remove_prefix(kRecordChars);
        } else if (version == 1) {
            if (payload.size() < kVersion1Chars) break;
            payload.remove_prefix(kVersion1Chars);
        } else {
            break;
        }
    }
    return result;
}

int ParseTTD(TargetInput& in, encaps_collector& collector, int radar, int base, std::string_view sentence) {
    using namespace rules;
    if (!in.settings.ttdTargetMode || (radar != 0 && radar != 1)) return 0;
    SentenceFields f;
    if (!SplitValidated(sentence, 17, 77, 5, f)) {
        ++in.counters.rejectedSentences;
        return 0;
    }
    int total = 0, number = 0, sequence = -1;
    if (NotHexCount(f[0], 1, 255, total) || NotHexCount(f[1], 1, total, number) ||
        (f[2].empty() ? total != 1 : NotIntIn(f[2], 1, 0, 9)) || f[3].empty() || f[3].size() > 60 ||
        NotSixBit(f[3], f[3].size()) || NotIntIn(f[4], 1, 0, 5)) {
        ++in.counters.rejectedSentences;
        return 0;
    }
    if (!f[2].empty()) sequence = static_cast<int>(Integer(f[2]));
    const int fill = static_cast<int>(Integer(f[4]));
    in.radar[radar].ttdCountdown = 10;
    if (total == 1) return DecodeTtdPayload(in, radar, base, f[3]);
    collector.AddPart(f[3], fill, total, number, sequence);
    if (!collector.IsComplete()) return 0;
    return DecodeTtdPayload(in, radar, base, collector.JoinPayload());
}

}  // namespace targets
