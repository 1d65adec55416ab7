// The ten-second cycle: the hourly refresh after 360 runs, held while a
// chart update runs; a new track only when the day changes and the
// position is known.
#include <gtest/gtest.h>

#include "shell/cycles/ten_second_cycle.h"

namespace {

TEST(TenSecondCycle, HourlyRefreshWaitsForTheChartUpdate) {
    int refreshes = 0;
    cycles::TenSecondSteps steps;
    steps.hourlyRefresh = [&refreshes] { ++refreshes; };
    cycles::TenSecondCycle cycle(std::move(steps));
    for (int i = 0; i < 360; ++i) cycle.Tick(false);
    EXPECT_EQ(refreshes, 0);
    cycle.Tick(true);
    cycle.Tick(true);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(cycle.hourCounter, 362);
    cycle.Tick(false);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(cycle.hourCounter, 0);
    EXPECT_TRUE(cycle.tenSecondFlag);
}

TEST(TenSecondCycle, NewTrackWhenTheDayChangesWithAKnownPosition) {
    int day = 100, tracks = 0;
    bool known = false;
    cycles::TenSecondSteps steps;
    steps.dayOfYear = [&day] { return day; };
    steps.positionKnown = [&known] { return known; };
    steps.newTrackDay = [&tracks] { ++tracks; };
    cycles::TenSecondCycle cycle(std::move(steps));
    cycle.trackDay = 100;
    cycle.Tick(false);
    day = 101;
    cycle.Tick(false);  // no position yet
    EXPECT_EQ(tracks, 0);
    known = true;
    cycle.Tick(false);
    cycle.Tick(false);
    EXPECT_EQ(tracks, 1);
    EXPECT_EQ(cycle.trackDay, 101);
}

}  // namespace
