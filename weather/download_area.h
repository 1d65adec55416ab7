#pragma once

// The area a weather download is ordered for: the visible chart (or a
// rectangle picked on it) clipped to the model's coverage and shrunk, with
// its aspect kept, below the subscription's largest area, placed around the
// chart's centre inside the coverage. Degrees; a rectangle whose east lies
// west of its west crosses the 180th meridian.

#include <string>

namespace weather {

struct DegreeRect {
    double west = 0.0, south = 0.0, east = 0.0, north = 0.0;
    double Width() const { return east - west < 0 ? east - west + 360.0 : east - west; }
    double Height() const { return north - south; }
    bool Empty() const { return west == 0 && south == 0 && east == 0 && north == 0; }
};

// Height times width in square degrees.
double GeoRectAreaSqDeg(const DegreeRect& rect);

enum class AreaResult { Ok, NoData, Unusable };

// The download area for a requested rectangle; centre (lat, lon) is the
// chart's, or null without a chart. NoData when the rectangle misses the
// coverage, Unusable when the clipped area has no extent; *area is then
// all zeros.
AreaResult DownloadArea(const DegreeRect& requested, const DegreeRect& coverage, double maxAreaSqDeg,
                        const double* centreLat, const double* centreLon, DegreeRect* area);

// The area panel's size text: "%.0f sq.deg (Max %.0f)", or the failure's.
std::string AreaSizeText(AreaResult result, double areaSqDeg, double maxAreaSqDeg);

}  // namespace weather
