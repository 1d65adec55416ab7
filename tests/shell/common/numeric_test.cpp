#include "shell/common/numeric.h"

#include <gtest/gtest.h>

using namespace shell::common;

TEST(Clamp, BringsValueIntoRangeUpperBoundFirst) {
    struct Case {
        int32_t value, low, high, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 5},
        {-3, 0, 10, 0},
        {12, 0, 10, 10},
        {0, 0, 10, 0},
        {10, 0, 10, 10},
        // low above high: above high gives high, everything else low
        {20, 10, 5, 5},
        {7, 10, 5, 5},
        {5, 10, 5, 10},
        {1, 10, 5, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clamp(c.value, c.low, c.high), c.expected) << c.value << " in " << c.low << ".." << c.high;
}

TEST(AngleDiff, ResultLiesInHalfOpenRange) {
    struct Case {
        double a, b, expected;
    };
    const Case cases[] = {
        {350, 10, -20}, {10, 350, 20}, {180, 0, -180}, {0, 180, -180},
        {0, 0, 0},      {720, 0, 0},   {-190, 0, 170}, {359.5, 0.5, -1},
    };
    for (const Case& c : cases) { EXPECT_DOUBLE_EQ(AngleDiff(c.a, c.b), c.expected) << c.a << " - " << c.b; }
}
