#pragma once

// A small harbour chart built in code around 58 54 N, 010 40 E: land to the
// west, depth areas 0-5, 5-10, 10-20 and 20-50 m eastwards with their
// contours, soundings, a fairway with a red and a green lateral buoy, a
// sectored light on the coast, a beacon, a wreck and an obstruction in deep
// water and a rock in shallow water. Used by the drawing tests and the benchmark.

#include "platform/chartkernel/chart_feature.h"

namespace harbour {

// Longitudes of the bands' edges (degrees east) and the chart's latitudes.
constexpr double kCoastLon = 10.640;
constexpr double kContour5Lon = 10.655;
constexpr double kContour10Lon = 10.670;
constexpr double kContour20Lon = 10.690;
constexpr double kEastLon = 10.720;
constexpr double kWestLon = 10.600;
constexpr double kSouthLat = 58.880;
constexpr double kNorthLat = 58.940;

constexpr double kRedBuoyLon = 10.676, kRedBuoyLat = 58.905;
constexpr double kGreenBuoyLon = 10.684, kGreenBuoyLat = 58.905;
constexpr double kLightLon = 10.641, kLightLat = 58.925;
constexpr double kWreckLon = 10.700, kWreckLat = 58.890;  // 3.2 m in deep water
constexpr double kRockLon = 10.650, kRockLat = 58.895;    // 1.5 m in shallow water
constexpr double kBeaconLon = 10.6445, kBeaconLat = 58.900;
constexpr double kObstructionLon = 10.705, kObstructionLat = 58.930;

// The cell; `copies` > 1 repeats the soundings on a finer grid to make a
// denser cell for timing.
chartkernel::CellData BuildHarbourCell(int soundingsPerRow = 6);

}  // namespace harbour
