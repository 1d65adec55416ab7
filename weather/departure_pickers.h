#pragma once

// The rules of the route departure pickers of the weather window: the
// default departure (the next full hour), the departure as shown in the
// ship's zone and as stored, and the date that follows the hour picker
// across midnight. Times are OLE dates; the zone is the ship's in signed
// 10-minute steps (UTC = local + zone).

namespace weather {

// A departure not set.
inline constexpr double kDepartureNotSet = 1.0;

// The next full hour after a local time: 23:xx gives 00:00 of the next day.
double NextFullHour(double localNow);
// The departure as the pickers show it, and back as it is stored.
double ShownDeparture(double stored, int zoneSteps);
double StoredDeparture(double date, double timeOfDay, int zoneSteps);
// The days the date picker moves when the hour picker goes from oldHour to
// newHour: +1 forward across midnight, -1 backward, else 0.
int DaysAcrossMidnight(int oldHour, int newHour);

}  // namespace weather
