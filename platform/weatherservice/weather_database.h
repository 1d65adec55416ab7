#pragma once

// The weather database: holds one decoded forecast and one set of cyclones,
// lists them as parameters (the forecast's classes in class order, then the
// cyclone track and the cyclone, classes 16 and 17, when cyclones are
// loaded) and answers point queries in base units, bilinearly in space and
// linearly in time. Its data are immutable and shared, so a copy is cheap:
// a loading thread loads into a copy and the owner takes the copy over
// whole, and the chart's drawing thread draws from a copy of its own.
//
// Times given to and reported by the database are shifted by the time
// offset (days): reported = UTC + offset.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/weatherservice/cyclone_data.h"
#include "platform/weatherservice/forecast_data.h"
#include "platform/weatherservice/service_result.h"
#include "platform/weatherservice/weather_value.h"

namespace weatherservice {

using TopicId = std::array<uint8_t, 16>;
// The weather topic of the chart views' symbolizations.
TopicId WeatherTopicId();

// One point query: a quantity at a time and position; the result is filled.
struct PointQuery {
    int32_t paramClass = 0;
    int32_t metric = 0;
    int32_t paramIndex = -1;
    double time = 0.0;  // OLE date, shifted by the time offset
    double lon = 0.0;
    double lat = 0.0;
    double tolerance = 0.0;  // degrees, for the search of cyclones
    WeatherValue result;
};

class WeatherDatabase {
public:
    HRESULT GetTopicId(TopicId* out) const;
    // Made ready for a load; the data loaded stay until a load replaces them.
    HRESULT Open(const std::string& name);
    // A GRIB file or folder; on failure the forecast held before is gone and
    // *why (when given) names a damaged file and what is wrong with it.
    // S_FALSE: loaded in part, *why telling what was not read.
    HRESULT LoadForecast(const std::string& path, std::string* why = nullptr);
    // S_FALSE when the file says no cyclones are in effect.
    HRESULT LoadCyclones(const std::string& path);
    void SetTimeOffset(double days) { timeOffset_ = days; }
    double TimeOffset() const { return timeOffset_; }

    int32_t ParamCount() const;
    // S_OK with the class, E_INVALIDARG for an index out of range.
    HRESULT GetParamClass(int32_t index, int32_t* paramClass) const;
    HRESULT GetParamTimes(int32_t index, double* first, double* last) const;
    // Fills every query's result; an empty result where there is no value.
    HRESULT QueryPoints(std::vector<PointQuery>& queries) const;
    // One value in the base unit, kNoValue where there is none.
    double Value(int32_t paramClass, int32_t metric, double time, double lat, double lon) const;

    const std::shared_ptr<const ForecastData>& forecast() const { return forecast_; }
    const std::shared_ptr<const CycloneData>& cyclones() const { return cyclones_; }
    const ForecastParameter* FindParameter(int32_t paramClass) const;

private:
    bool opened_ = false;
    double timeOffset_ = 0.0;
    std::shared_ptr<const ForecastData> forecast_;
    std::shared_ptr<const CycloneData> cyclones_;
};

}  // namespace weatherservice
