#pragma once

// The records the weather display draws and graphs, filled by the weather
// routing: layers of a result, the coloured route, graph attributes and
// time series. Kept here in the routing namespace so that the weather
// display's own records can live beside them until the two are joined.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"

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

// One weather layer's display settings.
struct TWParam {
    int32_t classCode = 0;
    std::string name;
    int32_t setting = 0;
    uint8_t active = 0;
    uint8_t options[3] = {0, 0, 0};
    uint8_t further = 0;
    uint8_t alwaysSet = 1;  // every newly made record carries it
    uint8_t supports[4] = {0, 0, 0, 0};
};

// One point of a coloured route: from it to the next point the route is
// drawn in the colour of its state.
struct TWRoutePoint {
    double time = 0;  // date-time, days since 30 December 1899
    GeoPoint position;
    double reserved1 = 0;
    double reserved2 = 0;
    int32_t state = 0;  // 0 not drawn, 1 within the limits, 2 over a limit, 3 weather window's own
};

enum RoutePointState : int32_t { kStateNone = 0, kStateWithin = 1, kStateOver = 2 };

// One weather graph attribute.
struct TWAttribute {
    int32_t classCode = 0;
    int32_t attributeCode = 0;  // 5 pressure, 11 temperature, 14 direction, 15 speed, 18 precipitation,
                                // 24 wave direction, 25 wave height, 28 wave period, 38 alarm state
    std::string name;
};

// One point of a weather time series.
struct s_TimeSeriesPoint {
    double time = 0;  // OLE date
    double value = 0;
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
