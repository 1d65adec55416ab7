#pragma once

// The replay dialog without its widgets: the speed steps, the positioned,
// paused and running states, "Show positions", "Start", the keys, and the
// one-second pacing that plays a recorded minute or moves the replay clock.
// The file reading belongs to the replay reader, reached through hooks.

#include <cstdint>
#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

namespace sensors::ui {

struct ReplaySpeedStep {
    int factor;
    int secondsPerMinute;
};
constexpr int kReplaySpeedSteps = 11;
extern const ReplaySpeedStep kReplaySpeeds[kReplaySpeedSteps];

#define PELVO_REPLAY_HOOKS(HOOK)                                             \
    /* Frees the target slots and clears the heading shown. */               \
    HOOK(clearTargets, void())                                               \
    /* Opens the day's replay file and finds the first record at or after */ \
    /* the minute of the day. */                                             \
    HOOK(seek, bool(int year, int month, int day, int minuteOfDay))          \
    /* Applies the current minute; false at the end of the file. */          \
    HOOK(playMinute, bool())                                                 \
    /* Closes the file (the reader's stop). */                               \
    HOOK(stop, void())                                                       \
    HOOK(noteActivity, void())

struct ReplayHooks {
    PELVO_HOOK_MEMBERS(PELVO_REPLAY_HOOKS)
};

class ReplayController : public shell::HookOwner {
public:
    explicit ReplayController(ReplayHooks hooks);

    // The dialog was shown: date, time and "Show positions" enabled, "Start"
    // disabled.
    void Shown();
    // "Show positions" for a day and a time of day.
    void ShowPositions(int year, int month, int day, int hour, int minute);
    // "Start" pressed down (run) or up (pause).
    void SetStartDown(bool down);
    // A new time was picked: "Start" waits for "Show positions" again.
    void TimeChanged();
    void SetSpeedStep(int position);
    void SetUseDr(bool on) { useDr_ = on; }
    // The replay stopped (end of file, failed seek, replay mode off).
    void Stopped();
    // Enter or Space from the dialog; other keys only count as activity.
    // Enter asks the dialog to show positions of its picked time.
    enum class KeyAction { None, ShowPositions, StartToggled };
    KeyAction KeyPressed(int key);

    // The one-second tick while replay mode is on. Advances `timeOfDay`
    // (seconds) by the factor on ticks between minutes while running with
    // "Use DR".
    void SecondTick(int& timeOfDaySeconds);

    bool running() const { return running_; }
    bool startDown() const { return startDown_; }
    bool startEnabled() const { return startEnabled_; }
    bool positionControlsEnabled() const { return positionEnabled_; }
    bool useDrEnabled() const { return speedStep_ == 0; }
    bool useDr() const { return useDr_; }
    int speedStep() const { return speedStep_; }
    int speedMultiplier() const { return kReplaySpeeds[speedStep_].factor; }
    int secondsPerMinute() const { return kReplaySpeeds[speedStep_].secondsPerMinute; }
    int tickCounter() const { return tickCounter_; }
    std::string SpeedText() const;
    // "dd.mm.yy" of the replayed day, empty before "Show positions".
    std::string DayText() const;
    int replayYear() const { return year_; }
    int replayMonth() const { return month_; }
    int replayDay() const { return day_; }

private:
    void Stop();

    ReplayHooks hooks_;
    bool running_ = false;
    bool startDown_ = false;
    bool startEnabled_ = false;
    bool positionEnabled_ = true;
    bool useDr_ = true;
    int speedStep_ = 0;
    int tickCounter_ = 0;
    int year_ = 0, month_ = 0, day_ = 0;
};

}  // namespace sensors::ui
