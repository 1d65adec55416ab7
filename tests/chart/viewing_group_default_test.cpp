#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "chart/viewing_group.h"

namespace {

void Walk(const chart::TMapViewingGroup& node, int level,
          const std::function<void(const chart::TMapViewingGroup&, int)>& visit) {
    visit(node, level);
    for (const chart::TMapViewingGroup& child : node.children) Walk(child, level + 1, visit);
}

const chart::TMapViewingGroup* Find(const chart::TMapViewingGroup& node, int32_t id) {
    if (node.id == id) return &node;
    for (const chart::TMapViewingGroup& child : node.children)
        if (const chart::TMapViewingGroup* found = Find(child, id)) return found;
    return nullptr;
}

}  // namespace

TEST(DefaultViewingGroupTree, HasTheS52GroupsUnderFiveTopGroups) {
    chart::TMapViewingGroup root;
    root.BuildDefaultTree();
    EXPECT_EQ(root.name, "Viewing Groups");
    ASSERT_EQ(root.children.size(), 5u);
    const int32_t top[] = {10000, 20000, 30000, 1000, 2000};
    const char* names[] = {"Display base", "Standard display", "Other", "Text", "Independent Mariner Selections"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(root.children[i].id, top[i]);
        EXPECT_EQ(root.children[i].name, names[i]);
    }

    int count = 0, deepest = 0, kernel = 0, notSelectable = 0;
    std::set<int32_t> ids;
    Walk(root, 0, [&](const chart::TMapViewingGroup& g, int level) {
        ++count;
        deepest = std::max(deepest, level);
        ids.insert(g.id);
        kernel += chart::TMapViewingGroup::IsKernelGroup(g.id);
        notSelectable += !g.userSelectable;
        EXPECT_TRUE(g.on) << g.id;
        EXPECT_TRUE(g.elements.empty());
    });
    EXPECT_EQ(count, 125);
    EXPECT_EQ(ids.size(), 125u);
    EXPECT_EQ(deepest, 4);
    EXPECT_EQ(kernel, 86);
    EXPECT_EQ(notSelectable, 1);
    EXPECT_FALSE(Find(root, 10000)->userSelectable);

    // Spot checks of place and text.
    const chart::TMapViewingGroup* folder19 = Find(root, 19);
    ASSERT_NE(folder19, nullptr);
    EXPECT_EQ(folder19->children.front().id, 21020);
    EXPECT_EQ(Find(root, 27000)->children.front().id, 19);
    EXPECT_EQ(Find(root, 32440)->description, "32410 berth number, mooring facility, gate, dry dock, crane");
    EXPECT_EQ(Find(root, 34051)->description,
              "34051 Non-dangerous rocks, wrecks and obstructions which have a sounding and are not a danger "
              "to own-ship\x92s navigation");
    EXPECT_EQ(Find(root, 2000)->children.back().id, 31031);
    EXPECT_EQ(root.GetTextFlags(), 0xFFFu);
}

TEST(DefaultViewingGroupTree, BuildsOnlyOnRootZeroAndReplacesWhatWasThere) {
    chart::TMapViewingGroup other;
    other.id = 7;
    other.name = "Mine";
    other.children.resize(2);
    other.BuildDefaultTree();
    EXPECT_EQ(other.name, "Mine");
    EXPECT_EQ(other.children.size(), 2u);

    chart::TMapViewingGroup root;
    root.name = "old";
    root.on = false;
    root.children.resize(9);
    root.BuildDefaultTree();
    EXPECT_TRUE(root.on);
    EXPECT_EQ(root.children.size(), 5u);

    chart::TMapViewingGroup fresh;
    fresh.BuildDefaultTree();
    int a = 0, b = 0;
    Walk(root, 0, [&](const chart::TMapViewingGroup&, int) { ++a; });
    Walk(fresh, 0, [&](const chart::TMapViewingGroup&, int) { ++b; });
    EXPECT_EQ(a, b);
}

// Without a viewing-group file the standard display still has its
// categories: base and standard on, other present and off. A tree that was
// given is left as it is.
TEST(DefaultViewingGroupTree, AnEmptyTreeGetsTheStandardCategoriesOnly) {
    chart::TMapViewingGroup root;
    ASSERT_TRUE(root.FillEmptyStandardTree());
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_TRUE(root.IsOn(10000, false));
    EXPECT_TRUE(root.IsOn(20000, false));
    EXPECT_TRUE(root.IsOff(30000, true));
    EXPECT_EQ(Find(root, 20000)->name, "Standard display");
    EXPECT_FALSE(Find(root, 10000)->userSelectable);

    chart::TMapViewingGroup given;
    given.BuildDefaultTree();
    given.SwitchOff(20000, true, false);
    const size_t groups = given.children.size();
    EXPECT_FALSE(given.FillEmptyStandardTree());
    EXPECT_EQ(given.children.size(), groups);
    EXPECT_TRUE(given.IsOff(20000, true));

    chart::TMapViewingGroup notRoot;
    notRoot.id = 20000;
    EXPECT_FALSE(notRoot.FillEmptyStandardTree());
    EXPECT_TRUE(notRoot.children.empty());
}
