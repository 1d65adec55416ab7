#pragma once

// The records the weather display draws and graphs, filled by the weather
// routing: layers of a result, the coloured route, graph attributes and
// time series.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "weather/weather_records.h"

namespace SWRouting {

// Weather classes of the weather display.
enum WeatherClass : int32_t {
    kClassPressure = 1,
    kClassWind = 4,
    kClassCurrent = 5,
    kClassRainSnow = 6,
    kClassSwellWaves = 8,
    kClassWindWaves = 9,
    kClassTotalWaves = 10,
    kClassSeaTemp = 13,
    kClassAlarmZone = 15,
};

// A layer's display settings and a point of a coloured route are the
// weather display's own records: the routing fills them for the chart and
// the weather window alike. A layer the routing makes carries its class,
// name, the active flag and `valid` (every newly made record has it), the
// rest cleared; a route point's speed and course stay 0, its alarm state
// says how the leg from it to the next point is drawn.
using weather::TWParam;
using weather::TWRoutePoint;
using weather::s_TimeSeriesPoint;

enum RoutePointState : int32_t { kStateNone = 0, kStateWithin = 1, kStateOver = 2 };

// One weather graph attribute.
struct TWAttribute {
    int32_t classCode = 0;
    int32_t attributeCode = 0;  // 5 pressure, 11 temperature, 14 direction, 15 speed, 18 precipitation,
                                // 24 wave direction, 25 wave height, 28 wave period, 38 alarm state
    std::string name;
};

// The value of a series point that has no data.
constexpr double kMissingValue = std::numeric_limits<double>::max();

using TimeSeries = std::vector<s_TimeSeriesPoint>;

// One row of a weather graph's parameter grid.
struct TWGraphParam {
    struct Series {
        int32_t classCode = 0;
        int32_t attributeCode = 0;
        std::string text;
    };
    Series series[3];
    std::string name;
    std::string unit;
    int32_t seriesCount = 0;  // 0 for a switch row
    uint8_t checked = 0;
    double further[3] = {0, 0, 0};
};

}  // namespace SWRouting
