#include "display/display_times.h"

#include <cmath>

#include "display/map_config.h"

namespace display {

DisplayTimes DisplayTimesFor(double utcNow, const TMapConfig& config, int zoneSteps) {
    DisplayTimes t;
    t.first = utcNow;
    const double stop = config.GetDouble(cfg::kDateDepDateStop);
    if (config.GetInt(cfg::kDateDepIndex) != 0 && stop > 0)
        t.second = std::floor(stop) + (utcNow - std::floor(utcNow));
    else
        t.second = utcNow + zoneSteps * 10.0 / 1440.0;
    if (t.second == 0) t.second = t.first;
    return t;
}

}  // namespace display
