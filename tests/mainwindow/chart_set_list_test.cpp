// The chart-set list: check marks kept by database name across a rebuild,
// the databases never listed, and the list's height.
#include "mainwindow/chart_set_list.h"

#include <gtest/gtest.h>

namespace chartsets {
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
}  // namespace chartsets

namespace chartsets {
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
}  // namespace chartsets
