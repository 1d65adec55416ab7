#include "weather/time_line.h"

#include <algorithm>
#include <cmath>

namespace weather {

namespace {

bool Times(const WeatherManager2& m, double* first, double* last, double* current) {
    return m.IsDataLoaded() && m.GetFirstTime(first) == S_OK && m.GetLastTime(last) == S_OK &&
           m.GetCurrentTime(current) == S_OK;
}

bool SetClamped(WeatherManager2& m, double t) {
    double first = 0, last = 0, current = 0;
    if (!Times(m, &first, &last, &current)) return false;
    return m.SetCurrentTime(std::clamp(t, first, last), true) == S_OK;
}

}  // namespace

TimeLineState TimeLineFor(const WeatherManager2& m, double localNow) {
    TimeLineState s;
    double first = 0, last = 0, current = 0;
    if (!Times(m, &first, &last, &current)) return s;
    s.labels = true;
    s.maximum = static_cast<int>(std::floor((last - first) * 24.0 + 1e-9));
    s.position = static_cast<int>(std::floor((current - first) * 24.0 + 1e-9));
    if (first == last) return s;
    s.pickers = true;
    s.trackBar = true;
    s.now = localNow >= first && localNow <= last;
    s.stepsBack = current != first;
    s.stepsForward = current != last;
    return s;
}

bool StepTime(WeatherManager2& m, TimeStep step, double localNow) {
    double first = 0, last = 0, current = 0;
    if (!Times(m, &first, &last, &current)) return false;
    switch (step) {
        case TimeStep::BackDay: return SetClamped(m, current - 1.0);
        case TimeStep::Back: return SetClamped(m, current - 0.125);
        case TimeStep::Forward: return SetClamped(m, current + 0.125);
        case TimeStep::ForwardDay: return SetClamped(m, current + 1.0);
        case TimeStep::Now: return SetClamped(m, localNow);
    }
    return false;
}

bool TrackBarTime(WeatherManager2& m, int position) {
    double first = 0, last = 0, current = 0;
    if (!Times(m, &first, &last, &current)) return false;
    const int maximum = static_cast<int>(std::floor((last - first) * 24.0 + 1e-9));
    if (position <= 0) return SetClamped(m, first);
    if (position >= maximum) return SetClamped(m, last);
    return SetClamped(m, first + position / 24.0);
}

}  // namespace weather
