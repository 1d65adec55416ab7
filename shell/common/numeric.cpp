#include "shell/common/numeric.h"

#include <cmath>

namespace shell::common {

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

double AngleDiff(double a, double b) {
    const double x = a - b + 180.0;
    return x - std::floor(x / 360.0) * 360.0 - 180.0;
}

}  // namespace shell::common
