#include "weather/departure_pickers.h"

#include <cmath>

namespace weather {

double NextFullHour(double localNow) {
    const double day = std::floor(localNow);
    const int hour = static_cast<int>(std::floor((localNow - day) * 24.0 + 1e-9));
    if (hour >= 23) return day + 1.0;
    return day + (hour + 1) / 24.0;
}

double ShownDeparture(double stored, int zoneSteps) { return stored - zoneSteps / 144.0; }

double StoredDeparture(double date, double timeOfDay, int zoneSteps) {
    return std::floor(date) + timeOfDay + zoneSteps / 144.0;
}

int DaysAcrossMidnight(int oldHour, int newHour) {
    if ((oldHour == 23 && newHour == 0) || (oldHour > 18 && newHour <= 4 && oldHour - newHour == 19)) return 1;
    if ((oldHour == 0 && newHour == 23) || (oldHour <= 4 && newHour > 18 && newHour - oldHour == 19)) return -1;
    return 0;
}

}  // namespace weather
