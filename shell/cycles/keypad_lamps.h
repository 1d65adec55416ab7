#pragma once

// The lamps of the two bridge keypads, set every 200 ms from the main
// window's state: which tool is down, the colour scheme, an entry field in
// focus, the alarm state. A lamp word goes to a keypad only when it changed
// and the keypad is not busy; a busy keypad keeps its old lamps until it is
// free again.

#include <array>
#include <cstdint>
#include <functional>

namespace cycles {

struct KeypadLampState {
    bool eventMark = false;         // an event mark is active
    bool dayScheme = false;
    bool standardDisplay = false;   // StdBtn down
    bool userObjectsShown = false;  // the user-objects window is visible
    bool queryDown = false;         // QueryBtn down
    bool entryFocus = false;        // the keyboard focus is in a position, waypoint, file or AIS entry field
    bool targetsDown = false;       // AisBtn, Arpa1Btn or Arpa2Btn down
    bool bearingDown = false;       // BearingBtn down
    int32_t noticeState = 0;        // 3: an unacknowledged alarm is shown
    int32_t alarmCount = 0;
};

uint32_t KeypadLampWord(const KeypadLampState& state);

struct KeypadPad {
    bool present = false;
    bool busy = false;
};

class KeypadLamps {
public:
    using Send = std::function<void(int pad, uint32_t word)>;

    // One 200 ms step: the word for the keypads (pads 1 and 2) that are
    // present, free and show another word.
    void Step(const KeypadLampState& state, const std::array<KeypadPad, 2>& pads, const Send& send);
    // The program ends: every present keypad's lamps go out.
    void SwitchOff(const std::array<KeypadPad, 2>& pads, const Send& send);
    uint32_t Shown(int pad) const { return pad == 1 || pad == 2 ? shown_[static_cast<std::size_t>(pad - 1)] : 0; }

private:
    std::array<uint32_t, 2> shown_{};
};

}  // namespace cycles
