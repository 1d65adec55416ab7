#include <gtest/gtest.h>

#include "chart/viewing_group.h"

namespace {

chart::TMapViewingGroup Node(int32_t id, bool on, std::vector<chart::TMapViewingGroup> children = {}) {
    chart::TMapViewingGroup group;
    group.id = id;
    group.on = on;
    group.children = std::move(children);
    return group;
}

// root 0
//   10 (off): 11 (off): 111 (on)
//             12 (on)
//   20 (on):  21 (on), 22 (on)
chart::TMapViewingGroup Sample() {
    return Node(0, true,
                {
                    Node(10, false, {Node(11, false, {Node(111, true)}), Node(12, true)}),
                    Node(20, true, {Node(21, true), Node(22, true)}),
                });
}

}  // namespace

TEST(ViewingGroupSwitch, OnAndOffTestsWithAndWithoutDescendants) {
    const chart::TMapViewingGroup root = Sample();
    struct Case {
        int32_t id;
        bool flag;
        bool on;
        bool off;
    } cases[] = {
        {11, false, false, true},  // its own state
        {11, true, true, false},   // off itself, but a grandchild below is on
        {10, true, true, false},   {20, true, true, false},  {999, false, false, false},  // not in the tree: both false
        {999, true, false, false}, {-1, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root.IsOn(c.id, c.flag), c.on) << c.id << " " << c.flag;
        EXPECT_EQ(root.IsOff(c.id, c.flag), c.off) << c.id << " " << c.flag;
    }
    chart::TMapViewingGroup allOff = Node(5, false, {Node(6, false, {Node(7, false)})});
    EXPECT_TRUE(allOff.IsOff(-1, true));
    EXPECT_FALSE(allOff.IsOn(-1, true));
}

TEST(ViewingGroupSwitch, SwitchOnClimbsWhileTheSubtreeIsOn) {
    // With 11 on, everything below 10 is on, so 10 comes on, then the root.
    chart::TMapViewingGroup root = Sample();
    root.on = false;
    EXPECT_TRUE(root.SwitchOn(11, false, true));
    EXPECT_TRUE(root.IsOn(10, false));
    EXPECT_TRUE(root.on);

    // With a sibling off, the climb stops at the first ancestor that still
    // has a switched-off descendant and the call answers false.
    chart::TMapViewingGroup second = Sample();
    second.children[0].children[1].on = false;  // 12 off
    second.on = false;
    EXPECT_FALSE(second.SwitchOn(11, false, true));
    EXPECT_TRUE(second.IsOn(11, false));
    EXPECT_FALSE(second.IsOn(10, false));
    EXPECT_FALSE(second.on);

    // Without ancestors nothing above moves.
    chart::TMapViewingGroup third = Sample();
    EXPECT_TRUE(third.SwitchOn(11, false, false));
    EXPECT_FALSE(third.IsOn(10, false));

    // With descendants the whole subtree comes on.
    chart::TMapViewingGroup fourth = Sample();
    fourth.children[0].children[0].children[0].on = false;
    EXPECT_TRUE(fourth.SwitchOn(10, true, false));
    EXPECT_FALSE(fourth.AnyOff(10));

    EXPECT_FALSE(fourth.SwitchOn(999, true, true));
}

TEST(ViewingGroupSwitch, SwitchOffWithAncestorsReachesTheRoot) {
    chart::TMapViewingGroup root = Sample();
    EXPECT_TRUE(root.SwitchOff(21, false, true));
    EXPECT_FALSE(root.IsOn(21, false));
    EXPECT_FALSE(root.IsOn(20, false));
    EXPECT_FALSE(root.on);
    EXPECT_TRUE(root.IsOn(22, false));

    chart::TMapViewingGroup other = Sample();
    EXPECT_TRUE(other.SwitchOff(20, true, false));
    EXPECT_TRUE(other.IsOff(20, true));
    EXPECT_TRUE(other.on);
    EXPECT_FALSE(other.SwitchOff(999, true, true));
    EXPECT_TRUE(other.on);
}

TEST(ViewingGroupSwitch, DefaultTreeDisplayCategories) {
    // Base display only: standard and other off with their subtrees.
    chart::TMapViewingGroup root;
    root.BuildDefaultTree();
    root.SwitchOff(20000, true, false);
    root.SwitchOff(30000, true, false);
    EXPECT_TRUE(root.IsOn(11050, false));
    EXPECT_FALSE(root.IsOn(27070, false));
    EXPECT_FALSE(root.IsOn(33010, false));
    EXPECT_TRUE(root.IsOff(20000, true));
    root.SwitchOn(27070, false, true);  // lights alone: parents stay off
    EXPECT_TRUE(root.IsOn(27070, false));
    EXPECT_FALSE(root.IsOn(27000, false));
    EXPECT_TRUE(root.IsOn(20000, true));
}
