#include "platform/geodesy/geodesy.h"

#include <cmath>

namespace {

constexpr double kUnitsPerDegree = 4294967296.0 / 360.0;  // 2^32 / 360

}  // namespace

int32_t deg2nrm(double deg)
{
    if (!std::isfinite(deg)) return 0;
    // Reduce first so that huge inputs cannot overflow the rounding.
    const double turns = std::fmod(deg, 360.0);
    const double units = std::round(turns * kUnitsPerDegree);
    // Wrap modulo 2^32 (two's complement), keeping +-90 latitude exact.
    const auto wide = static_cast<int64_t>(units);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

double nrm2deg(int32_t nrm)
{
    return static_cast<double>(nrm) / kUnitsPerDegree;
}
