#pragma once

// The single door into the target table: every radar, AIS and positioned
// target report goes through StoreTargetReport.

#include <span>

#include "sensors/targets/target_input.h"

namespace targets {

enum TargetReportKind : int {
    kReportRadar = 0,       // TTM, TTD
    kReportAisDynamic = 4,  // AIS 1-3, 9, 18, 19
    kReportAisStatic = 5,   // AIS 5, 24
    kReportAisOther = 7,    // AIS 8 (met), 21
    kReportPositioned = 8,  // a target given by its position (TLL)
};

constexpr int kResultTargets = 2;  // flag of the input dispatcher: target table changed

// Stores the report(s) the caller filled in `in` under the given kind.
// Positioned targets (kind 8) pass their position in degrees. Returns 2 when
// the table changed, 0 when the report was ignored; in.currentTargetIndex is
// the slot used.
int StoreTargetReport(TargetInput& in, int kind, double lonDeg = 0.0, double latDeg = 0.0);

// The table's slots by key and MMSI. Each search answers what a walk over
// slots 0..1999 would: the lowest slot holding the value for which
// accept(const Arpa_typ&) holds, -1 when none. The index is built on first
// use; a slot found to differ from the index (the table was edited past it)
// rebuilds it, counted in counters.indexRepairs.
template <typename Accept>
int FirstTargetWithKey(TargetInput& in, int32_t key, Accept accept);
template <typename Accept>
int FirstTargetWithMmsi(TargetInput& in, uint32_t mmsi, Accept accept);
// The lowest free slot, -1 when all 2000 are taken.
int FirstFreeTarget(TargetInput& in);

// The time-out path: the slot becomes free and keeps everything else.
void FreeTargetSlot(TargetInput& in, int slot);
// Takes the index anew from the table, after the table was edited by other
// means than the functions here (the start-up clears the table).
void RebuildTargetIndex(TargetInput& in);
// Whether the index and the table agree slot by slot.
bool TargetIndexAgrees(const TargetInput& in);

// Turns the relative speed and course of in.radarReport into true values
// with the own vector of that radar (or of the own ship).
void ConvertRelativeVector(TargetInput& in, int radar, bool useWaterSpeed, bool useHeading);

// Rhumb-line distance (NM) and bearing (degrees) of a point from the own ship.
void RangeBearingFromOwn(const OwnShipView& own, int32_t lon, int32_t lat, float& range, float& bearing);
// The same from in.own, kept for the next question about the same point.
void RangeBearingFromOwn(TargetInput& in, int32_t lon, int32_t lat, float& range, float& bearing);

// Range and bearing of every target from the own ship where it is now: the
// own ship moves between a target's reports (a ship at anchor reports every
// three minutes). A conning radar's targets keep the range it measured.
void RangeBearingOfTargets(std::span<shell::Arpa_typ> table, const OwnShipView& own, bool conningRadar);

// Copies text into a fixed buffer, cut to fit and NUL-terminated.
void CopyText(char* dest, std::size_t size, const char* text);

namespace detail {

TargetIndex& ReadyIndex(TargetInput& in);
int SearchedSlots(const TargetInput& in);

// Runs a search through the index, checking the slot it names; the walk
// serves the values the index does not hold.
template <typename Match, typename FromIndex, typename Accept>
int FirstTarget(TargetInput& in, bool indexed, Match match, FromIndex fromIndex, Accept accept) {
    if (!indexed) {
        const int searched = SearchedSlots(in);
        for (int i = 0; i < searched; ++i) {
            const shell::Arpa_typ& t = in.table[std::size_t(i)];
            if (match(t) && accept(t)) return i;
        }
        return -1;
    }
    for (int attempt = 0;; ++attempt) {
        TargetIndex& index = ReadyIndex(in);
        bool stale = false;
        const int slot = fromIndex(index, [&](int s) {
            const shell::Arpa_typ& t = in.table[std::size_t(s)];
            if (!match(t)) stale = true;
            return !stale && accept(t);
        });
        if (!stale || attempt > 0) return stale ? -1 : slot;
        ++in.counters.indexRepairs;
        index.Rebuild(in.table);
    }
}

}  // namespace detail

template <typename Accept>
int FirstTargetWithKey(TargetInput& in, int32_t key, Accept accept) {
    return detail::FirstTarget(
        in, TargetIndex::Indexed(key), [key](const shell::Arpa_typ& t) { return t.slotInUse == key; },
        [key](const TargetIndex& index, auto check) { return index.FirstWithKey(key, check); }, accept);
}

template <typename Accept>
int FirstTargetWithMmsi(TargetInput& in, uint32_t mmsi, Accept accept) {
    return detail::FirstTarget(
        in, TargetIndex::IndexedMmsi(mmsi), [mmsi](const shell::Arpa_typ& t) { return t.ais.mmsi == mmsi; },
        [mmsi](const TargetIndex& index, auto check) { return index.FirstWithMmsi(mmsi, check); }, accept);
}

}  // namespace targets
