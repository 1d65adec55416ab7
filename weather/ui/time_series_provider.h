#pragma once

// The two sources of the weather graph's curves: a fixed point, whose
// series the provider reads from the weather database itself at every time
// the forecast holds (with the alarm verdict as the curve (15, 38)), and an
// array of series handed over whole (the weather along a route).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/weatherservice/conditions_interpreter.h"
#include "platform/weatherservice/weather_database.h"
#include "weather/weather_records.h"

namespace weather {

using SeriesKey = std::pair<int32_t, int32_t>;  // class, metric

class TimeSeriesProvider {
public:
    virtual ~TimeSeriesProvider() = default;
    // Every curve the provider has, in order.
    virtual std::vector<SeriesKey> Keys() const = 0;
    // The points of a curve; empty for a curve it does not have.
    virtual std::vector<s_TimeSeriesPoint> Series(int32_t paramClass, int32_t metric) const = 0;
};

class TimeSeriesProviderFixedPoint final : public TimeSeriesProvider {
public:
    // The database is copied (its data are shared); lat and lon in degrees.
    void SetPosition(const weatherservice::WeatherDatabase& database, double lat, double lon);
    void SetConditions(const std::string& expression);
    std::vector<SeriesKey> Keys() const override;
    std::vector<s_TimeSeriesPoint> Series(int32_t paramClass, int32_t metric) const override;

private:
    void Rebuild();
    weatherservice::WeatherDatabase database_;
    double lat_ = 0.0, lon_ = 0.0;
    std::string conditions_;
    std::vector<SeriesKey> keys_;
    std::map<SeriesKey, std::vector<s_TimeSeriesPoint>> series_;
};

class TimeSeriesProviderArray final : public TimeSeriesProvider {
public:
    void Clear();
    // False for a series without points.
    bool AddTimeSeries(int32_t paramClass, int32_t metric, std::vector<s_TimeSeriesPoint> points);
    std::vector<SeriesKey> Keys() const override;
    std::vector<s_TimeSeriesPoint> Series(int32_t paramClass, int32_t metric) const override;

private:
    std::vector<SeriesKey> keys_;
    std::map<SeriesKey, std::vector<s_TimeSeriesPoint>> series_;
};

// The display unit of each graph quantity, set by metric and unit name
// ("hPa", "mmHg"; "kelvin", "fahrenheit", "celsius"; "kt", "mph", "m_s",
// "beaufort"; "inch", "mm"; "ft", "m"). Values arrive in base units.
class UnitConverter {
public:
    // False for a metric or name it does not know; the unit stays.
    bool SetUnit(int32_t metric, const std::string& name);
    std::string UnitName(int32_t metric) const;
    // The short label of the unit ("hPa", "°C", "kn", ...); "" for none.
    std::string UnitLabel(int32_t metric) const;
    double Convert(int32_t metric, double baseValue) const;

private:
    std::map<int32_t, std::string> units_;
};

}  // namespace weather
