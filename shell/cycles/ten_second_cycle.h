#pragma once

// The ten-second cycle's own logic: the flag the output composer and the
// alert manager read, the route autosave countdown, the hourly refresh
// (settings and the NAVTEX store written, the charts redrawn) that waits
// while a chart update runs, and the day change that starts a new own-ship
// track. Plain logic over the steps it is given.

#include <cstdint>
#include <functional>

#include "shell/cycles/countdown.h"

namespace cycles {

struct TenSecondSteps {
    std::function<void()> panelsAndLists;  // keypads, lists, monitor keep-alive
    std::function<void()> routeAutosave;
    std::function<void()> linkSupervision;  // the link to the other station
    std::function<void()> hourlyRefresh;    // charts redrawn, settings and NAVTEX saved
    // Day of the year of the clock; the own ship's position is known.
    std::function<int()> dayOfYear;
    std::function<bool()> positionKnown;
    std::function<void()> newTrackDay;
};

class TenSecondCycle {
public:
    explicit TenSecondCycle(TenSecondSteps steps) : steps_(std::move(steps)) {}

    // `chartUpdateRunning`: the one-second cycle's chart-update timer is on.
    void Tick(bool chartUpdateRunning);

    // Set on every run; read and cleared by its readers.
    bool tenSecondFlag = false;
    Countdown routeAutosave;
    int32_t hourCounter = 0;
    // Day of the year of the current own-ship track (kept in the settings).
    int32_t trackDay = -1;

    static constexpr int32_t kRunsPerHour = 360;

private:
    TenSecondSteps steps_;
};

}  // namespace cycles
