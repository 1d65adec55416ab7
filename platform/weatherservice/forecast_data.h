#pragma once

// A decoded forecast as the weather database holds it: one parameter per
// weather class found in the files, each with the fields of its components
// (a scalar, the two wind or current components, or the three wave
// quantities) by valid time. Built once by the reader and never changed
// afterwards, so that a new forecast can be decoded on a loading thread and
// handed over whole.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/weatherservice/weather_grid.h"

namespace weatherservice {

enum class Component { Scalar, U, V, Direction, Height, Period };

// The fields of one component by valid time (OLE date, UTC).
using FieldSeries = std::map<double, GridField>;

struct ForecastParameter {
    int32_t paramClass = 0;
    std::map<Component, FieldSeries> components;
    double firstTime = 0.0;
    double lastTime = 0.0;

    // The value of a metric at a valid time (UTC) and position, in the base
    // unit; NaN where there is none: outside the grid or the time range, on
    // a missing point, or a metric the class does not have.
    double Value(int32_t metric, double time, double lat, double lon) const;
    // The metrics of the class in the order the read-outs list them.
    static std::vector<int32_t> MetricsOf(int32_t paramClass);
};

struct ForecastData {
    std::vector<ForecastParameter> parameters;
};

// A component's value at a time: linear between the two nearest fields.
double SampleSeries(const FieldSeries& series, double time, double lat, double lon, bool angle);

}  // namespace weatherservice
