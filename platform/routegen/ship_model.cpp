#include "platform/routegen/ship_model.h"

#include <algorithm>
#include <cmath>

namespace routegen {

namespace {
constexpr double kShipPi = 3.14159265358979323846;
}

LegPerformanceFigures Perform(double settingKn, double courseDeg, const WeatherSample& w) {
    // 1 for weather from ahead, 0 from astern.
    auto headFactor = [&](double fromDeg) { return (1.0 + std::cos((fromDeg - courseDeg) * kShipPi / 180.0)) / 2.0; };
    const double windLoss = 0.00012 * w.windSpeedKn * w.windSpeedKn * (0.3 + 0.7 * headFactor(w.windDirDeg));
    const double waveLoss = 0.012 * w.waveHeightM * w.waveHeightM * (0.4 + 0.6 * headFactor(w.waveDirDeg));
    const double loss = std::clamp(windLoss + waveLoss, 0.0, 0.8);
    LegPerformanceFigures f;
    f.speedKn = settingKn * (1.0 - loss);
    // Cubic power law of a 40 000 t ship at about 15 kn.
    f.shaftPowerKw = 9000.0 * std::pow(settingKn / 15.0, 3.0);
    f.foRateTPerDay = f.shaftPowerKw * 24.0 * 0.000180;  // 180 g/kWh
    f.rpm = 90.0 * settingKn / 15.0;
    f.resistanceKn = 600.0 * std::pow(settingKn / 15.0, 2.0) * (1.0 + loss);
    return f;
}

}  // namespace routegen
