#include "sensors/ui/replay_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sensors::ui {

const ReplaySpeedStep kReplaySpeeds[kReplaySpeedSteps] = {{1, 60}, {2, 30}, {3, 20}, {4, 15}, {5, 12}, {6, 10},
                                                          {10, 6}, {15, 4}, {20, 3}, {30, 2}, {60, 1}};

ReplayController::ReplayController(ReplayHooks hooks) : hooks_(std::move(hooks)) {
    ReportHooks("ReplayHooks", hooks_);
    SetSpeedStep(0);
}

void ReplayController::Shown() {
    positionEnabled_ = true;
    startEnabled_ = false;
}

void ReplayController::ShowPositions(int year, int month, int day, int hour, int minute) {
    if (hooks_.clearTargets) hooks_.clearTargets();
    year_ = year;
    month_ = month;
    day_ = day;
    const int minuteOfDay = std::clamp(hour, 0, 23) * 60 + std::clamp(minute, 0, 59);
    if (hooks_.seek && hooks_.seek(year, month, day, minuteOfDay)) {
        startDown_ = false;
        startEnabled_ = true;
        SetStartDown(false);
        if (!hooks_.playMinute || !hooks_.playMinute()) Stop();
        return;
    }
    Stop();
}

void ReplayController::SetStartDown(bool down) {
    startDown_ = down;
    running_ = down;
    positionEnabled_ = !down;
}

void ReplayController::TimeChanged() { startEnabled_ = false; }

void ReplayController::SetSpeedStep(int position) {
    const int p = std::clamp(position, 0, kReplaySpeedSteps - 1);
    const int oldSeconds = kReplaySpeeds[speedStep_].secondsPerMinute;
    const int newSeconds = kReplaySpeeds[p].secondsPerMinute;
    // Keep the share of the current minute already spent.
    const int scaled = static_cast<int>(std::lround(static_cast<double>(tickCounter_) * newSeconds / oldSeconds));
    tickCounter_ = std::clamp(scaled, 0, newSeconds - 1);
    speedStep_ = p;
}

void ReplayController::Stopped() {
    running_ = false;
    startDown_ = false;
    startEnabled_ = false;
    positionEnabled_ = true;
}

void ReplayController::Stop() {
    if (hooks_.stop) hooks_.stop();
    Stopped();
}

ReplayController::KeyAction ReplayController::KeyPressed(int key) {
    if (hooks_.noteActivity) hooks_.noteActivity();
    if (key == 13 && positionEnabled_) return KeyAction::ShowPositions;
    if (key == 32 && startEnabled_) {
        SetStartDown(!startDown_);
        return KeyAction::StartToggled;
    }
    return KeyAction::None;
}

void ReplayController::SecondTick(int& timeOfDaySeconds) {
    ++tickCounter_;
    if (tickCounter_ >= secondsPerMinute()) {
        tickCounter_ = 0;
        if (running_ && hooks_.playMinute && !hooks_.playMinute()) Stop();
        return;
    }
    if (running_ && useDr_) timeOfDaySeconds = (timeOfDaySeconds + speedMultiplier()) % 86400;
}

std::string ReplayController::SpeedText() const {
    char text[16];
    std::snprintf(text, sizeof text, " x %d", speedMultiplier());
    return text;
}

std::string ReplayController::DayText() const {
    if (year_ == 0) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", ((day_ % 100) + 100) % 100, ((month_ % 100) + 100) % 100,
                  ((year_ - 2000) % 100 + 100) % 100);
    return text;
}

}  // namespace sensors::ui
