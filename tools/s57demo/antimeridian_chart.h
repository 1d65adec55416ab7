#pragma once

// A test exchange set whose one cell straddles 180 degrees: an approach cell
// (usage band 4, 1:45 000) around 16 45 S with a small island just west of
// the meridian, depth contours and areas that cross it, and a dangerous
// wreck with an east cardinal buoy on its far (western longitude) side.
// Positions are written as S-57 keeps them, in [-180, 180): an edge that
// crosses the meridian jumps from +179.9... to -179.9... between points.

#include <filesystem>
#include <string>

#include "tools/s57demo/s57_cell.h"

namespace s57demo {

constexpr const char* kAntimeridianCellName = "AA4ANTM1";

// A local frame in metres (x east, y north) centred on 16 45 S, 180 E, to
// geographic positions with the longitude wrapped into [-180, 180).
LatLon antimeridianPosition(double x, double y);

// Where the test's chart objects lie in that frame.
namespace antimeridian {
constexpr double kIslandX = -1500.0;  // island centre, west of the meridian
constexpr double kIslandRadius = 1000.0;
constexpr double kWreckX = 1500.0, kWreckY = 300.0;  // far side: western longitude
constexpr double kBuoyX = 2200.0, kBuoyY = 300.0;    // east cardinal buoy east of the wreck
constexpr double kCellHalfWidth = 7000.0, kCellHalfHeight = 5000.0;
}  // namespace antimeridian

S57Cell buildAntimeridianCell();

// Writes root/ENC_ROOT/CATALOG.031 and root/ENC_ROOT/AA4ANTM1/AA4ANTM1.000.
bool writeAntimeridianExchangeSet(const std::filesystem::path& root, std::string* error);

}  // namespace s57demo
