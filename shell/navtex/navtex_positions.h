#pragma once

// Positions written in NAVTEX message texts, in the forms the stations use:
// 58-32.3N 010-15.2E, 58 32.3N 010 15.2E, 58-32N 010-15E, 58 32N - 010 15E and
// 58.54N - 010.25E. A comma works as decimal mark as well as a point.

#include "platform/geodesy/geodesy.h"

#include <string_view>
#include <vector>

namespace shell::navtex {

// Replaces the list by the positions found in the text (chart units,
// longitude first), in text order. True when at least one was found.
// Positions on the equator or the Greenwich meridian count.
bool ExtractTextPositions(std::string_view text, std::vector<GeoPoint>& positions);

}  // namespace shell::navtex
