#pragma once

// One tracked target (radar, AIS, simulated or reference) of the program-wide
// target table.

#include <cstdint>

constexpr int kTargetSlots = 2001;        // the ageing and lost rules use the first 2000
constexpr int kTargetHistoryPoints = 121;
constexpr int kStoredTrackPoints = 121;

struct TargetTrackPoint {
    int16_t a = 0, b = 0;
    int32_t time = 0;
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
    int32_t slotInUse = 0;        // -1 = free
    int32_t ageSeconds = 0;       // reset by every report
    float speed = 0;              // kn
    float course = 0;             // degrees
    int32_t lastReportTime = 0;   // seconds
    uint8_t status = 0;           // 'L' lost soon, 'X' lost
    uint8_t kind = 0;             // 0..2 radar, 3 simulated, 4/5 AIS, 6 own AIS, 7 AtoN, 8 streamer
    uint8_t association = 0;
    uint8_t navStatus = 0;
    uint8_t removal = 0;          // 3 = removed
};
