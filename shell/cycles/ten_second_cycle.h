#pragma once

// The ten-second cycle's own logic: the flag the output composer and the
// alert manager read, the route autosave countdown, the hourly refresh
// (settings and the NAVTEX store written, the charts redrawn) that waits
// while a chart update runs, and the day change that starts a new own-ship
// track. Plain logic over the steps it is given.

#include <cstdint>
#include <functional>

#include "shell/common/hook_slots.h"
#include "shell/cycles/countdown.h"

namespace cycles {

// The panels and lists step keeps the keypads, lists and the monitor's
// keep-alive; the import message shows the one an import queued; the link supervision is the link to the other station; the
// hourly refresh redraws the charts and saves settings and NAVTEX; the day
// of the year and whether the own ship's position is known decide the
// new track of the day.
#define PELVO_TEN_SECOND_STEPS(HOOK) \
    HOOK(panelsAndLists, void())     \
    HOOK(routeAutosave, void())      \
    HOOK(importMessage, void())      \
    HOOK(linkSupervision, void())    \
    HOOK(hourlyRefresh, void())      \
    HOOK(dayOfYear, int())           \
    HOOK(positionKnown, bool())      \
    HOOK(newTrackDay, void())

struct TenSecondSteps {
    PELVO_HOOK_MEMBERS(PELVO_TEN_SECOND_STEPS)
};

class TenSecondCycle {
public:
    explicit TenSecondCycle(TenSecondSteps steps) : steps_(std::move(steps)) {}

    // `chartUpdateRunning`: the one-second cycle's chart-update timer is on.
    void Tick(bool chartUpdateRunning);
    const TenSecondSteps& Steps() const { return steps_; }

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
