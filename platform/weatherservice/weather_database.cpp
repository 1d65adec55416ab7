#include "platform/weatherservice/weather_database.h"

#include <cmath>

#include "platform/weatherservice/grib_reader.h"
#include "platform/weatherservice/weather_classes.h"

namespace weatherservice {

TopicId WeatherTopicId() {
    // {23038BC5-A41F-4B6E-B4FE-59A5C75B023F}, the weather database's class.
    return {0xC5, 0x8B, 0x03, 0x23, 0x1F, 0xA4, 0x6E, 0x4B, 0xB4, 0xFE, 0x59, 0xA5, 0xC7, 0x5B, 0x02, 0x3F};
}

HRESULT WeatherDatabase::GetTopicId(TopicId* out) const {
    if (!out) return E_POINTER;
    *out = WeatherTopicId();
    return S_OK;
}

HRESULT WeatherDatabase::Open(const std::string& name) {
    if (!name.empty()) return E_INVALIDARG;
    opened_ = true;
    return S_OK;
}

HRESULT WeatherDatabase::LoadForecast(const std::string& path, std::string* why) {
    if (!opened_) return E_ABORT;
    std::shared_ptr<const ForecastData> data;
    const HRESULT hr = ReadGribForecast(path, &data, why);
    forecast_ = std::move(data);
    return hr;
}

HRESULT WeatherDatabase::LoadCyclones(const std::string& path) {
    if (!opened_) return E_ABORT;
    std::shared_ptr<const CycloneData> data;
    const HRESULT hr = ReadCycloneFile(path, &data);
    // A failed read keeps the cyclones held before; a file without any
    // in effect clears them.
    if (hr == S_OK || hr == S_FALSE) cyclones_ = std::move(data);
    return hr;
}

int32_t WeatherDatabase::ParamCount() const {
    const size_t n = forecast_ ? forecast_->parameters.size() : 0;
    return static_cast<int32_t>(n + (cyclones_ ? 2 : 0));
}

HRESULT WeatherDatabase::GetParamClass(int32_t index, int32_t* paramClass) const {
    if (!paramClass) return E_POINTER;
    const int32_t n = forecast_ ? static_cast<int32_t>(forecast_->parameters.size()) : 0;
    if (index < 0 || index >= ParamCount()) return E_INVALIDARG;
    if (index < n) *paramClass = forecast_->parameters[static_cast<size_t>(index)].paramClass;
    else *paramClass = index == n ? kClassCycloneTrack : kClassCyclone;
    return S_OK;
}

HRESULT WeatherDatabase::GetParamTimes(int32_t index, double* first, double* last) const {
    if (!first || !last) return E_POINTER;
    const int32_t n = forecast_ ? static_cast<int32_t>(forecast_->parameters.size()) : 0;
    if (index < 0 || index >= ParamCount()) return E_INVALIDARG;
    if (index < n) {
        *first = forecast_->parameters[static_cast<size_t>(index)].firstTime + timeOffset_;
        *last = forecast_->parameters[static_cast<size_t>(index)].lastTime + timeOffset_;
    } else {
        *first = cyclones_->firstTime + timeOffset_;
        *last = cyclones_->lastTime + timeOffset_;
    }
    return S_OK;
}

const ForecastParameter* WeatherDatabase::FindParameter(int32_t paramClass) const {
    if (!forecast_) return nullptr;
    for (const ForecastParameter& p : forecast_->parameters)
        if (p.paramClass == paramClass) return &p;
    return nullptr;
}

double WeatherDatabase::Value(int32_t paramClass, int32_t metric, double time, double lat, double lon) const {
    const ForecastParameter* p = FindParameter(paramClass);
    if (!p) return kNoValue;
    const double v = p->Value(metric, time - timeOffset_, lat, lon);
    return std::isnan(v) ? kNoValue : v;
}

HRESULT WeatherDatabase::QueryPoints(std::vector<PointQuery>& queries) const {
    for (PointQuery& q : queries) {
        q.result = {};
        if (q.paramClass == kClassCyclone) {
            if (cyclones_) q.result = cyclones_->ValueAt(q.metric, q.time - timeOffset_, q.lat, q.lon, q.tolerance);
            if (q.result.type == WeatherValue::Type::Date) q.result.number += timeOffset_;
            continue;
        }
        const double v = Value(q.paramClass, q.metric, q.time, q.lat, q.lon);
        if (v != kNoValue) q.result = WeatherValue::Real(v);
    }
    return S_OK;
}

}  // namespace weatherservice
