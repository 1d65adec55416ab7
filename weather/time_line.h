#pragma once

// The weather window's time line apart from its controls: which controls
// serve in which state (no forecast, a single time, a period), the track
// bar's whole hours after the first time, and the steps (3 hours, a day,
// now, a picked time), clamped to the forecast's period.

#include "weather/weather_manager2.h"

namespace weather {

struct TimeLineState {
    bool stepsBack = false;     // back 3 hours, back 1 day
    bool stepsForward = false;  // forward 3 hours, forward 1 day
    bool now = false;
    bool pickers = false;
    bool trackBar = false;
    bool labels = false;
    int maximum = 0;   // track bar: whole hours from first to last
    int position = 0;  // whole hours from first to the display time
};

// The state for the manager's forecast; localNow for "Now".
TimeLineState TimeLineFor(const WeatherManager2& manager, double localNow);

enum class TimeStep { BackDay, Back, Forward, ForwardDay, Now };

// Moves the display time by a step (clamped to the period); false when no
// forecast is loaded or the time cannot be set.
bool StepTime(WeatherManager2& manager, TimeStep step, double localNow);
// The track bar moved: 0 is the first time, the maximum the last, else
// whole hours after the first.
bool TrackBarTime(WeatherManager2& manager, int position);

}  // namespace weather
