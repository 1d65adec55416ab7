#pragma once

// The bridge console beside the main window: the function keyboard polled
// every 20 ms while its library reports it present, and the operator
// activity of the bridge watch alarm, which every key or mouse action in
// any of the program's windows and every console command resets.

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>

#include "sensors/output/function_keyboard.h"
#include "shell/common/hook_slots.h"


namespace pelvo3 {

struct ProgramContext;

class ProgramConsole : public QObject, public shell::HookOwner {
public:
    explicit ProgramConsole(ProgramContext& context);
    ~ProgramConsole() override;

    // Starts the 20 ms poll (only with a function keyboard present) and
    // watches the application's input events.
    void Start();
    void Stop();
    // The one-second count of the idle time.
    void SecondTick() { activity_.SecondTick(); }

    sensors::output::OperatorActivity& Activity() { return activity_; }
    // Set when an action after a long idle time asks for the watch-alarm
    // reset; the output side takes it.
    std::atomic<bool>& WatchAlarmReset() { return watchAlarmReset_; }
    sensors::output::ConsoleControls& Controls() { return controls_; }
    // The keyboard's links: the knobs' and keys' ways into the program.
    sensors::output::FunctionKeyboardLinks& Links() { return keyboard_.Links(); }
    const sensors::output::FunctionKeyboardLinks& Links() const { return keyboard_.Links(); }
    // Where the keyboard's command codes go (all but the knobs, which act
    // here): the chart's function-key handling once it runs.
    void SetFunctionKeyHandler(std::function<void(int code, int value)> handler) {
        functionKeyHandler_ = std::move(handler);
    }

    // The brilliance knob: opens the brilliance panel, then sends the
    // monitor the slider's new level (command 5) through the panel.
    PELVO_HOOK_SLOT(openBrilliancePanel, void());
    PELVO_HOOK_SLOT(sendMonitorCommand, void(int command));

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramContext& context_;
    std::atomic<bool> watchAlarmReset_{false};
    sensors::output::OperatorActivity activity_{&watchAlarmReset_};
    sensors::output::ConsoleControls controls_;
    std::function<void(int code, int value)> functionKeyHandler_;
    sensors::output::FunctionKeyboard keyboard_;
    QTimer poll_;
    bool watching_ = false;
};

}  // namespace pelvo3
