#pragma once

// The one-second cycle after the start-up: the clock, the countdowns, target
// ageing, the once-a-minute jobs, the sensor time-outs and the alert tick,
// the keep-alive of the console, the chart-update timer and the radar
// overlay's status line, in that order; then the hooks the program's
// other parts added. Plain logic over the steps it is
// given and a clock it is handed, so a test drives it with a fake clock.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string_view>

#include "shell/common/hook_slots.h"
#include "shell/cycles/countdown.h"
#include "shell/cycles/hook_list.h"

namespace cycles {

// Seconds since 1970 come from `now` (the program's clock, a test's fake);
// the managers' ticks are the blinker, report viewer and chart loader; the
// minute jobs are the clock labels and, from the second minute on, the
// chart views' dates, TCP reconnects, ENC usage and the watchdog; the
// console keep-alive counts 1..32000; the chart-update panel shows its
// number from 6 on; an empty radar status text hides the line.
#define PELVO_SECOND_CYCLE_STEPS(HOOK)                  \
    HOOK(now, std::time_t())                            \
    HOOK(managerTicks, void())                          \
    HOOK(ageTargets, void())                            \
    HOOK(minuteJobs, void(bool firstMinute))            \
    HOOK(sensorTimeouts, void())                        \
    HOOK(alertTick, void())                             \
    HOOK(saveSettings, void()) /* countdown ends */     \
    HOOK(viewRedraw, void())                            \
    HOOK(overlayRedraw, void())                         \
    HOOK(hideMessagePanel, void())                      \
    HOOK(keepAlive, void(int))                          \
    HOOK(chartTimerPanel, void(bool shown, int value))  \
    HOOK(radarStatus, void(std::string_view))

struct SecondCycleSteps {
    PELVO_HOOK_MEMBERS(PELVO_SECOND_CYCLE_STEPS)
    // The other parts' work of the second, after all of the above; not
    // owned (the list outlives the cycle).
    HookList* hooks = nullptr;
};

class SecondCycle {
public:
    explicit SecondCycle(SecondCycleSteps steps) : steps_(std::move(steps)) {}

    void Tick();
    // The next tick does the per-minute work again (a new zone on the clock).
    void RedoMinuteWork() {
        if (lastMinute_ != -999) lastMinute_ = -1;
    }
    const SecondCycleSteps& Steps() const { return steps_; }

    // The clock of this run.
    std::time_t ClockSeconds() const { return clockSeconds_; }
    const std::tm& Clock() const { return clock_; }

    Countdown viewRedraw;
    Countdown settingsSave;
    Countdown overlayRedraw;
    Countdown messagePanel;

    // Negative off; otherwise seconds since a chart update began.
    int32_t chartUpdateTimer = -1;
    // -1 idle; 95..99 a message to show; else seconds until it is hidden.
    int32_t radarOverlayStatus = -1;
    // Set by the main cycle on every tick; the keep-alive needs it.
    bool mainCycleRan = false;
    bool keepAlivePaused = false;
    int32_t KeepAliveCounter() const { return keepAliveCounter_; }

private:
    void ReadClock();
    void Countdowns();
    void ChartUpdateTimer();
    void KeepAlive();
    void RadarStatus();

    SecondCycleSteps steps_;
    std::time_t clockSeconds_ = 0;
    std::tm clock_{};
    int32_t lastMinute_ = -999;
    int32_t keepAliveCounter_ = 0;
};

}  // namespace cycles
