// The comparison summary (rows, marks, savings, sections) and the
// per-waypoint table (columns, leg totals, relative directions, marks).

#include <gtest/gtest.h>

#include <map>

#include "support/temp_dir.h"
#include "weatherrouting/result_fixtures.h"
#include "weatherrouting/graph_rows.h"
#include "weatherrouting/routing_button.h"
#include "weatherrouting/sw_routing_manager.h"
#include "weatherrouting/table_export.h"
#include "weatherrouting/waypoint_table.h"

namespace {

using namespace SWRouting;
using resultfixture::Wp;

// Four waypoints 12 hours apart along the equator heading east.
std::vector<Wp> legs(double doRate, double wind = 20) {
    std::vector<Wp> wps;
    const char* times[] = {"2026-12-13T00:00:00Z", "2026-12-13T12:00:00Z", "2026-12-14T00:00:00Z",
                           "2026-12-14T12:00:00Z"};
    for (int i = 0; i < 4; ++i)
        wps.push_back({.lat = 0, .lon = i * 2.0, .time = times[i], .wind = wind, .windDir = 350, .doRate = doRate,
                       .swellDir = 10});
    return wps;
}

struct Summary {
    std::vector<std::string> titles, first, second;
    std::vector<int> marks;
    bool ok = false;
    std::map<std::string, int> index;
    explicit Summary(const SWRoutingManager& m) {
        ok = m.GetRouteSummary(&titles, &first, &second, &marks);
        for (size_t i = 0; i < titles.size(); ++i) index.emplace(titles[i], static_cast<int>(i));
    }
    int row(const std::string& t) const {
        auto it = index.find(t);
        return it == index.end() ? -1 : it->second;
    }
};

struct TwoResults {
    testsupport::TempDir dir;
    SWRoutingManager m;
    void load(int slot, std::unique_ptr<Response> r, const char* name) {
        ASSERT_TRUE(m.LoadResponse(resultfixture::writeResult(dir.path(), name, *r), slot)) << m.GetLastError();
    }
};

TEST(RouteSummary, SavingsMarksAndSections) {
    TwoResults t;
    // 120 t against 100 t of MDO over the same 1.5 days.
    t.load(1, resultfixture::makeResponse(legs(80), "Route A (OPTIMIZED)"), "a");
    t.load(2, resultfixture::makeResponse(legs(200.0 / 3.0)), "b");
    t.m.SelectRoute(1);
    Summary s(t.m);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.titles.size(), s.first.size());
    ASSERT_EQ(s.titles.size(), s.second.size());
    ASSERT_EQ(s.titles.size(), s.marks.size());
    EXPECT_EQ(s.first[0], "Route 1 (Optimized)");
    EXPECT_EQ(s.second[0], "Route 2 (Optimized)");
    EXPECT_EQ(s.first[s.row("Route name")], "Route A");
    const int cons = s.row("MDO cons.");
    ASSERT_GE(cons, 0);
    EXPECT_EQ(s.first[cons], "120.0 t");
    EXPECT_EQ(s.second[cons], "100.0 t");
    EXPECT_EQ(s.marks[cons], 2);
    const int saved = s.row("MDO saved");
    EXPECT_EQ(s.first[saved], "");
    EXPECT_EQ(s.second[saved], "20.0 t  (16.7 %)");
    EXPECT_EQ(s.marks[saved], 2);
    EXPECT_EQ(s.first[s.row("MDO rate")], "80.0 t/24h (avg)");
    EXPECT_EQ(s.row("HFO cons."), -1);
    EXPECT_EQ(s.first[s.row("Duration")], "1 days, 12.0 hours");
    // Both requests carry loading conditions and optimise for the lowest total cost.
    const int loading = s.row("Draught");
    ASSERT_GT(loading, 0);
    EXPECT_EQ(s.marks[loading - 1], -1);
    EXPECT_EQ(s.first[s.row("Priority")], "Lowest total cost");
    EXPECT_GE(s.row("Target ETA"), 0);
}

