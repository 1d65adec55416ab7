#include "display/legend_status.h"

namespace display {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string CellBaseName(const std::string& cell) {
    constexpr char kBaseCell[] = ".000";
    const std::size_t n = sizeof kBaseCell - 1;
    if (cell.size() >= n && cell.compare(cell.size() - n, n, kBaseCell) == 0) return cell.substr(0, cell.size() - n);
    return cell;
}

bool CountChartStatus(const std::vector<chart::view::TMapLegendData>& rows, const ChartStatusSources& s,
                      ChartStatusCounts* counts) {
    if (!counts || !s.s63Manager) return false;
    ChartStatusCounts c;
    auto outdated = [&](const std::string& database, const std::string& cell) {
        return s.isCellOutdated && StartsWith(database, "(S57") && database.size() >= 5 &&
               s.isCellOutdated(database, CellBaseName(cell));
    };
    for (const chart::view::TMapLegendData& row : rows) {
        const std::string cell = CellBaseName(row.cellName);
        // An S-63 cell is judged against the exchange sets' editions only.
        if (!s.s63Cells.empty() && row.databaseName.size() >= 8 && StartsWith(row.databaseName, "(S63-")) {
            const auto entry = s.s63Cells.find(row.databaseName.substr(5, 2) + cell);
            if (entry != s.s63Cells.end() &&
                (row.edition < entry->second.edition ||
                 (row.edition == entry->second.edition && row.updateNumber < entry->second.update))) {
                ++c.notUpToDate;
                c.names += cell + ",";
            }
            continue;
        }
        if (row.chartInfoFlagged) ++c.chartInfo;
        if (c.chartInfo == 0 && outdated(row.databaseName, cell)) ++c.chartInfo;
    }
    if (c.chartInfo == 0 && s.nonS63DatabaseOpen) {
        // Own ship off the screen: the legend rows do not cover its charts.
        if (s.ownShipOffScreen) {
            if (s.bestCellFlaggedAtOwnShip && s.bestCellFlaggedAtOwnShip()) {
                ++c.chartInfo;
            } else if (s.cellsAtOwnShip) {
                std::vector<std::string> databases, cells;
                s.cellsAtOwnShip(&databases, &cells);
                for (std::size_t i = 0; i < databases.size() && i < cells.size(); ++i)
                    if (outdated(databases[i], cells[i])) {
                        ++c.chartInfo;
                        break;
                    }
            }
        }
        if (c.chartInfo == 0 && s.checkResultsInvolveOutdated && s.checkResultsInvolveOutdated()) ++c.chartInfo;
    }
    if (!c.names.empty()) c.names.pop_back();
    *counts = std::move(c);
    return counts->notUpToDate > 0 || counts->chartInfo > 0;
}

}  // namespace display
