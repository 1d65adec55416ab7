// The keypad lamps: the word from the window's state, sent on change to free keypads.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shell/cycles/keypad_lamps.h"

namespace {

using cycles::KeypadLampState;

TEST(KeypadLamps, WordFromTheWindowState) {
    KeypadLampState s;
    EXPECT_EQ(cycles::KeypadLampWord(s), 0u);
    s.eventMark = s.dayScheme = s.standardDisplay = s.userObjectsShown = s.queryDown = true;
    s.entryFocus = s.targetsDown = s.bearingDown = true;
    EXPECT_EQ(cycles::KeypadLampWord(s), 0x1u | 0x2 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100 | 0x400);
    // An unacknowledged alarm lights its lamp and not the one of alarms counted.
    KeypadLampState alarm;
    alarm.noticeState = 3;
    alarm.alarmCount = 2;
    EXPECT_EQ(cycles::KeypadLampWord(alarm), 0x40000u);
    alarm.noticeState = 2;  // acknowledged, still counted
    EXPECT_EQ(cycles::KeypadLampWord(alarm), 0x200000u);
    alarm.alarmCount = 0;
    EXPECT_EQ(cycles::KeypadLampWord(alarm), 0u);
}

// A busy keypad keeps its lamps until it is free; an unchanged word is never
// sent twice; an absent keypad gets nothing.
TEST(KeypadLamps, SentOnChangeToFreeKeypadsOnly) {
    cycles::KeypadLamps lamps;
    std::vector<std::pair<int, uint32_t>> sent;
    const auto send = [&](int pad, uint32_t word) { sent.emplace_back(pad, word); };
    KeypadLampState day;
    day.dayScheme = true;
    std::array<cycles::KeypadPad, 2> pads{cycles::KeypadPad{true, true}, cycles::KeypadPad{false, false}};

    lamps.Step(day, pads, send);
    EXPECT_TRUE(sent.empty()) << "busy and absent";
    pads[0].busy = false;
    lamps.Step(day, pads, send);
    lamps.Step(day, pads, send);
    EXPECT_EQ(sent, (std::vector<std::pair<int, uint32_t>>{{1, 0x2}}));
    EXPECT_EQ(lamps.Shown(1), 0x2u);

    pads[1].present = true;
    KeypadLampState night;
    lamps.Step(night, pads, send);
    EXPECT_EQ(sent.back(), (std::pair<int, uint32_t>{1, 0}));
    EXPECT_EQ(sent.size(), 2u) << "pad 2 already shows the dark word";
    lamps.Step(day, pads, send);
    EXPECT_EQ(sent.size(), 4u);

    lamps.SwitchOff(pads, send);
    EXPECT_EQ(sent.size(), 6u);
    EXPECT_EQ(lamps.Shown(1) | lamps.Shown(2), 0u);
}

}  // namespace
