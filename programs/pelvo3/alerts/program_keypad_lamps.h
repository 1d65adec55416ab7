#pragma once

// The bridge keypads' lamps in the running program: every 200 ms the lamp
// word from the main window's tools, colours, entry focus and alarm state
// goes to each keypad that is present and free, when it changed; at the end
// the lamps go out. Without keypads nothing is sent.

#include <functional>

#include "shell/cycles/keypad_lamps.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

class ProgramKeypadLamps {
public:
    ProgramKeypadLamps(ProgramContext& context, mainwindow::MainWindow& window) : context_(context), window_(window) {}

    // One 200 ms step; noticeState as the alarm indication shows it.
    void Tick(int32_t noticeState);
    void SwitchOff();

    // What the window shows now, for the lamp word.
    cycles::KeypadLampState StateNow(int32_t noticeState) const;
    const cycles::KeypadLamps& Lamps() const { return lamps_; }
    // Where a word goes; the panel library's lamp entries unless a test sets its own.
    cycles::KeypadLamps::Send send;

private:
    std::array<cycles::KeypadPad, 2> Pads() const;
    void Send(int pad, uint32_t word) const;

    ProgramContext& context_;
    mainwindow::MainWindow& window_;
    cycles::KeypadLamps lamps_;
};

}  // namespace pelvo3
