// The depth history of the five-second cycle and the 200 ms distance log.
#include <gtest/gtest.h>

#include <limits>

#include "shell/cycles/depth_history.h"
#include "shell/cycles/fast_cycle.h"

namespace {

TEST(DepthHistory, AveragesEachPeriodIntoTheNewestOf73) {
    cycles::DepthHistory h;
    EXPECT_FALSE(h.Period());  // no samples: nothing moves
    h.Sample(10);
    h.Sample(12);
    EXPECT_TRUE(h.Period());
    EXPECT_DOUBLE_EQ(h.Values().back(), 11.0);
    EXPECT_EQ(h.PendingSamples(), 0);
    h.Sample(20);
    h.Period();
    const auto graph = h.Graph();
    ASSERT_EQ(graph.size(), 73u);
    EXPECT_DOUBLE_EQ(graph[0].depth, 20.0);
    EXPECT_DOUBLE_EQ(graph[1].depth, 11.0);
    EXPECT_DOUBLE_EQ(graph[1].minutes, 1.0 / 12);
    EXPECT_DOUBLE_EQ(graph[72].depth, 0.0);  // not yet filled
    for (int i = 0; i < 73; ++i) {
        h.Sample(i);
        h.Period();
    }
    EXPECT_DOUBLE_EQ(h.Values().front(), 0.0);
    EXPECT_DOUBLE_EQ(h.Values().back(), 72.0);
}

TEST(FastCycle, DistanceLogGrowsAboveHalfAKnot) {
    EXPECT_DOUBLE_EQ(cycles::DistanceLogStep(1.0, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(cycles::DistanceLogStep(1.0, -3.0), 1.0);
    double log = 0;
    for (int i = 0; i < 5 * 3600; ++i) log = cycles::DistanceLogStep(log, 12.0);
    EXPECT_NEAR(log, 12.0, 1e-9);
    EXPECT_DOUBLE_EQ(cycles::DistanceLogStep(2.0, std::numeric_limits<double>::quiet_NaN()), 2.0);
}

}  // namespace
