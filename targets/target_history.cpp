#include "targets/target_history.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace targets {

namespace {

constexpr float kValueNotAvailable = 1023.0f;

int HistoryPointsHeld(const shell::Arpa_typ& t) {
    return std::clamp<int>(t.historyCount, 0, shell::kTargetHistoryPoints - 1);
}

int LocalMinuteOfHour(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    return local.tm_min;
}

}  // namespace

int16_t HistoryValue(float value) {
    if (!(value < kValueNotAvailable)) return 0;  // not available (NaN too)
    return static_cast<int16_t>(std::clamp<long>(std::lround(value * 10.0f), INT16_MIN, INT16_MAX));
}

bool TargetHistory::TakesPoint(const shell::Arpa_typ& t, std::time_t now, int minutesBetween) {
    const int n = HistoryPointsHeld(t);
    if (n == 0) return true;
    const std::time_t last = t.storedTrack[n - 1].time;
    // A new hour, or a clock set back before the last point: the track goes on from now.
    if (now < last || LocalMinuteOfHour(now) < LocalMinuteOfHour(last)) return true;
    // Whole minutes of the clock, so that a second's tick coming late does not skip a point.
    return now / 60 - last / 60 >= std::max(1, minutesBetween);
}

void TargetHistory::AddPoint(shell::Arpa_typ& t, std::time_t now) {
    int n = HistoryPointsHeld(t);
    t.history[n][0] = t.lon;
    t.history[n][1] = t.lat;
    t.storedTrack[n] = {HistoryValue(t.speed), HistoryValue(t.course), static_cast<int32_t>(now)};
    ++n;
    if (n > kHistoryTrackPoints) {
        const int drop = n - kHistoryTrackPoints;
        std::memmove(t.history, t.history + drop, static_cast<std::size_t>(n - drop) * sizeof t.history[0]);
        std::copy(t.storedTrack + drop, t.storedTrack + n, t.storedTrack);
        n = kHistoryTrackPoints;
    }
    // One count for both halves of a point (the target dialog's Save reads the track's).
    t.historyCount = t.storedTrackCount = static_cast<int16_t>(n);
}

HistoryMinuteResult TargetHistory::Minute(std::span<shell::Arpa_typ> table, const HistoryMinute& minute,
                                          const DisplayFilterSettings& filter, const TargetConnector& links,
                                          const std::function<void(shell::Arpa_typ&)>& placeOnScreen) const {
    HistoryMinuteResult result;
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
        shell::Arpa_typ& t = table[slot];
        if (t.slotInUse == -1) continue;
        if (placeOnScreen) placeOnScreen(t);
        if (!TakesPoint(t, minute.now, minute.minutesBetween)) continue;
        AddPoint(t, minute.now);
        ++result.pointsTaken;
        if (t.active != 0 && minute.trailLength > 0 &&
            IsTargetShown(table, static_cast<int>(slot), false, filter, links))
            ++result.dotsShown;
    }
    return result;
}

}  // namespace targets
