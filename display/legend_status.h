#pragma once

// The chart-status check over the legend rows: how many cells on screen
// are not up to date (S-63 cells behind the edition or update the exchange
// sets list) and how many carry chart information that is not up to date
// (the kernel's flags on the data set, the ENC import's list of outdated
// S-57 cells, the cells at an own ship off the screen, the danger results
// of the route and anti-grounding checks). The counts feed the two notices
// about charts that are not up to date.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chart/view/map_legend_data.h"

namespace display {

struct CellEdition {
    int32_t edition = 0;
    int32_t update = 0;
};

// What the check reads besides the legend rows; an empty function is a
// part that is not there.
struct ChartStatusSources {
    // The ENC import's S-63 manager exists; without it nothing is counted.
    bool s63Manager = false;
    // The S-63 cell-entry list: the two-character data server code followed
    // by the cell name (without ".000").
    std::map<std::string, CellEdition> s63Cells;
    // Database and cell (without ".000") are on the outdated-cell list.
    std::function<bool(const std::string& database, const std::string& cell)> isCellOutdated;
    // At least one open chart database is no S-63 database.
    bool nonS63DatabaseOpen = false;
    // Own ship has a position and lies outside the visible chart.
    bool ownShipOffScreen = false;
    std::function<bool()> bestCellFlaggedAtOwnShip;
    // The largest-scale cell of each database at own ship (S-63 databases
    // and names without "(" left out).
    std::function<void(std::vector<std::string>* databases, std::vector<std::string>* cells)> cellsAtOwnShip;
    // The route-check or anti-grounding results involve such a cell.
    std::function<bool()> checkResultsInvolveOutdated;
};

struct ChartStatusCounts {
    int32_t notUpToDate = 0;
    int32_t chartInfo = 0;
    std::string names;  // the S-63 cells not up to date, comma separated
};

// False without the S-63 manager (the counts stay as they were) or when
// nothing was counted.
bool CountChartStatus(const std::vector<chart::view::TMapLegendData>& rows, const ChartStatusSources& sources,
                      ChartStatusCounts* counts);

// A cell name without its ".000".
std::string CellBaseName(const std::string& cell);

}  // namespace display
