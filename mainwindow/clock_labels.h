#pragma once

// The clock in the main window's corner: the time of day, or a replay's
// time while one runs.

#include <cstdio>
#include <string>

#include "mainwindow/controls.h"

namespace mainwindow {

inline std::string TwoDigits(int value) {
    char text[12];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

inline void ShowClockTime(Controls& controls, int hour, int minute) {
    controls.SetText("TimeHrLabel", TwoDigits(hour));
    controls.SetText("TimeMinLabel", TwoDigits(minute));
}

}  // namespace mainwindow
