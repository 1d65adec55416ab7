#pragma once

// The records the weather display exchanges with the weather window: a
// class's display choices (TWParam), one group of the cursor read-out
// (TWValue), a time-series point and a sampled route point.

#include <cstdint>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "weather/alarm_condition.h"

namespace weather {

struct TWParam {
    int32_t paramClass = 0;
    std::string name;
    int32_t units = 0;
    bool active = false;
    bool showAreaFill = false;
    bool showLines = false;
    bool showValues = false;
    bool valuesAsNumbers = false;
    bool valid = false;
    bool canAreaFill = false;
    bool canLines = false;
    bool canValues = false;
    bool canSymbols = false;
};

struct TWValue {
    int32_t paramClass = 0;
    std::string name;
    std::string shortName;
    std::string valueText;
    std::string displayText;
    double value = 0.0;
    double direction = 0.0;
    double period = 0.0;
    int32_t units = 0;
    bool active = false;
};

struct s_TimeSeriesPoint {
    double time = 0.0;
    double value = 0.0;
};

struct TWRoutePoint {
    double time = 0.0;  // OLE date
    GeoPoint position;
    double speed = 0.0;   // knots
    double course = 0.0;  // degrees
    int32_t alarmState = 0;
};

// One row of the weather window's value grid: up to three quantities.
struct TWGraphParam {
    TWAttribute series[3];
    std::string caption;
    std::string unitText;  // short name of the class's display unit
    int32_t seriesCount = 0;  // 0 for the option rows
    bool checked = false;
    double values[3] = {0, 0, 0};
};

// The value of a weather quantity that is not available.
inline constexpr double kWeatherNoValue = 1.7976931348623157e308;

}  // namespace weather
