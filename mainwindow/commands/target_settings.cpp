#include "mainwindow/commands/target_settings.h"

#include <algorithm>
#include <cstdio>

namespace mainwindow::targetsettings {

namespace {

template <class Table>
auto At(const Table& table, int index) {
    const std::size_t i = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), table.size() - 1);
    return table[i];
}

constexpr std::array<PastTrack, kPastTrackItems> kPastTracks = {{{0, 0},
                                                    {3, 0},
                                                    {6, 0},
                                                    {12, 0},
                                                    {20, 0},
                                                    {30, 0},
                                                    {45, 0},
                                                    {60, 0},
                                                    {90, 0},
                                                    {120, 0},
                                                    {120, 1},
                                                    {120, 2},
                                                    {120, 5},
                                                    {120, 11}}};

}  // namespace

PastTrack PastTrackAt(int index) { return At(kPastTracks, index); }
int AisRangeAt(int index) { return At(kAisRangeNm, index); }
int ActiveRangeAt(int index) { return At(kActiveRangeNm, index); }
int LostRangeAt(int index) { return At(kLostRangeNm, index); }

CpaMarks CpaMarksAt(int index) {
    if (index == 1) return {true, false};
    if (index == 2) return {true, true};
    return {};
}

std::optional<std::string> SleepingTargetsNotice(int aisRange) {
    if (aisRange >= kNoLimit) return std::nullopt;
    char text[80];
    std::snprintf(text, sizeof text, "Sleeping AIS targets hidden (DIST above %d NM)", aisRange);
    return text;
}

std::optional<std::string> ClassBHiddenNotice(bool hideClassB, double activeRange) {
    if (!hideClassB || activeRange >= kNoLimit) return std::nullopt;
    char text[80];
    std::snprintf(text, sizeof text, "Sleeping AIS class B hidden (DIST above %.0f NM)", activeRange);
    return text;
}

void ApplyActiveRange(std::span<TargetSlot> table, double activeRange) {
    for (TargetSlot& s : table)
        if (!s.manuallyActivated) s.active = activeRange > s.distance;
}

int HideSleepingBeyondRanges(std::span<TargetSlot> table, double aisRange, double activeRange) {
    int hidden = 0;
    const int last = std::min<int>(kLastAisSlot, static_cast<int>(table.size()) - 1);
    for (int i = kFirstAisSlot; i <= last; ++i) {
        TargetSlot& s = table[static_cast<std::size_t>(i)];
        if (!s.inUse) continue;
        const bool sleeping = s.kind == 4 || (s.kind == 0 && s.heading < 4095);
        if (!sleeping) continue;
        if (s.rhumbDistance > aisRange && s.rhumbDistance > activeRange) {
            s.reportAge = kSleepingAge;
            ++hidden;
        }
    }
    return hidden;
}

}  // namespace mainwindow::targetsettings
