// The chart-set list: check marks kept by database name across a rebuild,
// the databases never listed, and the list's height.
#include "mainwindow/chart_set_list.h"

#include <gtest/gtest.h>

#include <set>

namespace mainwindow::chartsets {
namespace {

TEST(ChartSetList, KeepsTheMarinersMarksByNameWhenThePartCountChanges) {
    const std::vector<Item> before{{"World [2]", "World", false}, {"Baltic", "Baltic", true}};
    const std::vector<InstalledBase> after{
        {"World", "World [3]"}, {"Baltic", "Baltic"}, {"North Sea", "North Sea"}};
    const ChartSetList list = RebuildChartSetList(before, after, true, "", false);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].label, "World [3]");
    EXPECT_FALSE(list.items[0].checked);  // switched off by the mariner: stays off
    EXPECT_TRUE(list.items[1].checked);
    EXPECT_TRUE(list.items[2].checked);  // newly installed: the default mark
    // With the default off, the databases the mariner switched on stay on.
    const ChartSetList off = RebuildChartSetList(list.items, after, false, "", false);
    EXPECT_FALSE(off.items[0].checked);
    EXPECT_TRUE(off.items[1].checked);
    EXPECT_TRUE(off.items[2].checked);
}

TEST(ChartSetList, LeavesOutTheDatabasesThatAreNoChartSets) {
    const std::vector<InstalledBase> installed{{"CHART SUPPLEMENTARY INFORMATION", ""}, {"ChartletsBase", ""},
                                               {"TestBase", ""},  {"", "unnamed"},
                                               {"AIO", "AIO"},     {"Demo", "Demo"}};
    const ChartSetList list = RebuildChartSetList({}, installed, true, "AIO", false);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].name, "Demo");
}

TEST(ChartSetList, ShowsEightRowsOrFiveBesideTheVolumeControlAndHidesWhenEmpty) {
    std::vector<InstalledBase> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({"Base" + std::to_string(i), "Base" + std::to_string(i)});
    struct Case {
        std::size_t count;
        bool volume;
        int rows;
        bool visible;
    } cases[] = {{10, false, 8, true}, {10, true, 5, true}, {3, true, 3, true}, {0, false, 0, false}};
    for (const Case& c : cases) {
        const std::vector<InstalledBase> installed(ten.begin(), ten.begin() + static_cast<long>(c.count));
        const ChartSetList list = RebuildChartSetList({}, installed, true, "", c.volume);
        EXPECT_EQ(list.rows, c.rows) << c.count << c.volume;
        EXPECT_EQ(list.height, c.rows * 16 + 6);
        EXPECT_EQ(list.visible, c.visible);
    }
}

}  // namespace
}  // namespace mainwindow::chartsets

namespace mainwindow::chartsets {
namespace {

TEST(ChartSetButtons, LayersOnlyWithProductsAndMoreNeedsTheNewerKernel) {
    ChartSetButtons b = PlanChartSetButtons(false, 502);
    EXPECT_FALSE(b.layersVisible);
    EXPECT_TRUE(b.moreWide);
    EXPECT_FALSE(b.moreDisable);
    b = PlanChartSetButtons(true, 600);
    EXPECT_TRUE(b.layersVisible);
    EXPECT_FALSE(b.moreWide);
    b = PlanChartSetButtons(true, 500);
    EXPECT_TRUE(b.moreDisable);
    EXPECT_STREQ(b.moreHint, "Requires version 4.7.2");
}

}  // namespace
}  // namespace mainwindow::chartsets

