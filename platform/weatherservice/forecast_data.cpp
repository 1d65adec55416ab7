#include "platform/weatherservice/forecast_data.h"

#include <cmath>

#include "platform/weatherservice/weather_classes.h"

namespace weatherservice {

namespace {

// Valid times closer than this (about a tenth of a second) are the same.
constexpr double kSameTime = 1e-6;
constexpr double kDataPi = 3.14159265358979323846;

double Blend(double a, double b, double f, bool angle) {
    if (!angle) return a + (b - a) * f;
    double d = std::fmod(b - a + 540.0, 360.0) - 180.0;  // shortest turn from a to b
    double r = std::fmod(a + d * f + 360.0, 360.0);
    return r;
}

}  // namespace

double SampleSeries(const FieldSeries& series, double time, double lat, double lon, bool angle) {
    if (series.empty() || !std::isfinite(time)) return NAN;
    auto sample = [&](const GridField& g) { return angle ? g.SampleAngle(lat, lon) : g.Sample(lat, lon); };
    auto after = series.lower_bound(time - kSameTime);
    if (after == series.end()) return NAN;
    if (std::fabs(after->first - time) <= kSameTime) return sample(after->second);
    if (after == series.begin()) return NAN;
    auto before = std::prev(after);
    const double f = (time - before->first) / (after->first - before->first);
    return Blend(sample(before->second), sample(after->second), f, angle);
}

std::vector<int32_t> ForecastParameter::MetricsOf(int32_t paramClass) {
    switch (paramClass) {
        case kClassPressure: return {kMetricPressure};
        case kClassTemperature:
        case kClassDewPoint:
        case kClassSeaTemperature: return {kMetricTemperature};
        case kClassWind:
        case kClassCurrent: return {kMetricDirection, kMetricSpeed};
        case kClassRainSnow: return {kMetricPrecipitation};
        case kClassIce: return {kMetricConcentration};
        case kClassSwell:
        case kClassTotalWaves: return {kMetricWaveDirection, kMetricWaveHeight, kMetricWavePeriod};
        case kClassCloudCover: return {kMetricCover};
        case kClassWaterLevel: return {kMetricLevel};
        case kClassCyclone:
            return {kMetricPointKind, kMetricCategory, kMetricName,   kMetricTime,   kMetricWmoHeader,
                    kMetricDirection, kMetricSpeed,    kMetricMaxWind, kMetricMaxGust};
        default: return {};
    }
}

double ForecastParameter::Value(int32_t metric, double time, double lat, double lon) const {
    auto series = [&](Component c) -> const FieldSeries* {
        auto it = components.find(c);
        return it == components.end() ? nullptr : &it->second;
    };
    if (paramClass == kClassWind || paramClass == kClassCurrent) {
        if (metric != kMetricDirection && metric != kMetricSpeed) return NAN;
        const FieldSeries* su = series(Component::U);
        const FieldSeries* sv = series(Component::V);
        if (!su || !sv) return NAN;
        const double u = SampleSeries(*su, time, lat, lon, false);
        const double v = SampleSeries(*sv, time, lat, lon, false);
        if (std::isnan(u) || std::isnan(v)) return NAN;
        if (metric == kMetricSpeed) return std::hypot(u, v);
        // Wind is named by where it comes from, a current by where it sets.
        const double deg = paramClass == kClassWind ? std::atan2(-u, -v) * 180.0 / kDataPi : std::atan2(u, v) * 180.0 / kDataPi;
        return deg < 0 ? deg + 360.0 : (deg >= 360.0 ? deg - 360.0 : deg);
    }
    Component c = Component::Scalar;
    if (paramClass == kClassSwell || paramClass == kClassWindWaves || paramClass == kClassTotalWaves) {
        if (metric == kMetricWaveDirection) c = Component::Direction;
        else if (metric == kMetricWaveHeight) c = Component::Height;
        else if (metric == kMetricWavePeriod) c = Component::Period;
        else return NAN;
    } else {
        const auto metrics = MetricsOf(paramClass);
        if (metrics.size() != 1 || metrics[0] != metric) return NAN;
    }
    const FieldSeries* s = series(c);
    return s ? SampleSeries(*s, time, lat, lon, c == Component::Direction) : NAN;
}

}  // namespace weatherservice
