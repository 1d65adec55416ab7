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

#include "shell/cycles/countdown.h"
#include "shell/cycles/second_hooks.h"

namespace cycles {

struct SecondCycleSteps {
    // Seconds since 1970; the program's clock, a test's fake.
    std::function<std::time_t()> now;
    // The managers' per-second ticks (blinker, report viewer, chart loader).
    std::function<void()> managerTicks;
    std::function<void()> ageTargets;
    // Once a minute: the clock labels; from the second minute on also the
    // dates of the chart views, TCP reconnects, ENC usage, the watchdog.
    std::function<void(bool firstMinute)> minuteJobs;
    std::function<void()> sensorTimeouts;
    std::function<void()> alertTick;
    // Countdown ends.
    std::function<void()> saveSettings;
    std::function<void()> viewRedraw;
    std::function<void()> overlayRedraw;
    std::function<void()> hideMessagePanel;
    // Console keep-alive with its counter 1..32000; absent when the
    // console library is not loaded.
    std::function<void(int)> keepAlive;
    // The chart-update timer's panel: shown with the number from 6 on.
    std::function<void(bool shown, int value)> chartTimerPanel;
    // The radar overlay's status line; empty text hides it.
    std::function<void(std::string_view)> radarStatus;
    // The other parts' work of the second, after all of the above; not
    // owned (the list outlives the cycle).
    SecondHooks* hooks = nullptr;
};

class SecondCycle {
public:
    explicit SecondCycle(SecondCycleSteps steps) : steps_(std::move(steps)) {}

    void Tick();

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