namespace mainwindow::chartsets {
namespace {

TEST(ChartSetSelection, PositionalFlagsCountOnlyListedDatabases) {
    const std::vector<InstalledBase> installed{{"TestBase", ""}, {"A", "A"}, {"B", "B [2]"}};
    // Flag 1 set, flag 2 clear: "TestBase" takes no number, so flag 1 is A.
    EXPECT_EQ(SelectionFromPositionalFlags(installed, {true, false}, "Demo"), std::vector<std::string>{"A"});
    EXPECT_EQ(SelectionFromPositionalFlags(installed, {false, true}, "Demo"), std::vector<std::string>{"B"});
    // No flag at all: the database the program opened by itself stays selected, when installed.
    const std::vector<InstalledBase> withDemo{{"Harbour", "Harbour"}, {"Demo", "Demo"}};
    EXPECT_EQ(SelectionFromPositionalFlags(withDemo, {}, "Demo"), std::vector<std::string>{"Demo"});
    EXPECT_TRUE(SelectionFromPositionalFlags(installed, {false, false}, "Demo").empty());
    // A flag set for a position nothing is installed at selects nothing, not the fallback.
    EXPECT_TRUE(SelectionFromPositionalFlags(withDemo, {false, false, true}, "Demo").empty());
}

struct FakeCharts {
    std::set<std::string> selected, updating, broken, open, unclosable;
    ChartSetStartHost Host() {
        ChartSetStartHost host;
        host.selected = [this](const std::string& n) { return selected.count(n) > 0; };
        host.updating = [this](const std::string& n) { return updating.count(n) > 0; };
        host.open = [this](const std::string& n) {
            if (broken.count(n)) return false;
            open.insert(n);
            return true;
        };
        host.close = [this](const std::string& n) {
            if (unclosable.count(n)) return false;
            return open.erase(n) > 0;
        };
        return host;
    }
};

std::vector<ChartSetStartMessage::Kind> Kinds(const ChartSetStart& start) {
    std::vector<ChartSetStartMessage::Kind> kinds;
    for (const auto& m : start.messages) kinds.push_back(m.kind);
    return kinds;
}

TEST(ChartSetStart, OpensTheSelectedSetsAndListsEveryOther) {
    using Kind = ChartSetStartMessage::Kind;
    FakeCharts charts;
    charts.selected = {"A", "Loading", "Broken"};
    charts.updating = {"Loading"};
    charts.broken = {"Broken"};
    const std::vector<InstalledBase> installed{
        {"TestBase", ""}, {"A", "A"}, {"B", "B"}, {"Loading", "Loading"}, {"Broken", "Broken"}};
    const ChartSetStart start = StartChartSets(installed, charts.Host(), false);
    EXPECT_EQ(charts.open, (std::set<std::string>{"A"}));
    ASSERT_EQ(start.list.items.size(), 3u);  // the broken one is not listed
    EXPECT_TRUE(start.list.items[0].checked);
    EXPECT_FALSE(start.list.items[1].checked);
    EXPECT_FALSE(start.list.items[2].checked);  // being loaded: listed, not open
    EXPECT_EQ(Kinds(start), (std::vector<Kind>{Kind::kBeingLoaded, Kind::kCannotOpen}));
    EXPECT_EQ(start.messages[0].name, "Loading");
    // The set being loaded keeps the mariner's choice for the next start.
    const std::vector<std::pair<std::string, bool>> kept{{"A", true}, {"B", false}, {"Loading", true}};
    EXPECT_EQ(start.selection, kept);
    EXPECT_FALSE(start.lockNonEncCheck);
}

TEST(ChartSetStart, ReportsNothingInstalledOrNothingListed) {
    using Kind = ChartSetStartMessage::Kind;
    FakeCharts charts;
    EXPECT_EQ(Kinds(StartChartSets({}, charts.Host(), false)), (std::vector<Kind>{Kind::kNoneInstalled, Kind::kNoneListed}));
    // Installed but nothing selected: listed unchecked, no message.
    const ChartSetStart start = StartChartSets({{"A", "A"}}, charts.Host(), false);
    EXPECT_TRUE(start.messages.empty());
    EXPECT_TRUE(start.list.visible);
    EXPECT_FALSE(start.list.items.at(0).checked);
}

TEST(ChartSetStart, WorldAndProfessionalPlusRule) {
    struct Case {
        std::set<std::string> selected;
        bool lock;
        std::set<std::string> openAfter;
    } cases[] = {
        {{"World"}, true, {"World"}},
        {{"Professional+"}, true, {"Professional+"}},
        {{"World", "A"}, false, {"World", "A"}},
        // Both: World is closed again; Professional+ alone locks the box.
        {{"World", "Professional+"}, true, {"Professional+"}},
        {{"A"}, false, {"A"}},
    };
    for (const Case& c : cases) {
        FakeCharts charts;
        charts.selected = c.selected;
        const std::vector<InstalledBase> installed{{"World", "World [3]"}, {"Professional+", "Professional+"}, {"A", "A"}};
        const ChartSetStart start = StartChartSets(installed, charts.Host(), false);
        EXPECT_EQ(start.lockNonEncCheck, c.lock) << *c.selected.begin();
        EXPECT_EQ(charts.open, c.openAfter) << *c.selected.begin();
        EXPECT_EQ(start.list.items[0].checked, c.openAfter.count("World") > 0);
        EXPECT_EQ(start.selection[0].second, c.openAfter.count("World") > 0);
    }
    FakeCharts stuck;
    stuck.selected = {"World", "Professional+"};
    stuck.unclosable = {"World"};
    const ChartSetStart start = StartChartSets({{"World", "World"}, {"Professional+", "Professional+"}}, stuck.Host(), false);
    ASSERT_EQ(start.messages.size(), 1u);
    EXPECT_EQ(start.messages[0].kind, ChartSetStartMessage::Kind::kCannotClose);
}

}  // namespace
}  // namespace mainwindow::chartsets
