#pragma once

// The demonstration chart: a small island with a harbour in the Skagerrak
// around 58 54 N, 010 40 E, charted in an approach cell (usage band 4) and a
// harbour cell (usage band 5), written as an S-57 exchange set.
//
// The island's centre is the origin of a local frame in metres (x east,
// y north). Coastline and depth contours are closed rings, each one edge,
// that nest without crossing; depth areas fill the space between them, so
// land and depth areas together cover each cell without gaps. A fairway
// leads from deep water in the west into the harbour inlet, marked by
// lateral buoys (IALA A) and a sector light at the head of the harbour.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/s57demo/s57_cell.h"

namespace s57demo {

struct DemoCellLayout {
    std::string name;  // "AA4PELV1"
    int usageBand;
    int compilationScale;
    // Cell limits in the local frame, metres.
    double west, south, east, north;
    // Depth contours drawn as rings in this cell; the area outside the last
    // one runs to the cell limit with the next depth as its deeper value.
    std::vector<double> contours;
    double outerDepth;       // DRVAL2 of the outermost depth area
    double soundingSpacing;  // metres between soundings
};

const std::vector<DemoCellLayout>& demoCells();

// Local frame to geographic position.
LatLon demoPosition(double x, double y);

// The modelled depth at a local position (metres); negative on land.
double demoDepth(double x, double y);

// The cell as it is written.
S57Cell buildDemoCell(const DemoCellLayout& layout);

// The first update of the cell (moves, renames, withdraws and adds buoys);
// false for a cell that has none.
bool buildDemoUpdate(const DemoCellLayout& layout, S57Update* update);

// Writes root/ENC_ROOT/CATALOG.031 and root/ENC_ROOT/<cell>/<cell>.000 for
// every demo cell, with the cell's update files. False with the reason in *error.
bool writeDemoExchangeSet(const std::filesystem::path& root, std::string* error);

}  // namespace s57demo
