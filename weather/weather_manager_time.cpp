// The time the weather overlay shows within the loaded data, the time-zone
// offset handed to the weather database, and the alarm expression.

#include "weather/weather_manager2.h"

namespace weather {

HRESULT WeatherManager2::GetCurrentTime(double* time) const {
    if (!Ready()) return E_ABORT;
    if (!time) return E_INVALIDARG;
    *time = displayTime_;
    return S_OK;
}

HRESULT WeatherManager2::GetFirstTime(double* time) const {
    if (!Ready()) return E_ABORT;
    if (!time) return E_INVALIDARG;
    *time = startTime_;
    return S_OK;
}

HRESULT WeatherManager2::GetLastTime(double* time) const {
    if (!Ready()) return E_ABORT;
    if (!time) return E_INVALIDARG;
    *time = endTime_;
    return S_OK;
}

HRESULT WeatherManager2::SetCurrentTime(double time, bool redraw) {
    if (!Ready()) return E_ABORT;
    if (!(time >= startTime_ && time <= endTime_)) return E_INVALIDARG;
    displayTime_ = time;
    BuildDrawParams();
    RedrawIfShown(redraw);
    return S_OK;
}

HRESULT WeatherManager2::SetTimeOffset(double offset, bool redraw) {
    if (!initialised_) return E_ABORT;
    if (loading_.load()) return E_ABORT;  // the loading thread holds a copy of the database
    database_.SetTimeOffset(offset);
    ComputeTimeRange();
    const double shifted = displayTime_ - (timeOffset_ - offset);
    if (Ready() && shifted >= startTime_ && shifted <= endTime_) displayTime_ = shifted;
    timeOffset_ = offset;
    BuildDrawParams();
    RedrawIfShown(redraw);
    return S_OK;
}

void WeatherManager2::UpdateAlarmExpression(bool redraw) {
    alarmExpression_ = alarmCondition_.GetAlarmExpression();
    BuildDrawParams();
    RedrawIfShown(redraw);
}

const weatherservice::WeatherDatabase* WeatherManager2::GetWeatherInterface() const {
    return initialised_ ? &database_ : nullptr;
}

}  // namespace weather
