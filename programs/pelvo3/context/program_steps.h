#pragma once

// The program's steps that every part may take a place in: the window
// shown, the start of the chart side, the sensor side's second and 100 ms work, the minute and the
// hour, the main and mini views' finished drawings, the saves, the one-second cycle's own hooks
// and the stop. Each part joins the steps it needs when it is made, at the
// rank program_step_order.h gives it, and leaves them when it goes; the
// cycles run the lists. main names no part's work in them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/cycles/hook_list.h"

namespace pelvo3 {

struct ProgramSteps {
    cycles::HookList shown;          // the main window is shown, before the start-up procedure runs
    cycles::HookList start;          // the chart side starts (after the start-up procedure)
    cycles::HookList second;         // the sensor side's second, before the cycle's second hooks
    cycles::HookList tick;           // the sensor side's 100 ms work of the main cycle
    cycles::HookList minute;         // after the clock labels
    cycles::HookList hour;           // the hourly refresh
    cycles::HookList mainViewDrawn;  // the main view finished a drawing
    cycles::HookList miniViewDrawn;  // the mini view finished a drawing
    cycles::HookList save;           // the hourly and the countdown saves, before the settings are written
    cycles::HookList cycleSecond;    // the one-second cycle's hooks, after its own steps
    cycles::HookList stop;           // the run ends: after the cycles stopped, in rank order
};

// A part's places in the program's steps; it leaves them all when it goes.
class PartSteps {
public:
    void Join(cycles::HookList& list, int rank, std::string name, std::function<void()> work);
    // Leaves every step (a part that stops before it goes).
    void LeaveAll() { hooks_.clear(); }

private:
    std::vector<std::unique_ptr<cycles::ListedHook>> hooks_;
};

}  // namespace pelvo3
