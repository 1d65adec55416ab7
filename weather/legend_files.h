#pragma once

// The weather window's legend page apart from its controls: the classes
// it offers and the picture of each (PNG files in the "Weatherlegend"
// folder beside the program; wind by its unit).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "weather/weather_records.h"

namespace weather {

// The picture of a class; the wind's by its units code, or knots while the
// wind arrows are drawn in knots. Empty: none.
std::string LegendFile(int32_t paramClass, int32_t units, bool windInKnots);

// (name, class) offered: the loaded valid classes that have a legend, or,
// with nothing loaded, every class that has one.
std::vector<std::pair<std::string, int32_t>> LegendChoices(const std::vector<TWParam>& params, bool loaded);

// Every picture file the page may ask for.
const std::vector<std::string>& LegendFileNames();

}  // namespace weather
