#pragma once

// Integer clamp and the signed difference of two angles.

#include <cstdint>

namespace shell::common {

// The upper bound is tested first: with low > high a value above high gives
// high and any other value gives low.
int32_t Clamp(int32_t value, int32_t low, int32_t high);

// a - b in degrees, brought into -180 (inclusive) .. +180 (exclusive).
double AngleDiff(double a, double b);

}  // namespace shell::common
