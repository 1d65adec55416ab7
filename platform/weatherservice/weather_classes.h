#pragma once

// The parameter classes and the quantities (metrics) of the weather data,
// the numbers the weather code passes around, and the base units in which
// the components deliver values: Pa, K, m/s, mm, m, %, s and degrees.

#include <cstdint>

namespace weatherservice {

enum WeatherClass : int32_t {
    kClassPressure = 1,
    kClassPressureHL = 2,
    kClassTemperature = 3,
    kClassWind = 4,
    kClassCurrent = 5,
    kClassRainSnow = 6,
    kClassIce = 7,
    kClassSwell = 8,
    kClassWindWaves = 9,
    kClassTotalWaves = 10,
    kClassDewPoint = 11,
    kClassCloudCover = 12,
    kClassSeaTemperature = 13,
    kClassWaterLevel = 14,
    kClassAlarmZone = 15,
    kClassCycloneTrack = 16,
    kClassCyclone = 17,
};
inline constexpr int32_t kClassCount = 17;

enum WeatherMetric : int32_t {
    kMetricTime = 1,
    kMetricPointKind = 3,
    kMetricName = 4,
    kMetricPressure = 5,
    kMetricTemperature = 11,
    kMetricDirection = 14,
    kMetricSpeed = 15,
    kMetricPrecipitation = 18,
    kMetricConcentration = 21,
    kMetricWaveDirection = 24,
    kMetricWaveHeight = 25,
    kMetricWavePeriod = 28,
    kMetricCover = 32,
    kMetricLevel = 35,
    kMetricAlarm = 38,
    kMetricMaxWind = 40,
    kMetricMaxGust = 41,
    kMetricCategory = 42,
    kMetricWmoHeader = 44,
};

inline bool IsCycloneClass(int32_t c) { return c == kClassCycloneTrack || c == kClassCyclone; }

}  // namespace weatherservice
