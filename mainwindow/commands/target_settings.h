#pragma once

// The own-ship and AIS target display settings as plain values: the range,
// active-range, past-track and lost-target tables, the CPA mark choice, the
// notices of hidden targets, and what the range choices do to the target
// table at once (activation by distance, sleeping targets beyond both ranges
// aged out).

#include <array>
#include <optional>
#include <span>
#include <string>

namespace mainwindow::targetsettings {

constexpr int kNoLimit = 9999;
constexpr std::array<int, 9> kAisRangeNm = {1, 3, 6, 12, 20, 30, 40, 50, kNoLimit};
constexpr std::array<int, 9> kActiveRangeNm = {0, 1, 2, 3, 6, 10, 15, 20, kNoLimit};
constexpr std::array<int, 6> kLostRangeNm = {0, 1, 2, 3, 5, 10};

struct PastTrack {
    int length;  // points, one a minute
    int skip;    // minutes left out between points
};
constexpr int kPastTrackItems = 14;
PastTrack PastTrackAt(int index);
int AisRangeAt(int index);
int ActiveRangeAt(int index);
int LostRangeAt(int index);

// "Manual", "Dangers", "All active".
struct CpaMarks {
    bool show = false;
    bool allActive = false;
};
CpaMarks CpaMarksAt(int index);

// The information notices; nothing when they are to be cleared.
std::optional<std::string> SleepingTargetsNotice(int aisRange);
std::optional<std::string> ClassBHiddenNotice(bool hideClassB, double activeRange);

// One slot of the target table as these settings see it.
struct TargetSlot {
    bool inUse = false;
    int kind = 0;
    int heading = 4095;
    double distance = 0;        // NM, as the target code keeps it
    double rhumbDistance = 0;   // NM, from the own ship's position now
    bool active = false;
    bool manuallyActivated = false;
    int reportAge = 0;          // seconds
};
constexpr int kFirstAisSlot = 501;
constexpr int kLastAisSlot = 1999;
constexpr int kSleepingAge = 600;

// Active flags by distance, for every slot not activated by hand.
void ApplyActiveRange(std::span<TargetSlot> table, double activeRange);
// Sleeping AIS targets beyond both ranges are aged out; returns how many.
int HideSleepingBeyondRanges(std::span<TargetSlot> table, double aisRange, double activeRange);

}  // namespace mainwindow::targetsettings
