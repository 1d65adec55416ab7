#pragma once

// A simple ship: the speed it makes through the water at an engine setting
// in wind and waves, and what it burns doing so.

#include "platform/routegen/forecast.h"

namespace routegen {

struct LegPerformanceFigures {
    double speedKn = 0;        // made good
    double foRateTPerDay = 0;  // fuel oil
    double shaftPowerKw = 0;
    double rpm = 0;
    double resistanceKn = 0;
};

// The ship at `settingKn` (calm-water speed) on `courseDeg` in the weather.
// The loss grows with the head component of wind and waves; following seas
// cost less. Never below a fifth of the setting.
LegPerformanceFigures Perform(double settingKn, double courseDeg, const WeatherSample& weather);

}  // namespace routegen
