#pragma once

// Bridges the shell's chart positions to the geodesy layer.

#include "platform/geodesy/geodesy.h"
#include "shell/route_types.h"

namespace shell::geometry {

inline GeoPoint ToGeoPoint(const ChartPoint& p) { return GeoPoint{p.lon, p.lat}; }

inline ChartPoint ToChartPoint(const GeoPoint& p) { return ChartPoint{p.lon, p.lat}; }

// Rhumb-line distance (NM) between two chart positions.
inline double RhumbDistance(const ChartPoint& from, const ChartPoint& to) {
    double d = 0;
    RL_InvPosComputation(ToGeoPoint(from), ToGeoPoint(to), &d, nullptr);
    return d;
}

// The chart position at a rhumb-line distance (NM) and bearing (degrees).
inline ChartPoint RhumbPoint(const ChartPoint& from, double bearingDeg, double distanceNm) {
    GeoPoint out;
    RL_DirPosComputation(ToGeoPoint(from), &out, deg2rad(bearingDeg), distanceNm);
    return ToChartPoint(out);
}

}  // namespace shell::geometry
