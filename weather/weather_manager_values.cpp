// Weather values at a position (the cursor read-outs) and along a route
// (time series and alarm states), and the value texts.

#include <cmath>
#include <cstdio>

#include "platform/geodesy/geodesy.h"
#include "platform/weatherservice/route_analyzer.h"
#include "platform/weatherservice/weather_classes.h"
#include "platform/win/ole_date.h"
#include "weather/weather_manager2.h"

namespace weather {

namespace ws = weatherservice;

namespace {

std::string Format(const char* pattern, double v) {
    char b[96];
    std::snprintf(b, sizeof b, pattern, v);
    return b;
}

const char* const kBeaufortNames[13] = {"Calm",        "Light Air", "Light Breeze", "Gentle Breeze", "Moderate Breeze",
                                         "Fresh Breeze", "Strong Breeze", "Near Gale", "Gale", "Strong Gale",
                                         "Storm",       "Violent Storm", "Hurricane"};

struct ValueName {
    const char* name;
    const char* shortName;
};

ValueName NamesOf(int32_t c) {
    switch (c) {
        case 1: return {"Pressure", "Press   "};
        case 3: return {"Temperature", "Temp   "};
        case 4: return {"Wind", "Wind    "};
        case 5: return {"Current", "Crnt   "};
        case 6: return {"Precipitation", "Precip  "};
        case 7: return {"Ice Consentration", "Ice     "};
        case 8: return {"Swell Waves", "Swell    "};
        case 9: return {"Wind Waves", "Wnd Wv  "};
        case 10: return {"Total Waves", "Waves "};
        case 11: return {"Dew Point", "Dew Pt "};
        case 12: return {"Cloud Cover", "Clouds  "};
        case 13: return {"Sea Surface Temp.", "SeaTmp "};
        case 14: return {"Total Waterlevel", "Waterlvl"};
        default: return {"", ""};
    }
}

std::string IsoDate(double t) {
    win::SystemTime s;
    if (!win::VariantTimeToSystemTime(t, &s)) return "";
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", s.year, s.month, s.day);
    return b;
}

std::string IsoTime(double t) {
    win::SystemTime s;
    if (!win::VariantTimeToSystemTime(t, &s)) return "";
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", s.hour, s.minute, s.second);
    return b;
}

std::string SpeedLine(const char* label, double v, int32_t units) {
    if (units == 128) return Format((std::string(label) + "%3.1f m/s").c_str(), v);
    if (units == 64) return Format((std::string(label) + "%3.1f mph").c_str(), v * 2.23694);
    return Format((std::string(label) + "%3.1f kn").c_str(), v * 1.94254);
}

}  // namespace

HRESULT WeatherManager2::FormatValue(int32_t metric, const ws::WeatherValue& value, TWValue* r) const {
    if (!Ready()) return E_ABORT;
    if (metric == 0 || !r) return E_INVALIDARG;
    const int32_t c = r->paramClass;
    if (c == 0 || c == 2 || c > 14) return S_OK;
    const ValueName names = NamesOf(c);
    r->name = names.name;
    r->shortName = names.shortName;
    if (value.type != ws::WeatherValue::Type::Double) return S_OK;
    const double v = value.number;
    const int32_t u = r->units;
    auto temperature = [&] {
        r->valueText = u == 4 ? Format("%3.1f °C", v - 273.15)
                              : (u == 8 ? Format("%3.1f °F", v * 1.8 - 459.67) : Format("%3.1f °K", v));
        r->value = v - 273.15;
    };
    auto height = [&] {
        r->valueText = u == 2048 ? Format("%3.1f ft", v * 3.280839895013123) : Format("%3.1f m", v);
        r->value = v;
    };
    switch (c) {
        case 1:
            r->valueText = u == 1 ? Format("%3.1f hPa", v * 0.01)
                                  : (u == 2 ? Format("%3.1f mmHg", v * 0.00750062) : Format("%3.1f Pa", v));
            r->value = v * 0.01;
            break;
        case 3:
        case 11:
        case 13: temperature(); break;
        case 6:
            r->valueText = u == 8192 ? Format("%3.1f in", v / 25.4) : Format("%3.1f mm", v);
            r->value = v;
            break;
        case 7:
        case 12:
            r->valueText = Format("%3.1f %%", v);
            r->value = v;
            break;
        case 14: height(); break;
        case 4:
        case 5:
            if (metric == ws::kMetricDirection) {
                r->direction = v;
            } else {
                if (c == 4 && u == 256) {
                    if (v >= 0) {
                        const int force = static_cast<int>(TWAlarmCondition::SpeedToBeaufort(v));
                        char b[64];
                        std::snprintf(b, sizeof b, "%2d Bft (%s)", force, kBeaufortNames[force]);
                        r->valueText = b;
                    }
                } else if (u == 32) {
                    r->valueText = Format("%3.1f kn", v * 1.94254);
                } else if (u == 64 && c == 4) {
                    r->valueText = Format("%3.1f mph", v * 2.23694);
                } else if (u == 512 && c == 5) {
                    r->valueText = Format("%3.1f cm/s", v * 100);
                } else {
                    r->valueText = Format("%3.1f m/s", v);
                }
                // A current is kept in knots, a wind in m/s.
                r->value = c == 5 ? v * 1.94254 : v;
            }
            r->displayText = r->valueText + Format(" %3.0f°", r->direction);
            return S_OK;
        case 8:
        case 9:
        case 10:
            if (metric == ws::kMetricWaveDirection) r->direction = v;
            else if (metric == ws::kMetricWavePeriod) r->period = v;
            else height();
            {
                char b[160];
                std::snprintf(b, sizeof b, "%s %3.0f° %3.1fs", r->valueText.c_str(), r->direction, r->period);
                r->displayText = b;
            }
            return S_OK;
        default: break;
    }
    r->displayText = r->valueText;
    return S_OK;
}

std::vector<std::pair<int32_t, int32_t>> WeatherManager2::QueryPairs(bool withCyclone, HRESULT* hr) const {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    *hr = S_OK;
    for (int32_t i = 0; i < paramCount_; ++i) {
        int32_t c = 0;
        *hr = GetParamClass(i, &c);
        if (*hr != S_OK) return pairs;
        if (c == ws::kClassCyclone && !withCyclone) continue;
        for (int32_t m : ws::ForecastParameter::MetricsOf(c)) pairs.emplace_back(c, m);
    }
    return pairs;
}

HRESULT WeatherManager2::GetPointValues(const GeoPoint* position, std::vector<TWValue>* list) const {
    if (!Ready()) return E_ABORT;
    if (!position || !list) return E_INVALIDARG;
    list->clear();
    if (paramCount_ == 0) return E_ABORT;
    HRESULT hr = S_OK;
    const auto pairs = QueryPairs(true, &hr);
    if (hr != S_OK) return hr;
    if (pairs.empty()) return E_ABORT;
    std::vector<ws::PointQuery> queries;
    queries.reserve(pairs.size());
    const double lon = nrm2deg(position->lon), lat = nrm2deg(position->lat);
    for (const auto& [c, m] : pairs) queries.push_back({c, m, -1, displayTime_, lon, lat, 0.7, {}});
    hr = database_.QueryPoints(queries);
    if (hr < 0) return hr;

    struct Cyclone {
        int kind = 9999, category = 9999;
        std::string name, header;
        double time = 9999.0, course = 9999.0, speed = 9999.0, maxWind = 9999.0, maxGust = 9999.0;
    } cyclone;
    bool cycloneHere = false;
    TWValue record;
    bool hasValue = false;
    int32_t current = -1;
    auto flush = [&] {
        if (hasValue && record.paramClass != 0 && record.paramClass != ws::kClassCyclone) list->push_back(record);
    };
    for (const ws::PointQuery& q : queries) {
        if (q.paramClass != current) {
            flush();
            record = TWValue{};
            hasValue = false;
            current = q.paramClass;
            record.paramClass = q.paramClass;
            if (q.paramClass == ws::kClassCyclone) {
                if (!q.result.empty()) cycloneHere = true;
            } else {
                record.active = GetClassActive(q.paramClass) != 0;
                GetClassUnits(q.paramClass, &record.units);
            }
        }
        if (q.result.empty()) continue;
        hasValue = true;
        if (q.paramClass == ws::kClassCyclone) {
            using T = ws::WeatherValue::Type;
            const auto& v = q.result;
            switch (q.metric) {
                case ws::kMetricPointKind: if (v.type == T::Int16) cyclone.kind = v.integer; break;
                case ws::kMetricCategory: if (v.type == T::Int16) cyclone.category = v.integer; break;
                case ws::kMetricName: if (v.type == T::Text) cyclone.name = v.text; break;
                case ws::kMetricTime: if (v.type == T::Date) cyclone.time = v.number; break;
                case ws::kMetricWmoHeader: if (v.type == T::Text) cyclone.header = v.text; break;
                case ws::kMetricDirection: if (v.type == T::Double) cyclone.course = v.number; break;
                case ws::kMetricSpeed: if (v.type == T::Double) cyclone.speed = v.number; break;
                case ws::kMetricMaxWind: if (v.type == T::Double) cyclone.maxWind = v.number; break;
                case ws::kMetricMaxGust: if (v.type == T::Double) cyclone.maxGust = v.number; break;
                default: break;
            }
            continue;
        }
        hr = FormatValue(q.metric, q.result, &record);
        if (hr < 0) return hr;
    }
    flush();
    if (cycloneHere) {
        list->clear();
        TWValue r;
        r.paramClass = ws::kClassCyclone;
        r.name = "Cyclone";
        r.shortName = "Cycl";
        GetClassUnits(ws::kClassCyclone, &r.units);
        r.active = GetClassActive(ws::kClassCyclone) != 0;
        int lines = 0;
        std::string t;
        const char* kinds[] = {"Forecasted ", "Observed ", "Interpolated "};
        const std::string kind = cyclone.kind == 9999 ? ""
                                 : (cyclone.kind >= 2 && cyclone.kind <= 4 ? kinds[cyclone.kind - 2] : "Observed ");
        if (cyclone.category != 9999) {
            const char* cats[] = {"Tropical Storm ", "Hurricane ", "Typhoon ", "Tropical Cyclone "};
            t += cyclone.category >= 2 && cyclone.category <= 5 ? cats[cyclone.category - 2] : "Tropical Depression ";
        }
        t += cyclone.name + "\n";
        ++lines;
        if (cyclone.time != 9999.0) {
            t += kind + "Date: " + (shortDate ? shortDate(cyclone.time) : IsoDate(cyclone.time)) + "\n";
            t += kind + "Time: " + (longTime ? longTime(cyclone.time) : IsoTime(cyclone.time)) + "\n";
            lines += 2;
        }
        if (!cyclone.header.empty()) t += "WMO Header: " + cyclone.header + "\n", ++lines;
        if (cyclone.course != 9999.0) t += Format("Course: %3.0f°", cyclone.course) + "\n", ++lines;
        if (cyclone.speed != 9999.0) t += SpeedLine("Speed: ", cyclone.speed, r.units) + "\n", ++lines;
        if (cyclone.maxWind != 9999.0) t += SpeedLine("Max Wind Speed: ", cyclone.maxWind, r.units) + "\n", ++lines;
        if (cyclone.maxGust != 9999.0) t += SpeedLine("Max Gust Speed: ", cyclone.maxGust, r.units), ++lines;
        r.displayText = t;
        r.value = lines;
        list->push_back(r);
    }
    return S_OK;
}

HRESULT WeatherManager2::ConvertToDisplayUnits(int32_t paramClass, double* value) const {
    if (!Ready()) return E_ABORT;
    if (paramClass == 0 || !value) return E_INVALIDARG;
    int32_t units = 0;
    GetClassUnits(paramClass, &units);
    int32_t base = -1;
    switch (paramClass) {
        case 1: base = 65536; break;
        case 3:
        case 11:
        case 13: base = 16; break;
        case 4:
        case 5: base = 128; break;
        case 6: base = 4096; break;
        case 8:
        case 10:
        case 14: base = 1024; break;
        default: return S_OK;
    }
    if (paramClass == 4 && windInKnots_ && units == 128) units = 32;
    if (base == units || *value == kWeatherNoValue) return S_OK;
    double out = *value;
    const HRESULT hr = TWAlarmCondition::ConvertUnits(base, *value, units, &out, 1);
    if (hr != S_OK) return hr;
    *value = out;
    return S_OK;
}

HRESULT WeatherManager2::GetGraphParamValues(const GeoPoint* position, std::vector<TWGraphParam>* rows) {
    if (!Ready() || paramCount_ == 0) return E_ABORT;
    if (!position || !rows || rows->empty()) return E_INVALIDARG;
    // Each result goes back to the row and entry it was asked for.
    std::vector<ws::PointQuery> queries;
    std::vector<std::pair<size_t, int>> origin;
    const double lon = nrm2deg(position->lon), lat = nrm2deg(position->lat);
    for (size_t i = 0; i < rows->size(); ++i)
        for (int k = 0; k < (*rows)[i].seriesCount && k < 3; ++k) {
            const TWAttribute& a = (*rows)[i].series[k];
            queries.push_back({a.paramClass, a.metric, -1, displayTime_, lon, lat, 0.0, {}});
            origin.emplace_back(i, k);
        }
    if (queries.empty()) return E_ABORT;
    HRESULT hr = database_.QueryPoints(queries);
    if (hr < 0) return hr;
    hr = interpreter_.SetConditions(alarmExpression_);
    if (hr < 0) return hr;
    interpreter_.ResetEvaluation();
    TWGraphParam* alarmRow = nullptr;
    int32_t state = 0;
    for (size_t q = 0; q < queries.size(); ++q) {
        TWGraphParam& r = (*rows)[origin[q].first];
        const int entry = origin[q].second;
        const ws::WeatherValue& result = queries[q].result;
        if (result.type == ws::WeatherValue::Type::Double) {
            int32_t s = 0;
            if (interpreter_.Evaluate(queries[q].paramClass, queries[q].metric, result.number, &s) < 0) s = 0;
            state = s;
            double v = result.number;
            if (entry == 0) ConvertToDisplayUnits(r.series[0].paramClass, &v);
            r.values[entry] = v;
        } else if (entry == 0 && r.series[0].paramClass == ws::kClassAlarmZone) {
            r.values[0] = 0;
            alarmRow = &r;
        } else {
            r.values[entry] = kWeatherNoValue;
        }
    }
    if (alarmRow) alarmRow->values[0] = state;
    return S_OK;
}

HRESULT WeatherManager2::GetRouteTimeSeries(const std::vector<TWRoutePoint>* route,
                                            std::vector<TWAttribute>* attributes,
                                            std::vector<std::vector<s_TimeSeriesPoint>>* series,
                                            bool relativeDirections) const {
    if (!Ready()) return E_ABORT;
    if (!route || !attributes || !series || route->empty()) return E_INVALIDARG;
    attributes->clear();
    series->clear();
    if (paramCount_ == 0) return E_ABORT;
    HRESULT hr = S_OK;
    const auto pairs = QueryPairs(false, &hr);
    for (const auto& [c, m] : pairs) attributes->push_back({c, m, ""});
    if (hr != S_OK) return hr;
    if (pairs.empty()) return E_ABORT;
    series->resize(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) {
        const auto [c, m] = pairs[k];
        std::vector<ws::PointQuery> queries;
        queries.reserve(route->size());
        for (const TWRoutePoint& p : *route)
            queries.push_back({c, m, -1, p.time, nrm2deg(p.position.lon), nrm2deg(p.position.lat), 0.0, {}});
        hr = database_.QueryPoints(queries);
        if (hr < 0) return hr;
        auto& out = (*series)[k];
        out.reserve(route->size());
        for (size_t i = 0; i < queries.size(); ++i) {
            const ws::WeatherValue& v = queries[i].result;
            if (v.type != ws::WeatherValue::Type::Double) {
                out.push_back({queries[i].time, kWeatherNoValue});
                continue;
            }
            double value = v.number;
            if (relativeDirections && (m == ws::kMetricDirection || m == ws::kMetricWaveDirection)) {
                value = std::fmod(value - (*route)[i].course, 360.0);
                if (value < 0) value += 360.0;
            }
            out.push_back({queries[i].time, value});
        }
    }
    return S_OK;
}

HRESULT WeatherManager2::CheckRouteAlarms(std::vector<TWRoutePoint>* route) {
    if (!Ready()) return E_ABORT;
    if (!route) return E_INVALIDARG;
    if (route->empty()) return S_OK;
    HRESULT hr = interpreter_.SetConditions(alarmExpression_);
    if (hr < 0) return hr;
    ws::RouteAnalyzer analyzer;
    analyzer.SetInterpreter(&interpreter_);
    analyzer.SetDatabase(&database_);
    std::vector<ws::RouteQuery> queries;
    queries.reserve(route->size());
    for (const TWRoutePoint& p : *route)
        queries.push_back({p.time, nrm2deg(p.position.lat), nrm2deg(p.position.lon), p.speed, p.course, 0});
    hr = analyzer.Analyze(queries);
    if (hr < 0) return hr;
    if (queries.size() != route->size()) return E_UNEXPECTED;
    for (size_t i = 0; i < queries.size(); ++i) (*route)[i].alarmState = queries[i].alarmState;
    return S_OK;
}

}  // namespace weather
