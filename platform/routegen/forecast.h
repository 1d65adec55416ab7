#pragma once

// The forecast the stand-in routing service routes through: the weather
// issues' generated depression (tools/gribgen), sampled at any position and
// time of its period. Outside the period the nearest forecast hour holds.

#include <memory>

namespace routegen {

struct WeatherSample {
    double windSpeedKn = 0;
    double windDirDeg = 0;  // from, 0..360
    double waveHeightM = 0;
    double waveDirDeg = 0;  // from
    double wavePeriodS = 0;
    double swellHeightM = 0;
    double swellDirDeg = 0;
    double swellPeriodS = 0;
    double windWaveHeightM = 0;
    double windWavePeriodS = 0;
    double pressureHPa = 0;
    double seaTempC = 0;
    double currentSpeedKn = 0;
    double currentDirDeg = 0;  // towards
};

class Forecast {
public:
    virtual ~Forecast() = default;
    // time: date-time (days since 30 December 1899), UTC.
    virtual WeatherSample At(double latitude, double longitude, double time) const = 0;
};

// The generated depression from `start` (date-time, UTC) over `days`.
std::unique_ptr<Forecast> MakeDepressionForecast(double start, double days);

}  // namespace routegen
