#pragma once

// What the generated cells share: the skin of the earth around an island
// charted by nested closed rings, each one edge (the coastline first, then
// the depth contours outwards), and soundings grouped into features.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/s57demo/s57_cell.h"

namespace s57demo {

// Adds M_COVR (CATCOV 1) on the cell limit, LNDARE (named) inside the
// coastline and COALNE on it, DEPARE between neighbouring rings and from
// the last ring to the cell limit (its deeper value outerDepth), and DEPCNT
// on each contour. ringDepths gives each ring's depth (0 the coastline).
void addIslandFeatures(S57Cell& cell, uint32_t limitEdge, const std::vector<uint32_t>& rings,
                       const std::vector<double>& ringDepths, double outerDepth, const std::string& islandName);

// Adds the soundings as SOUNDG features of up to 40 soundings each, in order.
void addSoundingFeatures(S57Cell& cell, const std::vector<Sounding>& soundings);

}  // namespace s57demo
