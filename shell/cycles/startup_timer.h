#pragma once

// The one-second timer's first runs: the program's start-up, then the
// maximised window, then the one-second cycle on every later run. Plain
// logic over the steps it is given, so its order and its gates are tested
// without a window.
//
// First run: the start-up procedure, the NAVTEX store, the chart side; when
// the procedure ran to its end, the initial state and what follows it with
// the start-up gate closed, the splash telling each stage. Later runs: the maximise step on the second
// run and then while the window is not maximised, then the one-second cycle.

#include <functional>
#include <string_view>

#include "shell/common/hook_slots.h"

namespace cycles {

// The start-up procedure returns true when it ran to its end (start-up
// completed). After the initial state (with the cursors, language and
// palette) the charts are shown at their overview and zoom step with both
// views centred, then the routes of the last run come back.
#define PELVO_STARTUP_STEPS(HOOK)          \
    HOOK(startupProcedure, bool())         \
    HOOK(navtexEnabled, bool())            \
    HOOK(readNavtex, void())               \
    HOOK(startChartSide, void())           \
    HOOK(loadInitialState, void())         \
    HOOK(showCharts, void())               \
    HOOK(restoreRoutes, void())            \
    HOOK(isMaximised, bool())              \
    HOOK(maximise, void())                 \
    HOOK(closeSplash, void())              \
    HOOK(splash, void(std::string_view))   \
    HOOK(secondCycle, void())

struct StartupSteps {
    PELVO_HOOK_MEMBERS(PELVO_STARTUP_STEPS)
};

class StartupTimer {
public:
    // `gate` is the start-up gate every timer waits for; `exitRequested` is
    // set when the program is closed during its start.
    StartupTimer(StartupSteps steps, bool& gate, const bool& exitRequested)
        : steps_(std::move(steps)), gate_(gate), exitRequested_(exitRequested) {}

    void Tick();
    const StartupSteps& Steps() const { return steps_; }

    bool StartupDone() const { return startupDone_; }
    bool StartupCompleted() const { return startupCompleted_; }
    bool InitialsLoaded() const { return initialsLoaded_; }
    bool Created() const { return created_; }
    // Seconds after the initial state that the overlay waits for; 10 at first.
    int SettleCountdown() const { return settle_; }

private:
    void StartupStep();
    void LoadInitials();
    void Splash(std::string_view text) const {
        if (steps_.splash) steps_.splash(text);
    }

    StartupSteps steps_;
    bool& gate_;
    const bool& exitRequested_;
    bool startupDone_ = false;
    bool startupCompleted_ = false;
    bool initialsLoaded_ = false;
    bool created_ = false;
    bool maximisedOnce_ = false;
    int settle_ = 0;
};

}  // namespace cycles
