// The chart orientation's values: what an item sets, the function key's
// step, the head-up rotation and when a turned chart is drawn again.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mainwindow/commands/chart_orientation.h"

namespace {

using namespace mainwindow::orientation;

TEST(ChartOrientation, ItemsSetRotationAndRadarFlags) {
    struct Case {
        int item;
        char radar;
        double rotation;
        bool radarOrientation;
    } cases[] = {
        {kNorthUp, 'H', 0, false}, {kCourseUp, ' ', 35, false}, {kHeadUp, ' ', 35, false},
        {kRadar1, 'N', 0, true},   {kRadar2, 'C', 90, true},    {kRadar1, ' ', 35, true},
        {-1, ' ', 0, false},       {7, 'C', 0, false},  // out of the list: north up
    };
    for (const Case& c : cases) {
        const Change change = ChangeTo(c.item, 35, c.radar, 90);
        EXPECT_DOUBLE_EQ(change.rotation, c.rotation) << c.item << c.radar;
        EXPECT_EQ(change.radarOrientation, c.radarOrientation) << c.item;
        EXPECT_EQ(change.reapplyZoom, c.radarOrientation) << c.item;
        EXPECT_EQ(change.item, c.item >= 0 && c.item < kItemCount ? c.item : kNorthUp);
    }
    // A reference angle past a turn or below north is brought into 0..360;
    // one that is not a number leaves the chart north up.
    EXPECT_DOUBLE_EQ(ChangeTo(kHeadUp, 370, ' ', 0).rotation, 10);
    EXPECT_DOUBLE_EQ(ChangeTo(kHeadUp, -10, ' ', 0).rotation, 350);
    EXPECT_DOUBLE_EQ(ChangeTo(kHeadUp, std::numeric_limits<double>::quiet_NaN(), ' ', 0).rotation, 0);
}

TEST(ChartOrientation, FunctionKeyStepsThroughTheFirstFour) {
    EXPECT_EQ(NextItem(kNorthUp), kCourseUp);
    EXPECT_EQ(NextItem(kCourseUp), kHeadUp);
    EXPECT_EQ(NextItem(kHeadUp), kRadar1);
    EXPECT_EQ(NextItem(kRadar1), kNorthUp);
    EXPECT_EQ(NextItem(kRadar2), kNorthUp);
    EXPECT_EQ(NextItem(42), kCourseUp);  // taken as north up first
}

TEST(ChartOrientation, HeadUpFollowsTheHeading) {
    EXPECT_TRUE(HeadUp(kHeadUp, ' '));
    EXPECT_TRUE(HeadUp(kRadar2, 'H'));
    EXPECT_FALSE(HeadUp(kRadar2, 'C'));
    EXPECT_FALSE(HeadUp(kCourseUp, 'H'));
    EXPECT_DOUBLE_EQ(FollowedRotation(kHeadUp, ' ', 123.5).value(), 123.5);
    EXPECT_DOUBLE_EQ(FollowedRotation(kHeadUp, ' ', -90).value(), 270);
    // Course up and north up keep the rotation their choice gave.
    EXPECT_FALSE(FollowedRotation(kCourseUp, ' ', 123.5));
    EXPECT_FALSE(FollowedRotation(kNorthUp, ' ', 123.5));
    EXPECT_FALSE(FollowedRotation(kHeadUp, ' ', std::numeric_limits<double>::infinity()));
}

TEST(ChartOrientation, TurnsOnlyOnceAStepOffAcrossNorth) {
    struct Case {
        double shown, wanted;
        bool turn;
    } cases[] = {{10, 10.4, false}, {10, 11, true}, {359.6, 0.2, false}, {359.5, 0.6, true},
                 {0, 359.2, false}, {0, 180, true}, {90, 89.01, false},  {-1, 359.5, false}};
    for (const Case& c : cases) EXPECT_EQ(WorthTurning(c.shown, c.wanted), c.turn) << c.shown << " -> " << c.wanted;
    EXPECT_DOUBLE_EQ(AngleBetween(350, 10), 20);
    EXPECT_DOUBLE_EQ(AngleBetween(10, 350), 20);
}

}  // namespace
