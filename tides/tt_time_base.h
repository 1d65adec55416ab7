#pragma once

// Times of the tide subsystem: date-times in days since 30 December 1899,
// the fraction being the time of day, held in UTC (0 means no time) and
// converted only to be shown or when the mariner picks a date.

namespace tides {

using TDateTime = double;

class TTStation;

// The time base the mariner chose for showing times, and the ship's zone.
struct TTTimeBase {
    static constexpr int kUtc = 0, kLocal = 1, kShip = 2;

    int timeBase = kShip;
    int shipZone = -12;     // 10-minute steps; ship time = UTC - shipZone x 10 minutes
    TDateTime mapTime = 0;  // the time of the chart tide and stream data

    // UTC to the chosen base: Local needs a station (its zone: local = UTC -
    // timeZone hours), Ship uses the ship's zone, UTC stays.
    TDateTime ToDisplayTime(TDateTime utc, const TTStation* station) const;
    TDateTime FromDisplayTime(TDateTime shown, const TTStation* station) const;
};

}  // namespace tides
