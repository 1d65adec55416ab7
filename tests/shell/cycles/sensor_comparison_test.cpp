// The heading and position comparison: five seconds above the limit raise
// the alert once; it clears only below 0.8 times the limit or when a
// sensor is lost.
#include <gtest/gtest.h>

#include <vector>

#include "shell/cycles/sensor_comparison.h"

namespace {

using cycles::DifferenceSupervision;
using Action = DifferenceSupervision::Action;

TEST(SensorComparison, RaisesAfterFiveSecondsAndClearsWellBelowTheLimit) {
    DifferenceSupervision s;
    std::vector<Action> actions;
    for (int i = 0; i < 6; ++i) actions.push_back(s.Step(true, false, 3.0, 2.5));
    EXPECT_EQ(actions, (std::vector<Action>{Action::None, Action::None, Action::None, Action::None, Action::Raise,
                                            Action::None}));
    // Just under the limit keeps the count; well under it clears.
    EXPECT_EQ(s.Step(true, false, 2.2, 2.5), Action::None);
    EXPECT_EQ(s.Counter(), 6);
    EXPECT_EQ(s.Step(true, false, 1.9, 2.5), Action::Clear);
    // A lost sensor clears as well.
    for (int i = 0; i < 3; ++i) s.Step(true, false, 3.0, 2.5);
    EXPECT_EQ(s.Step(false, true, 0.0, 2.5), Action::Clear);
    // Not both delivering: nothing is counted.
    EXPECT_EQ(s.Step(false, false, 9.0, 2.5), Action::Clear);
}

TEST(SensorComparison, HeadingDifferenceTheShortWayRound) {
    EXPECT_DOUBLE_EQ(cycles::HeadingDifference(359.0, 1.0), 2.0);
    EXPECT_DOUBLE_EQ(cycles::HeadingDifference(10.0, 350.0), 20.0);
    EXPECT_DOUBLE_EQ(cycles::HeadingDifference(90.0, 92.5), 2.5);
}

}  // namespace
