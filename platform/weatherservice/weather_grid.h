#pragma once

// One decoded field of a forecast on a regular latitude-longitude grid,
// rows from north to south and columns from west to east whatever the
// scanning order of the file, and sampling it bilinearly. Missing points
// hold NaN; a sample that touches one is missing.

#include <cmath>
#include <vector>

namespace weatherservice {

struct GridField {
    int ni = 0;             // columns
    int nj = 0;             // rows
    double north = 0.0;     // latitude of row 0
    double west = 0.0;      // longitude of column 0, in [-180, 360)
    double di = 0.0;        // degrees between columns
    double dj = 0.0;        // degrees between rows
    bool wrapsAround = false;  // the columns close the circle: the last joins the first
    std::vector<float> values;  // nj * ni

    double south() const { return north - dj * (nj - 1); }
    double east() const { return west + di * (ni - 1); }
    float at(int row, int column) const { return values[static_cast<size_t>(row) * ni + column]; }

    // The grid position of a point: fractional column and row. False when the
    // point lies outside the grid.
    bool Locate(double lat, double lon, double* column, double* row) const;
    // Bilinear sample; NaN outside or beside a missing point.
    double Sample(double lat, double lon) const;
    // Bilinear sample of an angle field in degrees, through its unit vector,
    // so that 350 and 10 meet at 0 rather than 180. NaN as above.
    double SampleAngle(double lat, double lon) const;
};

}  // namespace weatherservice
