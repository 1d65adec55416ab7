#pragma once

// Writes GRIB 2 forecast files of the demo depression (depression.h) with
// ecCodes, from the regular latitude-longitude sample that ecCodes bundles:
// one message per parameter and forecast step, cut to the requested area.

#include <string>
#include <vector>

namespace gribgen {

enum class Field { Pressure, WindU, WindV, Temperature, WaveHeight, CloudCover };

struct ForecastPlan {
    double north = 0.0;
    double south = 0.0;
    double west = 0.0;
    double east = 0.0;
    double resolution = 0.25;  // degrees
    // Start of the forecast (analysis time), UTC.
    int year = 2024;
    int month = 1;
    int day = 1;
    int hour = 0;
    int periodHours = 48;
    int stepHours = 6;
    std::vector<Field> fields;
};

// ecCodes' short name of a field ("msl", "10u", ...).
const char* ShortName(Field field);

// False with a reason for an empty or inverted area, a non-positive step or
// resolution, or a failure of ecCodes.
bool WriteForecast(const ForecastPlan& plan, std::string* bytes, std::string* error);

}  // namespace gribgen
