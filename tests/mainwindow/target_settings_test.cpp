// Own-ship and AIS target display settings.

#include "mainwindow/commands/target_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace mainwindow::targetsettings;

TEST(TargetSettings, TablesAndMarks) {
    EXPECT_EQ(PastTrackAt(12).length, 120);  // "12 h.(6m)"
    EXPECT_EQ(PastTrackAt(12).skip, 5);
    EXPECT_EQ(PastTrackAt(5).length, 30);  // "30 min."
    EXPECT_EQ(PastTrackAt(5).skip, 0);
    EXPECT_EQ(AisRangeAt(8), kNoLimit);
    EXPECT_EQ(ActiveRangeAt(0), 0);
    EXPECT_EQ(LostRangeAt(4), 5);
    EXPECT_FALSE(CpaMarksAt(0).show);
    EXPECT_TRUE(CpaMarksAt(1).show);
    EXPECT_FALSE(CpaMarksAt(1).allActive);
    EXPECT_TRUE(CpaMarksAt(2).allActive);
}

TEST(TargetSettings, Notices) {
    EXPECT_EQ(SleepingTargetsNotice(6).value_or(""), "Sleeping AIS targets hidden (DIST above 6 NM)");
    EXPECT_FALSE(SleepingTargetsNotice(kNoLimit));
    EXPECT_EQ(ClassBHiddenNotice(true, 3).value_or(""), "Sleeping AIS class B hidden (DIST above 3 NM)");
    EXPECT_FALSE(ClassBHiddenNotice(false, 3));
    EXPECT_FALSE(ClassBHiddenNotice(true, kNoLimit));
}

TEST(TargetSettings, ActiveRangeAndSleepingTargets) {
    std::vector<TargetSlot> table(2000);
    TargetSlot& near = table[600];
    near = {true, 4, 4095, 2.0, 2.0, false, false, 10};
    TargetSlot& manual = table[601];
    manual = {true, 4, 4095, 30.0, 30.0, true, true, 10};
    TargetSlot& sleeper = table[602];  // class A 8 NM away
    sleeper = {true, 0, 100, 8.0, 8.0, false, false, 10};
    ApplyActiveRange(table, 0);
    EXPECT_FALSE(near.active);
    EXPECT_TRUE(manual.active);
    ApplyActiveRange(table, kNoLimit);
    EXPECT_TRUE(near.active);
    EXPECT_TRUE(sleeper.active);
    // AIS range 6, active range 10: inside the active range, kept.
    EXPECT_EQ(HideSleepingBeyondRanges(table, 6, 10), 1);  // only the manual one at 30 NM
    EXPECT_EQ(sleeper.reportAge, 10);
    // Active range 3: aged out.
    HideSleepingBeyondRanges(table, 6, 3);
    EXPECT_EQ(sleeper.reportAge, kSleepingAge);
    EXPECT_EQ(near.reportAge, 10);
    // "No limit" hides nothing by range.
    TargetSlot far{true, 4, 4095, 500.0, 500.0, false, false, 1};
    table[700] = far;
    HideSleepingBeyondRanges(table, kNoLimit, 3);
    EXPECT_EQ(table[700].reportAge, 1);
}

}  // namespace
