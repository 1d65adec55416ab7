#include "shell/cycles/call_step.h"
#include "shell/cycles/second_cycle.h"

#include <string>

namespace cycles {

namespace {

constexpr int32_t kKeepAliveWrap = 32000;

struct RadarStatusRow {
    int32_t code;
    const char* text;
    int32_t seconds;
};
// 98 is the radar library's own text, which the overlay hands over itself.
constexpr RadarStatusRow kRadarStatusRows[] = {
    {99, "Radar overlay lost connection to radar", 10},
    {97, "Radar overlay could not connect", 10},
    {96, "Radar overlay connecting", 60},
    {95, "Radar is in Stand-by", 10},
};

}  // namespace

void SecondCycle::Tick() {
    ReadClock();
    CallStep(steps_.managerTicks);
    Countdowns();
    ChartUpdateTimer();
    CallStep(steps_.ageTargets);
    if (clock_.tm_min != lastMinute_) {
        if (steps_.minuteJobs) steps_.minuteJobs(lastMinute_ == -999);
        lastMinute_ = clock_.tm_min;
    }
    CallStep(steps_.sensorTimeouts);
    CallStep(steps_.alertTick);
    KeepAlive();
    RadarStatus();
    if (steps_.hooks) steps_.hooks->Run();
}

void SecondCycle::ReadClock() {
    clockSeconds_ = steps_.now ? steps_.now() : std::time(nullptr);
    localtime_r(&clockSeconds_, &clock_);
    if (clock_.tm_year > 99) clock_.tm_year -= 100;  // two-digit year
}

void SecondCycle::Countdowns() {
    if (viewRedraw.Tick()) CallStep(steps_.viewRedraw);
    if (settingsSave.Tick()) CallStep(steps_.saveSettings);
    if (overlayRedraw.Tick()) CallStep(steps_.overlayRedraw);
    if (messagePanel.Tick()) CallStep(steps_.hideMessagePanel);
}

void SecondCycle::ChartUpdateTimer() {
    if (chartUpdateTimer < 0) return;
    ++chartUpdateTimer;
    if (steps_.chartTimerPanel) steps_.chartTimerPanel(chartUpdateTimer > 5, chartUpdateTimer);
}

void SecondCycle::KeepAlive() {
    if (steps_.keepAlive && mainCycleRan && !keepAlivePaused) {
        ++keepAliveCounter_;
        steps_.keepAlive(keepAliveCounter_);
    }
    mainCycleRan = false;
    if (keepAliveCounter_ >= kKeepAliveWrap) keepAliveCounter_ = 0;
}

void SecondCycle::RadarStatus() {
    if (radarOverlayStatus < 0) return;
    bool shown = false;
    for (const RadarStatusRow& row : kRadarStatusRows) {
        if (row.code != radarOverlayStatus) continue;
        if (steps_.radarStatus) steps_.radarStatus(row.text);
        radarOverlayStatus = row.seconds;
        shown = true;
        break;
    }
    if (!shown && radarOverlayStatus == 98) radarOverlayStatus = 10;  // its text is already shown
    if (radarOverlayStatus == 0 && steps_.radarStatus) steps_.radarStatus("");
    --radarOverlayStatus;
}

}  // namespace cycles
