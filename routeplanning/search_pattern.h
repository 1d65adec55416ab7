#pragma once

// The search-and-rescue patterns: an expanding square, a sector search and
// parallel tracks, laid out from a start position (the own ship or the
// chart centre) on a first course, with the leg length, the number of legs
// or tracks and the track spacing. Also the four numbered search grids the
// chart shows: each keeps its origin, spacing and direction. Plain data
// the search-and-rescue window edits; main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/geodesy/geodesy.h"

namespace routeplanning {

enum class SarPatternType : int32_t { kExpandingSquare = 0, kSectorSearch = 1, kParallelTrack = 2 };
enum class SarStart : int32_t { kOwnShip = 0, kChartCentre = 1 };

struct SearchGridSet {
    GeoPoint origin;
    int32_t spacing = 0;   // tenths of a NM
    double direction = 0;  // degrees
    bool shown = false;    // its check box (ckQrs1..4)
};

class SarPlanner {
public:
    static constexpr int kGridSets = 4;
    static constexpr int kMaxIterations = 99;
    static constexpr double kMaxDistance = 99.9;  // NM

    SarPatternType type = SarPatternType::kExpandingSquare;
    SarStart start = SarStart::kOwnShip;
    double course = 0;    // degrees, the first leg
    double distance = 2;  // NM: the sector radius, the parallel track length
    int32_t iterations = 8;  // legs (square), sectors (1-3), tracks (parallel)
    double width = 0.5;   // NM track spacing (square, parallel)
    int32_t colour = 1;   // the drawing colour (1..6) a stored line takes

    // Values brought into range: course 0..360, distance and width 0.1..99.9,
    // iterations 1..99 (1..3 sectors), colour 1..6.
    void Normalise();

    // The start position by the chosen start: the own ship's, or the chart
    // centre's.
    GeoPoint StartPosition(const GeoPoint& ownShip, const GeoPoint& chartCentre) const {
        return start == SarStart::kOwnShip ? ownShip : chartCentre;
    }
    // The pattern's turning points from the start, the start first.
    std::vector<GeoPoint> BuildPattern(const GeoPoint& origin) const;

    // Grid set n (1..4) takes the pattern's start, spacing and first course.
    void TakeGrid(int n, const GeoPoint& origin, bool shown);
    std::array<SearchGridSet, kGridSets> grids{};
};

}  // namespace routeplanning
