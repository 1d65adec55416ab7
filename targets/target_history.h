#pragma once

// The targets' past tracks, taken once a minute: every target in use gets
// its position, course, speed and the time as a new point when its track is
// empty, when the clock's minute of the hour went below that of its last
// point (a new hour) or the clock went back before it, or when the past-track
// choice's minutes between points have gone by since it. A track holds at
// most 119 points; the oldest goes once a newer one is in. Points lie in the
// slot oldest first from index 0 (positions in `history`, speed, course and
// time in `storedTrack`), as the trails and the saved radar tracks read them.
// Reads and writes the table only; main thread.

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>

#include "shell/target_types.h"
#include "targets/target_display_filter.h"

namespace targets {

constexpr int kHistoryTrackPoints = 119;

// A course or a speed as a track point keeps it: tenths, 0 for a value of
// 1023 or more (not available).
int16_t HistoryValue(float value);

// The minute's clock and the past-track choice as they stand now.
struct HistoryMinute {
    std::time_t now = 0;       // the clock's seconds
    int minutesBetween = 1;    // minutes from one point to the next (the choice's skip + 1)
    int trailLength = 0;       // the choice's dots per target; 0: past tracks off
};

struct HistoryMinuteResult {
    int pointsTaken = 0;
    // Targets whose new point shows as a dot of their trail on the chart:
    // activated, shown by the display filter, past tracks on.
    int dotsShown = 0;
};

class TargetHistory {
public:
    // Whether the target's track takes a point at `now`.
    static bool TakesPoint(const shell::Arpa_typ& t, std::time_t now, int minutesBetween);
    // The target's position, course, speed and `now` as its newest point.
    static void AddPoint(shell::Arpa_typ& t, std::time_t now);

    // The minute's step over the table: each target in use is placed on the
    // screen (when `placeOnScreen` is given) and takes its point.
    HistoryMinuteResult Minute(std::span<shell::Arpa_typ> table, const HistoryMinute& minute,
                               const DisplayFilterSettings& filter, const TargetConnector& links,
                               const std::function<void(shell::Arpa_typ&)>& placeOnScreen) const;
};

}  // namespace targets
