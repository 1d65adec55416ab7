#pragma once

// A test exchange set with one overview cell of usage band 1 (1:3 500 000):
// an ocean island, "Oceana", around 36 N, 30 W with its depth contours at
// 200, 1000 and 3000 m and sparse soundings. Small-scale views (1:10 000 000
// and beyond) have no other data to draw there.

#include <filesystem>
#include <string>

#include "tools/s57demo/s57_cell.h"

namespace s57demo {

constexpr const char* kOceanCellName = "AA1OCEN1";
constexpr int kOceanCompilationScale = 3500000;

namespace ocean {
constexpr double kCentreLat = 36.0, kCentreLon = -30.0;  // the island's centre
constexpr double kIslandRadius = 60000.0;                // metres
constexpr double kCellHalfWidth = 450000.0, kCellHalfHeight = 330000.0;
}  // namespace ocean

// A local frame in metres (x east, y north) centred on the island.
LatLon oceanPosition(double x, double y);

S57Cell buildOceanCell();

// Writes root/ENC_ROOT/CATALOG.031 and root/ENC_ROOT/AA1OCEN1/AA1OCEN1.000.
bool writeOceanExchangeSet(const std::filesystem::path& root, std::string* error);

}  // namespace s57demo
