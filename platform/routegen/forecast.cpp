#include "platform/routegen/forecast.h"

#include <algorithm>
#include <cmath>

#include "tools/gribgen/depression.h"

namespace routegen {

namespace {

constexpr double kMsToKn = 1.0 / 0.5144;
constexpr double kForecastPi = 3.14159265358979323846;

double Direction(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

class DepressionForecast : public Forecast {
public:
    DepressionForecast(double start, double days) : start_(start), hours_(days * 24.0) {}

    WeatherSample At(double latitude, double longitude, double time) const override {
        const double hour = std::clamp((time - start_) * 24.0, 0.0, hours_);
        WeatherSample s;
        double u = 0, v = 0;
        gribgen::WindMs(latitude, longitude, hour, &u, &v);
        s.windSpeedKn = std::hypot(u, v) * kMsToKn;
        // Wind comes from the direction opposite to where it blows.
        s.windDirDeg = Direction(std::atan2(-u, -v) * 180.0 / kForecastPi);
        s.waveHeightM = gribgen::WaveHeightM(latitude, longitude, hour);
        s.waveDirDeg = s.windDirDeg;
        s.windWaveHeightM = s.waveHeightM * 0.8;
        s.windWavePeriodS = 3.0 + 1.2 * s.windWaveHeightM;
        s.wavePeriodS = 4.0 + 1.1 * s.waveHeightM;
        // A long westerly swell everywhere.
        s.swellHeightM = 1.2;
        s.swellDirDeg = 270.0;
        s.swellPeriodS = 11.0;
        s.pressureHPa = gribgen::PressurePa(latitude, longitude, hour) / 100.0;
        s.seaTempC = std::clamp(28.0 - 0.35 * std::fabs(latitude), -1.8, 30.0);
        s.currentSpeedKn = 0.3;
        s.currentDirDeg = 90.0;
        return s;
    }

private:
    double start_;
    double hours_;
};

}  // namespace

std::unique_ptr<Forecast> MakeDepressionForecast(double start, double days) {
    return std::make_unique<DepressionForecast>(start, days);
}

}  // namespace routegen
