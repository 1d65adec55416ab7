#pragma once

// The two display times the views' date-dependent display runs between
// (the chart objects in force on some day from one to the other are shown):
// now in UTC, and the end of the chosen date-dependent period at this time
// of day when a period beyond today is chosen, else now plus the ship's zone.

namespace display {

class TMapConfig;

struct DisplayTimes {
    double first = 0, second = 0;  // days since 30 December 1899
};

// zoneSteps: the ship's zone in steps of 10 minutes.
DisplayTimes DisplayTimesFor(double utcNow, const TMapConfig& config, int zoneSteps);

}  // namespace display
