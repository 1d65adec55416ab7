#pragma once

// The made-up weather of the demo: a depression that crosses the demo area,
// passing 58°54'N 010°40'E one day after the forecast starts, deepest
// there, moving east by north-east and filling again. Every field is a
// smooth function of position and forecast hour, so any area, period and
// step can be cut from it.

namespace gribgen {

inline constexpr double kDemoLatitude = 58.0 + 54.0 / 60.0;
inline constexpr double kDemoLongitude = 10.0 + 40.0 / 60.0;
// Hours after the forecast start at which the centre passes the demo point.
inline constexpr double kPassageHour = 24.0;

struct DepressionState {
    double latitude = 0.0;
    double longitude = 0.0;
    double centralPressure = 0.0;  // hPa
};

DepressionState DepressionAt(double hour);

// Values at a position and forecast hour.
double PressurePa(double latitude, double longitude, double hour);
void WindMs(double latitude, double longitude, double hour, double* u, double* v);
double TemperatureK(double latitude, double longitude, double hour);
double WaveHeightM(double latitude, double longitude, double hour);
double CloudCoverPercent(double latitude, double longitude, double hour);

}  // namespace gribgen
