#pragma once

// The bridge function keyboard and the two keypads: their command codes
// become the same chart and display commands as the toolbar and keyboard,
// and in the dialogs' text modes the keys type digits and, tap after tap,
// letters (phone style). Run from the 20 ms cycle.

#include <cstdint>
#include <span>
#include <string_view>

#include "interaction/chart_host.h"
#include "interaction/interaction_state.h"

namespace interaction {

// The characters of the multi-tap scheme, each sent as the virtual key of the same value.
inline constexpr char kTapCharacters[] = "0123456789ABCDEFGHI@JKLMNOPQRSTUVWXY` ";

// Every command the function keyboard, the keypads and the programmable key
// actions ask the host to run, by handler name.
std::span<const std::string_view> FunctionKeyCommandNames();

class FunctionKeyboard {
public:
    FunctionKeyboard(InteractionState& state, ChartHost& host) : s_(state), host_(host) {}

    // Steps 2 and 3 of the 20 ms cycle: the repeat guard and the tap window.
    void Tick();
    // True while a key's hold or tap window counts down: the 20 ms cycle
    // has work only then (and while a keypad is there to poll).
    bool Timing() const { return functionKeyHold > 0 || tapWindow > 0; }
    void HandleFunctionKey(int code);
    // One key of keypad 1 or 2 given its status and key words; false when
    // the status says no key is waiting.
    bool HandleKeypadKey(int keypad, uint32_t status, uint32_t key);
    // The programmable actions 0..20.
    void RunKeyAction(int n);

    int lastFunctionKey = -1;
    int functionKeyHold = 0;
    int keypadTextMode = 0;  // 0 commands, 1 digits, 2 multi-tap text, 3 waypoint table
    int tapCount = 0;
    int tapWindow = 0;
    int knobTarget = 0;
    int scrollHoldTicks = 0;
    bool keypadAttention[2] = {false, false};
    int actionF1 = 0, actionF2 = 0;
    bool functionKeyboardConnected = false;

private:
    int TapsOfKey(int code) const;
    void SendKey(int virtualKey) { host_.SendKey(virtualKey); }
    void ZoomAboutCentre(bool out);
    void TargetsCycle();

    InteractionState& s_;
    ChartHost& host_;
};

}  // namespace interaction
