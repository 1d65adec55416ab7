#include "shell/cycles/keypad_lamps.h"

namespace cycles {

uint32_t KeypadLampWord(const KeypadLampState& s) {
    uint32_t word = 0;
    if (s.eventMark) word |= 0x1;
    if (s.dayScheme) word |= 0x2;
    if (s.standardDisplay) word |= 0x8;
    if (s.userObjectsShown) word |= 0x10;
    if (s.queryDown) word |= 0x40;
    if (s.entryFocus) word |= 0x80;
    if (s.targetsDown) word |= 0x100;
    if (s.bearingDown) word |= 0x400;
    if (s.noticeState == 3)
        word |= 0x40000;
    else if (s.alarmCount > 0)
        word |= 0x200000;
    return word;
}

void KeypadLamps::Step(const KeypadLampState& state, const std::array<KeypadPad, 2>& pads, const Send& send) {
    const auto free = [](const KeypadPad& p) { return p.present && !p.busy; };
    if (!free(pads[0]) && !free(pads[1])) return;
    const uint32_t word = KeypadLampWord(state);
    for (std::size_t i = 0; i < pads.size(); ++i) {
        if (!free(pads[i]) || shown_[i] == word) continue;
        shown_[i] = word;
        if (send) send(static_cast<int>(i) + 1, word);
    }
}

void KeypadLamps::SwitchOff(const std::array<KeypadPad, 2>& pads, const Send& send) {
    for (std::size_t i = 0; i < pads.size(); ++i) {
        if (!pads[i].present) continue;
        shown_[i] = 0;
        if (send) send(static_cast<int>(i) + 1, 0);
    }
}

}  // namespace cycles
