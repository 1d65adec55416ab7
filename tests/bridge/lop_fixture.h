#pragma once

// A flat chart for line-of-position tests: 1 pixel = 0.0001 degree of
// latitude and longitude around 55 N 10 E at pixel (500, 500).

#include <cmath>

#include "bridge/lop_table.h"

namespace bridgetest {

using bridge::ScreenPoint;

inline GeoPoint Deg(double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

struct FlatChart {
    GeoPoint centre = Deg(55, 10);
    double k = std::ldexp(1.0, 32) / 360.0 * 0.0001;  // chart units per pixel
    ScreenPoint operator()(const GeoPoint& g) const {
        return ScreenPoint{static_cast<int32_t>(std::lround(500 + lonDelta(centre.lon, g.lon) / k)),
                           static_cast<int32_t>(std::lround(500 - (g.lat - centre.lat) / k))};
    }
    GeoPoint Geo(ScreenPoint s) const {
        return GeoPoint{centre.lon + static_cast<int32_t>(std::lround((s.x - 500) * k)),
                        centre.lat - static_cast<int32_t>(std::lround((s.y - 500) * k))};
    }
};

}  // namespace bridgetest
