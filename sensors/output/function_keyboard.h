#pragma once

// The bridge console's function keyboard: one panel command per poll. The
// rotary knobs adjust EBL and VRM, display brilliance, the panel's own
// brightness and the radar echo level; every other command goes to the main
// window's function-key handler. Every command, and every mouse or key
// action of any window, counts as operator activity for the bridge watch
// alarm. Main thread only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

namespace sensors::output {

// Operator idle time in seconds (-1 once idle for 30 s or more) and the
// watch-alarm reset the output composer sends.
class OperatorActivity {
public:
    explicit OperatorActivity(std::atomic<bool>* watchAlarmReset) : watchAlarmReset_(watchAlarmReset) {}

    // Records activity; after 10 s or more of idleness (or none for 30 s)
    // an activity value 0..9 also asks for the watch-alarm reset.
    void NoteOperatorActivity(int value);
    // The one-second count: up by one, -1 from 30 on.
    void SecondTick();
    int idleCounter() const { return idle_; }

private:
    std::atomic<bool>* watchAlarmReset_;
    int idle_ = -1;
};

// The main-window values the knobs change.
struct ConsoleControls {
    float eblBearing[2] = {};
    bool eblActive[2] = {};  // panel visible and its LED on
    float vrmRange[2] = {};  // NM, never negative
    bool vrmActive[2] = {};
    bool vrmMetresWindow[2] = {};
    float vrmStepDivisor = 1.0f;
    std::string vrmText[2];
    bool vrmUnitMetres[2] = {};
    std::string eblText[2];
    int brilliance = 0;  // slider 0..10
    bool brilliancePanelVisible = false;
    int panelBrightness = 0;  // 0..255
    bool panelBrightnessEnabled = false;
    bool radarPanelVisible = false;
    int radarTransparency = 0;  // slider 0..6
    int radarHighlight = 0;     // slider position
};

// getCommand: 0 when none waits; keyboardText defaults to the port layer's
// panel sender; setEchoLevel is the radar overlay's echo strength.
#define PELVO_FUNCTION_KEYBOARD_LINKS(HOOK)               \
    HOOK(getCommand, uint32_t())                          \
    HOOK(handleFunctionKey, void(int code, int value))    \
    HOOK(keyboardText, void(const std::string& text))     \
    HOOK(sendMonitorCommand, void(int command))           \
    HOOK(openBrilliancePanel, void())                     \
    HOOK(setEchoLevel, void(double level))                \
    HOOK(repaintOverlay, void())

struct FunctionKeyboardLinks {
    PELVO_HOOK_MEMBERS(PELVO_FUNCTION_KEYBOARD_LINKS)
};

class FunctionKeyboard {
public:
    FunctionKeyboard(ConsoleControls& controls, OperatorActivity& activity, FunctionKeyboardLinks links);

    // One poll; false when no command was waiting.
    bool PollFunctionKeyboard();
    // Acts on one command (code in the high 16 bits, value in the low 16).
    void HandleCommand(uint32_t command);
    // The links, which the program may bind after construction.
    FunctionKeyboardLinks& Links() { return links_; }
    const FunctionKeyboardLinks& Links() const { return links_; }

private:
    void EblKnob(int step);
    void BrillianceKnob(int step);
    void PanelBrightness(int step);
    void RadarKnob(int step);
    void VrmKnob(int step);

    ConsoleControls& controls_;
    OperatorActivity& activity_;
    FunctionKeyboardLinks links_;
};

}  // namespace sensors::output
