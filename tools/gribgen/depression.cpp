#include "tools/gribgen/depression.h"

#include <cmath>

namespace gribgen {

namespace {

constexpr double kBackgroundPressure = 1013.0;
constexpr double kDeepening = 38.0;     // hPa below the background at its deepest
constexpr double kLifeHours = 36.0;     // e-folding time of deepening and filling
constexpr double kRadiusDegrees = 3.0;  // of latitude
constexpr double kEastwardDegPerHour = 0.35;
constexpr double kNorthwardDegPerHour = 0.05;
constexpr double kPi = 3.14159265358979323846;

// Offset from the centre in degrees of latitude (east-west scaled by the
// cosine of the latitude).
void Offset(double latitude, double longitude, const DepressionState& c, double* dx, double* dy) {
    *dx = (longitude - c.longitude) * std::cos(c.latitude * kPi / 180.0);
    *dy = latitude - c.latitude;
}

}  // namespace

DepressionState DepressionAt(double hour) {
    DepressionState s;
    const double t = hour - kPassageHour;
    s.latitude = kDemoLatitude + kNorthwardDegPerHour * t;
    s.longitude = kDemoLongitude + kEastwardDegPerHour * t;
    s.centralPressure = kBackgroundPressure - kDeepening * std::exp(-(t / kLifeHours) * (t / kLifeHours));
    return s;
}

double PressurePa(double latitude, double longitude, double hour) {
    const DepressionState c = DepressionAt(hour);
    double dx = 0, dy = 0;
    Offset(latitude, longitude, c, &dx, &dy);
    const double r2 = (dx * dx + dy * dy) / (kRadiusDegrees * kRadiusDegrees);
    const double hPa = kBackgroundPressure - (kBackgroundPressure - c.centralPressure) * std::exp(-r2);
    return hPa * 100.0;
}

void WindMs(double latitude, double longitude, double hour, double* u, double* v) {
    const DepressionState c = DepressionAt(hour);
    double dx = 0, dy = 0;
    Offset(latitude, longitude, c, &dx, &dy);
    const double r = std::sqrt(dx * dx + dy * dy) / kRadiusDegrees;
    const double depth = (kBackgroundPressure - c.centralPressure) / kDeepening;
    // Strongest a little outside the centre, turning anticlockwise with 20° of inflow.
    const double speed = 26.0 * depth * r * std::exp(0.5 - 0.5 * r * r);
    const double a = std::atan2(dy, dx) + kPi / 2.0 + 20.0 * kPi / 180.0;
    *u = 5.0 + speed * std::cos(a);
    *v = speed * std::sin(a);
}

double TemperatureK(double latitude, double longitude, double hour) {
    const DepressionState c = DepressionAt(hour);
    double dx = 0, dy = 0;
    Offset(latitude, longitude, c, &dx, &dy);
    // Cooler to the north, a warm sector south-east of the centre.
    const double warm = 4.0 * std::exp(-((dx - 2.0) * (dx - 2.0) + (dy + 1.5) * (dy + 1.5)) / 4.0);
    return 283.0 - 0.6 * (latitude - kDemoLatitude) + warm;
}

double WaveHeightM(double latitude, double longitude, double hour) {
    double u = 0, v = 0;
    WindMs(latitude, longitude, hour, &u, &v);
    return 0.5 + 0.022 * (u * u + v * v);
}

double CloudCoverPercent(double latitude, double longitude, double hour) {
    const DepressionState c = DepressionAt(hour);
    double dx = 0, dy = 0;
    Offset(latitude, longitude, c, &dx, &dy);
    return 100.0 * std::exp(-(dx * dx + dy * dy) / (2.0 * kRadiusDegrees * kRadiusDegrees));
}

}  // namespace gribgen
