#pragma once

// Unit conversions and position computations of the user objects, in the
// units their callers use: store positions in degrees x 600,000, chart
// positions in chart units, bearings in degrees. The geodesy layer works in
// radians; the conversion happens here and nowhere else.

#include <cstdint>
#include <vector>

#include "shell/route_types.h"

namespace userobjects {

constexpr double kStoreUnitsPerDegree = 600000.0;

// Chart units to store units, truncated toward zero (a store position
// converted to chart units comes back unchanged).
int32_t ToStoreUnits(int32_t chartUnits);
// Chart units to store units, rounded to nearest.
int32_t ToStoreUnitsRounded(int32_t chartUnits);
// Store units to chart units.
int32_t FromStoreUnits(int32_t storeUnits);
inline shell::ChartPoint StoreToChart(int32_t lat, int32_t lon) {
    return shell::ChartPoint{FromStoreUnits(lon), FromStoreUnits(lat)};
}

// Great circle: distance (NM) and initial bearing (degrees, 0..360) from a to b.
void GreatCircleDistBearing(const shell::ChartPoint& a, const shell::ChartPoint& b, double* distance, double* bearing);
double GreatCircleDistance(const shell::ChartPoint& a, const shell::ChartPoint& b);
// Rhumb line: distance (NM) and bearing (degrees, 0..360).
void RhumbLineDistBearing(const shell::ChartPoint& a, const shell::ChartPoint& b, double* distance, double* bearing);
// The point reached from start along a great circle (bearing degrees, NM).
shell::ChartPoint GreatCirclePoint(const shell::ChartPoint& start, float bearingDeg, float distanceNm);
// Points of the great circle from a to b about step NM apart, both ends included.
void GreatCirclePoints(const shell::ChartPoint& a, const shell::ChartPoint& b, double stepNm, std::vector<shell::ChartPoint>* out);

}  // namespace userobjects
