#pragma once

// The subscription the stand-in data centre sells: three products over the
// demo area, their parameters, time steps and periods.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gribgen/grib_forecast.h"

namespace datacentre {

struct DemoParameter {
    int32_t id;
    const char* name;
    const char* description;
    double weight;
    double headerWeight;
    std::vector<gribgen::Field> fields;  // none: not a grid field
};

struct DemoProduct {
    int32_t id;
    const char* name;  // also the file names' product part
    const char* description;
    double north, south, west, east;  // 0 everywhere: worldwide
    double area;                      // the largest area a request may cover
    double resolution;                // of its grids, degrees
    std::vector<int32_t> parameters;
};

// The parameter that asks for the tracks of the depression.
inline constexpr int32_t kCycloneTracks = 10;

const std::vector<DemoParameter>& DemoParameters();
const std::vector<DemoProduct>& DemoProducts();
const DemoProduct* FindProduct(int32_t id);
const DemoParameter* FindParameter(int32_t id);

// The saved-subscription document (8-bit text), valid for a year from
// validFrom (a date-time).
std::string SubscriptionDocument(double validFrom);

}  // namespace datacentre
