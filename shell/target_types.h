#pragma once

// One tracked target (radar, AIS, simulated or reference) of the program-wide
// target table.

#include <cstddef>
#include <cstdint>

namespace shell {

constexpr int kTargetSlots = 2001;  // the ageing and lost rules use the first 2000
constexpr int kTargetHistoryPoints = 121;
constexpr int kStoredTrackPoints = 121;

struct TargetTrackPoint {
    int16_t a = 0, b = 0;
    int32_t time = 0;
};

// Static and voyage data of an AIS station. Its fields lie at their natural
// alignment and fill the first 78 bytes, as the ship database stores them.
struct AisStaticData {
    uint32_t mmsi = 0;
    int32_t imo = 0;  // IMO number; class B: 1 part A, 2 part B
    char callSign[8] = {};
    char shipName[21] = {};
    char destination[21] = {};
    uint8_t shipType = 0;
    uint8_t etaMonth = 0, etaDay = 0, etaHour = 0, etaMinute = 0;
    uint8_t spare1 = 0;
    uint16_t toBow = 0, toStern = 0;
    uint8_t toPort = 0, toStarboard = 0;
    uint8_t draught = 0;     // 0.1 m, 255 not given
    uint8_t epfd = 0;        // 0..15; 98 station also sends met data; 99 no ship-database record
    int32_t storedTime = 0;  // time stamp of the ship-database record
    uint8_t dte = 0;
    uint8_t spare2 = 0;
};
constexpr std::size_t kAisStaticDataBytes = 78;
static_assert(offsetof(AisStaticData, toBow) == 64 && offsetof(AisStaticData, storedTime) == 72 &&
              offsetof(AisStaticData, spare2) + 1 == kAisStaticDataBytes);

// The AIS block of a target slot; radar targets use heading, cog, sog and
// aisFlags (TTD correlation number) too.
struct AisTargetData {
    uint32_t mmsi = 0;
    uint8_t navStatus = 0;           // 0..15; 9 class B, 10 aid to navigation, 11 met station, 109 SAR aircraft
    int32_t rawLon = 0, rawLat = 0;  // as transmitted, sign-extended
    int32_t aisLon = 0, aisLat = 0;  // chart units
    uint16_t cog = 0;                // 0.1 degree, 3600 and above not available
    uint16_t sog = 0;                // 0.1 kn (SAR aircraft: kn), 1023 not available
    uint16_t heading = 0;            // 0.1 degree, 4094 not transmitted, 4095 not available
    int8_t rot = 0;                  // as transmitted, -128 not available
    uint8_t timeStamp = 0;
    uint8_t posAccuracy = 0;
    uint8_t aisFlags = 0;  // channel letter; AtoN bits; TTD correlation
    uint8_t repeat = 0;    // repeat indicator 0..3
    AisStaticData stat;
};

// Every field starts zero; the start-up marks the first 2000 slots free.
struct Arpa_typ {
    // Past positions of a radar target, saved as a track when it has more than 4.
    TargetTrackPoint storedTrack[kStoredTrackPoints] = {};
    int16_t storedTrackCount = 0;
    // Recent history, constructed zero.
    int32_t history[kTargetHistoryPoints][2] = {};

    // State fields the ageing and display rules use.
    int32_t pos1[2] = {};
    int32_t pos2[2] = {};
    int32_t slotInUse = 0;       // -1 = free
    int32_t ageSeconds = 0;      // reset by every report
    float speed = 0;             // kn
    float course = 0;            // degrees
    int32_t lastReportTime = 0;  // seconds
    uint8_t status = 0;          // 'L' lost soon, 'X' lost
    uint8_t kind = 0;            // 0..2 radar, 3 simulated, 4/5 AIS, 6 own AIS, 7 AtoN, 8 streamer
    uint8_t association = 0;
    uint8_t navStatus = 0;
    uint8_t removal = 0;  // 3 = removed

    // Fields of the target input. slotInUse is the target's key: radar key
    // 1000..4999, AIS MMSI, positioned target 9000 + number; -1 free. A
    // freed slot keeps everything else. ageSeconds is the age counter (0 on
    // every update, 61 on a lost report).
    uint8_t colour = 0;  // 1..6 red, blue, green, yellow, magenta, black
    uint8_t displayFlag = 0;
    int16_t historyCount = 0;  // past-track points held in history
    int8_t alarmState = 0;
    int32_t lon = 0, lat = 0;  // chart units
    int32_t refLon = 0, refLat = 0;
    int32_t screenX = 0, screenY = 0;
    float range = 0;            // NM from own ship
    float bearing = 0;          // degrees from own ship
    float cpa = 0;              // NM, 1023 not available
    float tcpa = 0;             // minutes, 1023 not available
    uint8_t active = 0;         // drawn with vector
    uint8_t activeLocked = 0;   // active set by hand; the range rule leaves it
    uint8_t shipDbPending = 0;  // static data not yet in the ship database
    char name[34] = {};
    char acquisition = 0;  // 'A', 'M', 'R', 'N'
    uint8_t assocFlags = 0;
    uint8_t ttdFlags = 0;  // bit 0 reference, 1 test, 2 STW, 3 CTW, 4 has TTD, 5 CPA alarm, 6 acked, 7 acquiring
    AisTargetData ais;
};

}  // namespace shell
