// Following the own ship and keeping dialogs inside the chart area.

#include <gtest/gtest.h>

#include "routemonitor/follow_own_ship.h"

namespace routemonitor {
namespace {

FollowInput Map() {
    FollowInput in;
    in.autoDown = true;
    in.width = 1000;
    in.height = 800;
    in.centreX = 500;
    in.centreY = 400;
    in.shipX = 500;
    in.shipY = 400;
    in.zoomLevel = 10;
    return in;
}

TEST(FollowOwnShipTest, StoppedShipZoneFollowsTheSensitivity) {
    FollowState state;
    FollowInput in = Map();
    in.sog = 0;
    struct Case {
        int sens;
        int dx;  // ship offset
        bool recentre;
    } cases[] = {{10, 19, false}, {10, 21, true}, {1, 199, false}, {1, 201, true}};
    for (const Case& c : cases) {
        in.boatSens = c.sens;
        in.shipX = 500 + c.dx;
        const FollowDecision d = AutoFollowOwnShip(false, in, state);
        EXPECT_EQ(d.recentre, c.recentre) << c.sens << " " << c.dx;
        if (d.recentre) {
            EXPECT_EQ(d.x, in.shipX);
        }
    }
}

TEST(FollowOwnShipTest, AtOneKnotTheMovingStateFollowsForce) {
    FollowState state;
    FollowInput in = Map();
    in.sog = 1.0f;
    in.cog = 0;
    in.boatOff = 5;
    // Forced (head up): the ship is placed behind the centre.
    FollowDecision d = AutoFollowOwnShip(true, in, state);
    ASSERT_TRUE(d.recentre);
    EXPECT_EQ(d.x, 500);
    EXPECT_EQ(d.y, 400 - static_cast<int>(6 * 800 * 0.04));
    // Not forced: the stopped-ship zone, the ship at the centre stays.
    EXPECT_FALSE(AutoFollowOwnShip(false, in, state).recentre);
    // High zoom levels always count as stopped; level 20 never moves.
    in.sog = 10;
    in.zoomLevel = 14;
    EXPECT_FALSE(AutoFollowOwnShip(false, in, state).recentre);
    in.zoomLevel = 20;
    EXPECT_FALSE(AutoFollowOwnShip(true, in, state).recentre);
}

TEST(FollowOwnShipTest, AMovingShipIsRecentredOncePastTheLookAheadLine) {
    FollowState state;
    FollowInput in = Map();
    in.sog = 10;
    in.cog = 0;
    in.boatSens = 5;
    in.boatOff = 5;
    const int margin = static_cast<int>(5 * 800 * 5 * 0.004);  // 80 px
    in.shipY = 400 + margin + 10;  // behind the look-ahead line: fine
    EXPECT_FALSE(AutoFollowOwnShip(false, in, state).recentre);
    EXPECT_EQ(state.lookAheadMargin, margin);
    in.shipY = 400 + margin - 10;
    const FollowDecision d = AutoFollowOwnShip(false, in, state);
    ASSERT_TRUE(d.recentre);
    EXPECT_EQ(d.x, 500);
    EXPECT_EQ(d.y, in.shipY - static_cast<int>(6 * 800 * 0.04));
}

TEST(FollowOwnShipTest, DialogsStayInsideTheChartArea) {
    const FormRect map{100, 50, 900, 700};
    FormRect f = ClampFormToMapPanel({20, 10, 300, 200}, map, true, 800);
    EXPECT_EQ(f.left, 100);
    EXPECT_EQ(f.top, 50);
    f = ClampFormToMapPanel({600, 100, 300, 200}, map, true, 800);
    EXPECT_EQ(f.left, 500);
    f = ClampFormToMapPanel({100, 100, 900, 200}, map, true, 800);
    EXPECT_EQ(f.width, 800);
    EXPECT_FLOAT_EQ(NextViewRotation(12, false, true, 'N', 45, 30), 0.0f);
    EXPECT_FLOAT_EQ(NextViewRotation(12, false, true, 'C', 45, 30), 30.0f);
    EXPECT_FLOAT_EQ(NextViewRotation(12, true, false, 'H', 45, 30), 45.0f);
}

}  // namespace
}  // namespace routemonitor