TEST(RouteSummary, OneResultAndRatesOverNoTime) {
    TwoResults t;
    auto single = resultfixture::makeResponse(legs(24), "Solo", 3, "REQ-1", 1);
    single->evaluatedRoute->AverageShaftPower = 9000;
    single->evaluatedRoute->HasAverageShaftPower = 1;
    t.load(2, std::move(single), "solo");
    Summary s(t.m);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.second.empty());
    EXPECT_EQ(s.first[0], "Route 2 (Evaluated)");
    EXPECT_EQ(s.first[s.row("Avg. shaft")], "9000.00");
    for (int mark : s.marks) EXPECT_LE(mark, 0);
    EXPECT_EQ(s.row("Priority"), -1);  // an evaluation has no optimiser section

    // All waypoints at one moment: no rate and no average speed instead of a division by zero.
    std::vector<Wp> instant = legs(24);
    for (Wp& w : instant) w.time = "2026-12-13T00:00:00Z";
    auto still = resultfixture::makeResponse(instant);
    still->evaluatedRoute->TotalFuelConsumptionDO = 10;
    still->evaluatedRoute->HasTotalFuelConsumptionDO = 1;
    TwoResults u;
    u.load(1, std::move(still), "instant");
    Summary z(u.m);
    ASSERT_TRUE(z.ok);
    ASSERT_GE(z.row("MDO rate"), 0);
    EXPECT_EQ(z.first[z.row("MDO cons.")], "10.0 t");
    EXPECT_EQ(z.first[z.row("MDO rate")], "");
    ASSERT_GE(z.row("Avg. speed"), 0);
    EXPECT_EQ(z.first[z.row("Avg. speed")], "");
}

TEST(WaypointTable, ColumnsTotalsDirectionsAndMarks) {
    TwoResults t;
    std::vector<Wp> wps = legs(24);
    wps[2].wind = 40.0;  // at the user's limit of 40: over the stored 39.99
    wps[1].wind = 39.9;
    t.load(1, resultfixture::makeResponse(wps), "r");
    t.m.SelectRoute(1);
    WaypointTable table;
    ASSERT_TRUE(t.m.FillWaypointTable(&table));
    EXPECT_EQ(table.rows, 5);
    const std::vector<std::string> titles = {"WP", "ETA", "Speed (kn)", "MDO (t)", "MDO (t/24hr)", "Wind speed (kn)",
                                             "Wind dir (R)", "Swell dir (R)"};
    EXPECT_EQ(table.titles, titles);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(table.Cell(row, 3), "12.0") << row;
    EXPECT_EQ(table.Mark(3, 5), 1);
    EXPECT_EQ(table.Mark(2, 5), 0);
    EXPECT_EQ(table.Mark(0, 5), 1);
    // Wind from 350 on an easterly leg (090).
    EXPECT_EQ(table.Cell(1, 6), "260\xB0");

    struct Case {
        double direction, course;
        int mode;
        bool turn;
        const char* text;
    } cases[] = {{350, 10, 0, false, "340\xB0"}, {350, 10, 1, false, "-20\xB0"}, {350, 10, 2, false, " 20\xB0 P"},
                 {10, 0, 0, true, "190\xB0"},    {10, 0, 2, true, "170\xB0 P"},  {90, 0, 2, false, " 90\xB0 S"}};
    for (const Case& c : cases)
        EXPECT_EQ(RelativeDirectionText(c.direction, c.course, c.mode, c.turn), c.text) << c.direction << " " << c.mode;
}

}  // namespace

