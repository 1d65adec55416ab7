// The chart-status check over the legend rows: S-63 cells against the
// exchange sets' editions only, other cells by their flags and the outdated
// S-57 list, own ship off the screen and the danger results last.
#include <gtest/gtest.h>

#include "display/legend_status.h"

namespace {

using display::ChartStatusCounts;
using display::ChartStatusSources;

chart::view::TMapLegendData Row(const char* database, const char* cell, int32_t edition, int32_t update,
                                bool flagged = false) {
    chart::view::TMapLegendData r;
    r.databaseName = database;
    r.cellName = cell;
    r.edition = edition;
    r.updateNumber = update;
    r.chartInfoFlagged = flagged ? 1 : 0;
    return r;
}

ChartStatusSources Sources() {
    ChartStatusSources s;
    s.s63Manager = true;
    s.s63Cells = {{"GBGB40001", {5, 3}}, {"GBGB40002", {5, 0}}, {"NOGB40001", {9, 9}}};
    s.isCellOutdated = [](const std::string& database, const std::string& cell) {
        return database == "(S57 Local)" && cell == "NO4PELV1";
    };
    return s;
}

TEST(LegendStatus, S63CellsAgainstTheExchangeSetEditions) {
    struct Case {
        int32_t edition, update;
        bool counted;
    } cases[] = {{5, 3, false}, {5, 2, true}, {4, 9, true}, {6, 0, false}, {5, 4, false}};
    for (const Case& c : cases) {
        ChartStatusCounts counts;
        const bool any =
            display::CountChartStatus({Row("(S63-GB)", "GB40001.000", c.edition, c.update, true)}, Sources(), &counts);
        EXPECT_EQ(any, c.counted) << c.edition << "/" << c.update;
        EXPECT_EQ(counts.notUpToDate, c.counted ? 1 : 0);
        EXPECT_EQ(counts.names, c.counted ? "GB40001" : "");
        // The kernel's flags never count for an S-63 cell.
        EXPECT_EQ(counts.chartInfo, 0);
    }
    // Two behind: both named, without a trailing comma; the data server code is part of the key.
    ChartStatusCounts counts;
    EXPECT_TRUE(display::CountChartStatus({Row("(S63-GB)", "GB40001.000", 5, 0), Row("(S63-GB)", "GB40002.000", 4, 0),
                                           Row("(S63-NO)", "GB40003.000", 1, 0)},
                                          Sources(), &counts));
    EXPECT_EQ(counts.notUpToDate, 2);
    EXPECT_EQ(counts.names, "GB40001,GB40002");
    // Without a cell-entry list an S-63 row is judged like any other.
    ChartStatusSources noList = Sources();
    noList.s63Cells.clear();
    EXPECT_TRUE(display::CountChartStatus({Row("(S63-GB)", "GB40001.000", 1, 0, true)}, noList, &counts));
    EXPECT_EQ(counts.notUpToDate, 0);
    EXPECT_EQ(counts.chartInfo, 1);
}

TEST(LegendStatus, ChartInformationFromFlagsTheOutdatedListAndOwnShip) {
    ChartStatusCounts counts;
    ChartStatusSources s = Sources();
    EXPECT_FALSE(display::CountChartStatus({Row("ENC+", "AA5PELV1.000", 1, 0)}, s, &counts));
    EXPECT_TRUE(display::CountChartStatus({Row("ENC+", "AA5PELV1.000", 1, 0, true)}, s, &counts));
    EXPECT_EQ(counts.chartInfo, 1);
    // The outdated S-57 list, only for "(S57" databases.
    EXPECT_TRUE(display::CountChartStatus({Row("(S57 Local)", "NO4PELV1.000", 1, 0)}, s, &counts));
    EXPECT_FALSE(display::CountChartStatus({Row("ENC+", "NO4PELV1.000", 1, 0)}, s, &counts));

    // Own ship off the screen: its best cell's flags, else its cells on the outdated list.
    s.nonS63DatabaseOpen = true;
    s.ownShipOffScreen = true;
    bool flagged = true;
    std::vector<std::string> databases{"(S57 Other)", "(S57 Local)"}, cells{"XX.000", "NO4PELV1.000"};
    s.bestCellFlaggedAtOwnShip = [&] { return flagged; };
    s.cellsAtOwnShip = [&](std::vector<std::string>* d, std::vector<std::string>* c) {
        *d = databases;
        *c = cells;
    };
    EXPECT_TRUE(display::CountChartStatus({}, s, &counts));
    flagged = false;
    EXPECT_TRUE(display::CountChartStatus({}, s, &counts));
    EXPECT_EQ(counts.chartInfo, 1);  // counted once
    cells[1] = "NO4PELV2.000";
    EXPECT_FALSE(display::CountChartStatus({}, s, &counts));
    // On screen the legend rows cover own ship; the danger results still count.
    s.ownShipOffScreen = false;
    flagged = true;
    bool results = false;
    s.checkResultsInvolveOutdated = [&] { return results; };
    EXPECT_FALSE(display::CountChartStatus({}, s, &counts));
    results = true;
    EXPECT_TRUE(display::CountChartStatus({}, s, &counts));
    // Only S-63 databases open: none of that is asked.
    s.nonS63DatabaseOpen = false;
    EXPECT_FALSE(display::CountChartStatus({}, s, &counts));
}

TEST(LegendStatus, WithoutTheImportManagerTheCountsStay) {
    ChartStatusCounts counts;
    counts.chartInfo = 3;
    counts.names = "X";
    ChartStatusSources s = Sources();
    s.s63Manager = false;
    EXPECT_FALSE(display::CountChartStatus({Row("ENC+", "A.000", 1, 0, true)}, s, &counts));
    EXPECT_EQ(counts.chartInfo, 3);
    EXPECT_EQ(counts.names, "X");
    EXPECT_EQ(display::CellBaseName("GB40001.000"), "GB40001");
    EXPECT_EQ(display::CellBaseName("GB40001.001"), "GB40001.001");
    EXPECT_EQ(display::CellBaseName(".000"), "");
}

}  // namespace
