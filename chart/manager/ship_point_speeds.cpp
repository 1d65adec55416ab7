#include "chart/manager/ship_point_speeds.h"

#include <cmath>
#include <numbers>

namespace chart::manager {

void ComputeShipPointSpeeds(double courseDeg, double speed, double headingDeg, double betaDeg, double distanceM,
                            double* transverse1, double* transverse2, double* longitudinal) {
    constexpr double kRad = std::numbers::pi / 180.0;
    const double delta = (courseDeg - headingDeg) * kRad;
    // The heading change taken the short way round: 359 to 1 degree is a
    // turn of 2 degrees, not of 358 the other way.
    const double omega = std::remainder(betaDeg - headingDeg, 360.0) * kRad;
    double along = 0.0;
    double drift = 0.0;
    if (speed != 0.0) {
        along = speed * std::cos(delta);
        drift = speed * std::sin(delta);
    }
    const double turn = 3600.0 * (distanceM / 1852.0) * omega;
    if (transverse1) *transverse1 = drift + turn;
    if (transverse2) *transverse2 = drift - turn;
    if (longitudinal) *longitudinal = along;
}

}  // namespace chart::manager