namespace {

TEST(TableExport, DecimalCommasAndTimeRows) {
    using namespace SWRouting;
    WaypointTable table;
    table.rows = 2;
    table.columns = 3;
    table.titles = {"WP", "ETA", "Prop. (rpm)"};
    table.titleMarks = {0, 0, 0};
    table.cells = {{"12", "3/Mar 14:00", "14.2"}};
    table.marks = {{0, 0, 0}};
    SummaryColumns summary;
    summary.titles = {"Departure", "MDO cons.", "Target ETA"};
    summary.first = {"Sunday, 1. March 2026 14.00", "120.0 t", "x"};
    summary.second = {"Monday, 2. March 2026 08.30", "100.0 t", "y, z"};
    EXPECT_EQ(TableExportText(table, summary, 2),
              "WP;ETA;Prop, (rpm);\r\n12;3/Mar 14:00;14,2;\r\n\r\n\r\n"
              "Departure;Monday. 2. March 2026 08.30;;\r\nMDO cons.;100,0 t;\r\nTarget ETA;y. z;;\r\n");
    EXPECT_NE(TableExportText(table, summary, 1).find("MDO cons.;120,0 t;"), std::string::npos);
}

TEST(GraphRows, LayersGiveRowsAndSwitches) {
    using namespace SWRouting;
    std::vector<TWParam> layers(3);
    layers[0].paramClass = kClassPressure;
    layers[1].paramClass = kClassWind;
    layers[2].paramClass = kClassAlarmZone;
    auto rows = BuildParamRows(layers, {}, true, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Pressure");
    EXPECT_EQ(rows[0].checked, 0);
    EXPECT_EQ(rows[0].unit, "hPa");
    EXPECT_EQ(rows[1].name, "Wind");
    EXPECT_EQ(rows[1].checked, 1);
    EXPECT_EQ(rows[1].seriesCount, 2);
    EXPECT_EQ(rows[2].name, "(Rel.Dir)");
    EXPECT_EQ(rows[2].seriesCount, 0);
    // A row the mariner ticked stays ticked when the rows are built again.
    rows[0].checked = 1;
    EXPECT_EQ(BuildParamRows(layers, rows, true, false)[0].checked, 1);
}

TEST(GraphRows, LegendCellsSplitForPeriodsAndWidthsFollowSwitches) {
    using namespace SWRouting;
    std::vector<TWParam> layers(3);
    layers[0].paramClass = kClassRainSnow;
    layers[1].paramClass = kClassWind;
    layers[2].paramClass = kClassTotalWaves;
    std::vector<TWGraphParam> rows = BuildParamRows(layers, {}, true, false);
    ASSERT_EQ(rows.size(), 5u);  // Rain/Snow, Wind, Total Waves, (Rel.Dir), (Periods)
    auto boxes = [](const TWGraphParam& row, bool periods) {
        std::vector<std::vector<int>> out;
        for (const LegendBox& b : LegendBoxes(row, periods, 0, 0, 50, 24))
            out.push_back({b.series, b.left, b.top, b.right, b.bottom});
        return out;
    };
    using Boxes = std::vector<std::vector<int>>;
    // The cell less 5 pixels left and right and 2 top and bottom; rain a little lower.
    EXPECT_EQ(boxes(rows[0], false), (Boxes{{0, 5, 6, 45, 24}}));
    // Two curves: the main one beside a 10-pixel direction strip.
    EXPECT_EQ(boxes(rows[1], true), (Boxes{{0, 20, 2, 45, 22}, {1, 5, 2, 15, 22}}));
    // Waves: the period shares the main curve's place only while the periods show.
    EXPECT_EQ(boxes(rows[2], false), (Boxes{{0, 20, 2, 45, 22}, {1, 5, 2, 15, 22}}));
    EXPECT_EQ(boxes(rows[2], true), (Boxes{{0, 20, 2, 45, 12}, {1, 5, 2, 15, 22}, {2, 20, 12, 45, 22}}));
    EXPECT_TRUE(LegendBoxes(rows[3], true, 0, 0, 50, 24).empty());  // a switch has no curves

    rows[3].checked = 0;
    EXPECT_EQ(ParamWidths(rows).panel, 237);
    EXPECT_EQ(ParamWidths(rows).valueColumn, 88);
    rows[3].checked = 1;  // (Rel.Dir)
    rows[4].checked = 1;  // (Periods)
    EXPECT_EQ(ParamWidths(rows).panel, 282);
    EXPECT_EQ(ParamWidths(rows).valueColumn, 133);
}

TEST(GraphRows, DaysStepsAndLabelFormats) {
    using namespace SWRouting;
    struct Case {
        int days, width, days2, step;
        const char* format;
    } cases[] = {
        {12, 700, 12, 12, "%d/%m"}, {13, 700, 13, 12, "%d."},      {3, 1000, 3, 2, "%a %d/%m"},
        {8, 700, 8, 6, "%d/%m"},    {8, 800, 8, 6, "%a %d/%m"},    {0, 1000, 1, 1, "%a %d/%m"},
        {20, 960, 15, 8, "%d/%m"},  {14, 959, 14, 12, "%d/%m"},
    };
    for (const Case& c : cases) {
        const GraphDays d = GraphDaysFor(c.days, c.width);
        EXPECT_EQ(d.days, c.days2) << c.days << " " << c.width;
        EXPECT_EQ(d.step, c.step) << c.days << " " << c.width;
        EXPECT_EQ(d.labelFormat, c.format) << c.days << " " << c.width;
    }
    EXPECT_EQ(DaysForSpan(0.2), 1);
    EXPECT_EQ(DaysForSpan(2.01), 3);
    EXPECT_EQ(DaysForSpan(20), 15);
    EXPECT_EQ(DaysForSpan(0), 1);
    EXPECT_EQ(GraphUnitName(5), "hPa");
    EXPECT_EQ(GraphUnitName(15), "kt");
    EXPECT_EQ(GraphUnitName(25), "m");
}

TEST(GraphRows, ValueUnderTheCursor) {
    using namespace SWRouting;
    TWGraphParam wind;
    wind.name = "Wind";
    wind.unit = "kn";
    wind.seriesCount = 2;
    wind.series[0] = {kClassWind, 15, ""};
    wind.series[1] = {kClassWind, 14, ""};
    TWGraphParam waves = wind;
    waves.name = "Total Waves";
    waves.unit = "m";
    waves.seriesCount = 3;
    waves.series[0] = {kClassTotalWaves, 25, ""};
    waves.series[1] = {kClassTotalWaves, 24, ""};
    waves.series[2] = {kClassTotalWaves, 28, ""};
    TWGraphParam pressure;
    pressure.unit = "hPa";
    pressure.seriesCount = 1;
    pressure.series[0] = {kClassPressure, 5, ""};
    struct Case {
        const TWGraphParam* row;
        CursorReadings readings;
        bool periods, relative;
        int mode;
        const char* text;
    } cases[] = {
        // Wind from 90 degrees relative: where it goes, by the three modes.
        {&wind, {25.0, {}, 90.0}, false, true, 0, "25.0 kn  270\xB0"},
        {&wind, {25.0, {}, 90.0}, false, true, 1, "25.0 kn  -90\xB0"},
        {&wind, {25.0, {}, 90.0}, false, true, 2, "25.0 kn   90\xB0 P"},
        {&wind, {25.0, {}, 90.0}, false, false, 0, "25.0 kn"},
        {&wind, {25.0, {}, {}}, false, true, 0, "25.0 kn"},  // no direction: what was built so far
        {&waves, {3.25, 9.0, 180.0}, true, true, 2, "3.2 m  9.0 s  180\xB0 S"},
        {&waves, {3.25, 9.0, 180.0}, false, false, 0, "3.2 m"},
        {&waves, {3.25, {}, 180.0}, true, true, 0, "3.2 m"},  // no period: the rest is not read
        {&pressure, {1013.25, {}, {}}, false, true, 0, "1013.2 hPa"},
        {&pressure, {1e10, {}, {}}, false, true, 0, ""},  // no forecast
        {&pressure, {{}, {}, {}}, false, true, 0, ""},   // off the data
        {&wind, {25.0, {}, 1e10}, false, true, 0, ""},    // the last value read is no forecast
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorCellText(*c.row, "%.1f", c.readings, c.periods, c.relative, c.mode), c.text) << c.text;
    // A format that is not one number is not used.
    EXPECT_EQ(CursorCellText(pressure, "%s%s", {1000.0, {}, {}}, false, false, 0), "");
}

}  // namespace

TEST(RoutingButton, ShownWhenSwitchedOnUsableOnAStoredRouteImageByResult) {
    using namespace SWRouting;
    struct Case {
        RoutingButtonInputs in;
        bool visible, enabled;
        int image;
    };
    auto in = [](bool manager, bool on, bool list, bool generation, int mode, bool result) {
        RoutingButtonInputs i;
        i.managerExists = manager;
        i.routingEnabled = on;
        i.routeListShown = list;
        i.routeGenerationShown = generation;
        i.activeRouteMode = mode;
        i.hasResult = result;
        return i;
    };
    const Case cases[] = {
        {in(true, true, false, false, 1, true), true, true, kImageResult},
        {in(true, true, false, false, 1, false), true, true, kImageNoResult},
        {in(false, true, false, false, 1, true), false, false, kImageResult},  // no manager: hidden
        {in(true, false, false, false, 1, false), false, false, kImageNoResult},  // switched off
        {in(true, true, true, false, 1, false), true, false, kImageNoResult},     // route list open
        {in(true, true, false, true, 1, false), true, false, kImageNoResult},     // route generation open
        {in(true, true, false, false, 0, false), true, false, kImageNoResult},    // no route
        {in(true, true, false, false, 2, false), true, false, kImageNoResult},    // being drawn
        {in(true, true, false, false, 3, true), true, false, kImageResult},       // being edited
    };
    for (const Case& c : cases) {
        const RoutingButtonState s = RoutingButtonFor(c.in);
        EXPECT_EQ(s.visible, c.visible);
        EXPECT_EQ(s.enabled, c.enabled);
        EXPECT_EQ(s.image, c.image);
    }
}
