#include "weather/ui/time_series_provider.h"

#include <algorithm>
#include <set>

#include "platform/weatherservice/route_analyzer.h"
#include "platform/weatherservice/weather_classes.h"
#include "weather/alarm_condition.h"

namespace weather {

namespace ws = weatherservice;

void TimeSeriesProviderFixedPoint::SetPosition(const ws::WeatherDatabase& database, double lat, double lon) {
    database_ = database;
    lat_ = lat;
    lon_ = lon;
    Rebuild();
}

void TimeSeriesProviderFixedPoint::SetConditions(const std::string& expression) {
    conditions_ = expression;
    Rebuild();
}

void TimeSeriesProviderFixedPoint::Rebuild() {
    keys_.clear();
    series_.clear();
    const auto& forecast = database_.forecast();
    if (!forecast) return;
    std::set<double> times;
    for (const ws::ForecastParameter& p : forecast->parameters)
        for (const auto& [component, fields] : p.components)
            for (const auto& [t, field] : fields) times.insert(t);
    const double offset = database_.TimeOffset();
    for (const ws::ForecastParameter& p : forecast->parameters)
        for (int32_t metric : ws::ForecastParameter::MetricsOf(p.paramClass)) {
            std::vector<s_TimeSeriesPoint> points;
            for (double t : times) {
                const double v = database_.Value(p.paramClass, metric, t + offset, lat_, lon_);
                points.push_back({t + offset, v == ws::kNoValue ? kWeatherNoValue : v});
            }
            keys_.emplace_back(p.paramClass, metric);
            series_[keys_.back()] = std::move(points);
        }
    ws::ConditionsInterpreter interpreter;
    if (conditions_.empty() || interpreter.SetConditions(conditions_) != ws::S_OK) return;
    std::vector<s_TimeSeriesPoint> alarm;
    for (double t : times)
        alarm.push_back({t + offset, static_cast<double>(ws::AlarmStateAt(interpreter, database_, t + offset, lat_, lon_))});
    keys_.emplace_back(ws::kClassAlarmZone, ws::kMetricAlarm);
    series_[keys_.back()] = std::move(alarm);
}

std::vector<SeriesKey> TimeSeriesProviderFixedPoint::Keys() const { return keys_; }

std::vector<s_TimeSeriesPoint> TimeSeriesProviderFixedPoint::Series(int32_t c, int32_t m) const {
    auto it = series_.find({c, m});
    return it == series_.end() ? std::vector<s_TimeSeriesPoint>{} : it->second;
}

void TimeSeriesProviderArray::Clear() {
    keys_.clear();
    series_.clear();
}

bool TimeSeriesProviderArray::AddTimeSeries(int32_t c, int32_t m, std::vector<s_TimeSeriesPoint> points) {
    if (points.empty()) return false;
    if (!series_.count({c, m})) keys_.emplace_back(c, m);
    series_[{c, m}] = std::move(points);
    return true;
}

std::vector<SeriesKey> TimeSeriesProviderArray::Keys() const { return keys_; }

std::vector<s_TimeSeriesPoint> TimeSeriesProviderArray::Series(int32_t c, int32_t m) const {
    auto it = series_.find({c, m});
    return it == series_.end() ? std::vector<s_TimeSeriesPoint>{} : it->second;
}

// ---- units ----------------------------------------------------------------------------------------

namespace {

struct UnitEntry {
    int32_t metric;
    const char* name;
    int32_t code;  // units code of the alarm conditions' table
};

constexpr UnitEntry kGraphUnits[] = {
    {5, "hPa", 1},        {5, "mmHg", 2},        {11, "kelvin", 16}, {11, "fahrenheit", 8}, {11, "celsius", 4},
    {15, "kt", 32},       {15, "mph", 64},       {15, "m_s", 128},   {15, "beaufort", 256}, {18, "inch", 8192},
    {18, "mm", 4096},     {25, "ft", 2048},      {25, "m", 1024},    {35, "ft", 2048},      {35, "m", 1024},
};

int32_t BaseCode(int32_t metric) {
    switch (metric) {
        case 5: return 65536;
        case 11: return 16;
        case 15: return 128;
        case 18: return 4096;
        default: return 1024;
    }
}

const UnitEntry* FindUnit(int32_t metric, const std::string& name) {
    for (const UnitEntry& u : kGraphUnits)
        if (u.metric == metric && name == u.name) return &u;
    return nullptr;
}

}  // namespace

bool UnitConverter::SetUnit(int32_t metric, const std::string& name) {
    if (!FindUnit(metric, name)) return false;
    units_[metric] = name;
    return true;
}

std::string UnitConverter::UnitName(int32_t metric) const {
    auto it = units_.find(metric);
    return it == units_.end() ? std::string() : it->second;
}

std::string UnitConverter::UnitLabel(int32_t metric) const {
    const UnitEntry* u = FindUnit(metric, UnitName(metric));
    if (u) return TWAlarmCondition::GetUnitName(u->code, true);
    switch (metric) {
        case 5: return "Pa";
        case 11: return "°K";
        case 15: return "m/s";
        case 18: return "mm";
        case 25:
        case 35: return "m";
        case 14:
        case 24: return "°";
        case 28: return "s";
        case 21:
        case 32: return "%";
        default: return "";
    }
}

double UnitConverter::Convert(int32_t metric, double v) const {
    if (v == kWeatherNoValue) return v;
    const UnitEntry* u = FindUnit(metric, UnitName(metric));
    if (!u) return v;
    double out = v;
    TWAlarmCondition::ConvertUnits(BaseCode(metric), v, u->code, &out, 1);
    return out;
}

}  // namespace weather
