#include <gtest/gtest.h>

#include <map>

#include "weather/graph_rows.h"

using namespace weather;

namespace {

std::vector<TWParam> Params(std::initializer_list<int32_t> classes) {
    std::vector<TWParam> params;
    for (int32_t c : classes) {
        TWParam p;
        p.paramClass = c;
        p.valid = true;
        params.push_back(p);
    }
    return params;
}

std::string Unit(int32_t cls) { return cls == 4 ? "kt" : cls == 10 || cls == 8 ? "m" : cls == 1 ? "hPa" : ""; }

// A graph with fixed values under its cursor and "%.0f" for every curve.
struct FakeGraph {
    std::map<std::pair<int32_t, int32_t>, double> values;
    GraphReader Reader() {
        return {[this](int32_t c, int32_t m, double* v) {
                    auto it = values.find({c, m});
                    if (it == values.end()) return false;
                    *v = it->second;
                    return true;
                },
                [](int32_t, int32_t) { return std::string("%.0f"); }};
    }
};

}  // namespace

TEST(GraphRows, RowsFollowTheParametersThenTheOptions) {
    std::vector<TWGraphParam> old = BuildGraphRows(Params({1, 4}), {}, Unit);
    old[0].checked = true;   // pressure ticked by the mariner
    old[1].checked = false;  // wind unticked: comes back ticked
    const auto rows = BuildGraphRows(Params({2, 1, 9, 4, 10, 13, 8}), old, Unit);
    std::vector<std::string> captions;
    for (const auto& r : rows) captions.push_back(r.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Pressure", "Wind", "Total Waves", "Swell Waves", "(Rel.Dir)", "(Periods)"}));
    EXPECT_TRUE(rows[0].checked);
    EXPECT_TRUE(rows[1].checked);
    EXPECT_TRUE(rows[2].checked);
    EXPECT_FALSE(rows[3].checked);
    EXPECT_FALSE(rows[4].checked);
    EXPECT_EQ(rows[2].seriesCount, 3);
    EXPECT_EQ(rows[2].series[2].metric, 28);
    EXPECT_EQ(rows[1].unitText, "kt");
    EXPECT_EQ(rows[4].seriesCount, 0);
    // Only cyclones: no row at all ("No Data!" in the grid).
    EXPECT_TRUE(BuildGraphRows(Params({16, 17}), {}, Unit).empty());
}

TEST(GraphRows, TickedRowsChooseTheCurvesAndPeriodsShowWithTheirRow) {
    auto rows = BuildGraphRows(Params({1, 4, 10}), {}, Unit);
    using Series = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(VisibleGraphSeries(rows), (Series{{4, 15}, {4, 14}, {10, 25}, {10, 24}}));
    rows.back().checked = true;  // "(Periods)"
    rows[0].checked = true;
    EXPECT_EQ(VisibleGraphSeries(rows), (Series{{1, 5}, {4, 15}, {4, 14}, {10, 25}, {10, 24}, {10, 28}}));
    EXPECT_EQ(AllGraphSeries().size(), 17u);
}

TEST(GraphRows, AlarmZoneAndRelativeDirectionTexts) {
    const struct {
        double state;
        std::optional<std::string> text;
    } zone[] = {{0.5, "Unknown"}, {1.5, ""}, {2.5, "Alarm"}, {3.5, "Cyclone!"}, {4.0, std::nullopt}};
    for (const auto& c : zone) EXPECT_EQ(AlarmZoneText(c.state), c.text) << c.state;
    EXPECT_EQ(RelativeDirectionText(350), "170° S");
    EXPECT_EQ(RelativeDirectionText(10), "170° P");
    EXPECT_EQ(RelativeDirectionText(180), "  0° S");
    EXPECT_EQ(RelativeDirectionText(-90), " 90° S");
}

TEST(GraphRows, FormatsAreCheckedBeforeUse) {
    EXPECT_EQ(FormatValue("%.1f", 2.25, "m"), "2.2 m");
    EXPECT_EQ(FormatValue("%4.0f", 1013.4, "hPa"), "1013 hPa");
    for (const char* bad : {"%s", "%.1f %s", "%n", "", "%.f", "%123f", "%d"})
        EXPECT_EQ(FormatValue(bad, 1, "m"), std::nullopt) << bad;
}

TEST(GraphRows, ReadOutAtTheGraphCursor) {
    auto rows = BuildGraphRows(Params({1, 4, 10, 15}), {}, Unit);
    rows.back().checked = true;  // periods
    FakeGraph graph;
    graph.values = {{{1, 5}, 1013.2}, {{4, 15}, 12.4}, {{4, 14}, 350}, {{10, 25}, 2.46}, {{10, 24}, 10},
                    {{10, 28}, 7.6},  {{15, 38}, 2.5}};
    auto texts = GraphCursorTexts(rows, graph.Reader(), false);
    ASSERT_EQ(texts.size(), rows.size());
    EXPECT_EQ(texts[0], "1013 hPa");
    EXPECT_EQ(texts[1], "12 kt");
    EXPECT_EQ(texts[2], "2.5 m  8 s");
    EXPECT_EQ(texts[3], "Alarm");
    EXPECT_EQ(texts[4], std::nullopt);  // option rows keep their cells
    texts = GraphCursorTexts(rows, graph.Reader(), true);
    EXPECT_EQ(texts[1], "12 kt  170° S");
    EXPECT_EQ(texts[2], "2.5 m  8 s  170° P");
    // No value: the cell is left; a value out of range empties it.
    graph.values.erase({1, 5});
    graph.values[{4, 15}] = 1e10;
    texts = GraphCursorTexts(rows, graph.Reader(), false);
    EXPECT_EQ(texts[0], std::nullopt);
    EXPECT_EQ(texts[1], "");
}

TEST(GraphRows, ReadOutAtTheChartCursor) {
    auto rows = BuildGraphRows(Params({1, 10, 15}), {}, Unit);
    rows.back().checked = true;
    rows[0].values[0] = 1.7976931348623157e308;
    rows[1].values[0] = 3.04;
    rows[1].values[2] = 9.2;
    rows[2].values[0] = 0.5;
    FakeGraph graph;
    const auto texts = ChartCursorTexts(rows, graph.Reader());
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[1], "3.0 m  9 s");
    EXPECT_EQ(texts[2], "Unknown");
}

TEST(GraphRows, DaysStepsAndPictureName) {
    EXPECT_EQ(GraphDays(0), 1);
    EXPECT_EQ(GraphDays(11), 10);
    EXPECT_EQ(GraphDays(-3), 10);  // compared without sign
    EXPECT_EQ(GraphDaysStep(5, true), 2);
    EXPECT_EQ(GraphDaysStep(5, false), 4);
    EXPECT_EQ(GraphDaysStep(0, false), 1);
    EXPECT_EQ(GraphImageName(2024, 3, 3, 14, 5), "Weather Graph 240303-1405.jpg");
}
