#pragma once

// The weather read-out beside the chart cursor, by the weather window's
// "Cursor Info" choice: 0 none, 1 only a cyclone under the cursor, 2 with
// the values of the classes drawn, 3 of all classes, 4 all with the
// detailed texts (magnitude with direction and period).

#include <string>
#include <vector>

#include "weather/weather_records.h"

namespace weather {

// One line per value; empty when there is nothing to show.
std::string CursorReadOut(const std::vector<TWValue>& values, int mode);

}  // namespace weather
