#include "chart/viewing_group.h"

#include <gtest/gtest.h>

namespace {

chart::TMapViewingGroup Group(int32_t id, bool on, std::vector<chart::TMapViewingGroup> children = {}) {
    chart::TMapViewingGroup group;
    group.id = id;
    group.on = on;
    group.children = std::move(children);
    return group;
}

}  // namespace

TEST(TMapViewingGroup, DefaultNodeIsOnWithNoChildren) {
    const chart::TMapViewingGroup group;
    EXPECT_EQ(group.id, 0);
    EXPECT_TRUE(group.on);
    EXPECT_TRUE(group.children.empty());
    EXPECT_FALSE(group.AnyOff(-1));
}

TEST(TMapViewingGroup, AnyOffOnLeafAskedByMinusOneOrOwnId) {
    const chart::TMapViewingGroup leaf = Group(27070, false);
    EXPECT_TRUE(leaf.AnyOff(-1));
    EXPECT_FALSE(leaf.AnyOff(27070));  // asked by its own id only descendants count
    EXPECT_FALSE(leaf.AnyOff(12345));  // not in the subtree
}

TEST(TMapViewingGroup, AnyOffSearchesTheTree) {
    // root 0 (on)
    //   10000 (on): 11000 (on), 12000 (off)
    //   20000 (off): 21000 (on)
    //   30000 (on): 31000 (on): 31010 (off)
    const chart::TMapViewingGroup root = Group(0, true,
                                               {
                                                   Group(10000, true, {Group(11000, true), Group(12000, false)}),
                                                   Group(20000, false, {Group(21000, true)}),
                                                   Group(30000, true, {Group(31000, true, {Group(31010, false)})}),
                                               });
    struct Case {
        int32_t id;
        bool expected;
    };
    const Case cases[] = {
        {-1, true},     {0, true},     {10000, true}, {11000, false}, {12000, false},
        {20000, false},  // itself off, but its only child is on
        {21000, false}, {30000, true}, {31000, true}, {31010, false}, {99999, false},
    };
    for (const Case& c : cases) EXPECT_EQ(root.AnyOff(c.id), c.expected) << c.id;

    const chart::TMapViewingGroup allOn = Group(0, true, {Group(10000, true, {Group(11000, true)})});
    EXPECT_FALSE(allOn.AnyOff(-1));
    EXPECT_FALSE(allOn.AnyOff(0));
}
