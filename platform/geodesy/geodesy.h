#pragma once

// Position arithmetic of the whole program.
//
// Chart units: signed 32-bit, 2^32 units per 360 degrees (latitude +-2^30 at
// the poles). Conversions round to nearest; longitudes wrap into
// [-2^31, 2^31), so 180 degrees east and west both become -2^31.
// Distances are nautical miles of 1852 m on the WGS-84 ellipsoid.
//
// Every function is pure and thread-safe.

#include <cstdint>

// Degrees to chart units, rounded to nearest, wrapped into the int32 range.
int32_t deg2nrm(double deg);
// Chart units to degrees.
double nrm2deg(int32_t nrm);
