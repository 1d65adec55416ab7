#pragma once

// The weather window's units page apart from its controls: its seven lists
// (the units each offers, the classes a choice sets, the class whose unit
// is shown, the classes whose being drawn asks for a redraw) and applying a
// choice through the weather manager.

#include <cstdint>
#include <string>
#include <vector>

#include "weather/weather_manager2.h"

namespace weather {

struct UnitsRow {
    const char* label;
    std::vector<std::pair<const char*, int32_t>> items;  // caption, units code
    std::vector<int32_t> classesSet;
    int32_t classShown;
    std::vector<int32_t> redrawWhenActive;  // empty: never redraws
    int32_t fallBack;                       // the code when nothing is chosen
};

// Pressure, Temperature, Wind Speed, Current Speed, Rain/Snow, Heights, Cyclone Wind.
const std::vector<UnitsRow>& UnitsRows();

// The item a row shows for the manager's units; -1 when none fits.
int UnitsRowSelection(const WeatherManager2& manager, size_t row);
// A choice of a row (index -1: none): the units of every class of the row,
// then a redraw through the parameters when a class that asks for one is
// drawn. False when the manager is not initialised.
bool ApplyUnitsChoice(WeatherManager2& manager, size_t row, int index);
// "Detailed Wind Arrows (Knots)".
bool ApplyWindInKnots(WeatherManager2& manager, bool knots);

}  // namespace weather
