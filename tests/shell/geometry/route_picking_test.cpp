#include "shell/geometry/route_geometry.h"

#include "route_fixture.h"

#include <gtest/gtest.h>

using namespace shell::geometry;

namespace {

using namespace routefixture;

// North for a degree, then east; radius 0.5 NM, lane 1 NM.
std::unique_ptr<shell::R_typ> TurningRoute() {
    auto r = MakeRoute({{0, 0}, {0, 1}, {1, 1}});
    r->defaultLane = 100;
    ComputeTurns(*r);
    return r;
}

TEST(FindLegNearPoint, LaneEdgeWithinTenPixels) {
    auto r = TurningRoute();
    const shell::ChartPoint legMiddle = Deg(0, 0.5);
    EXPECT_EQ(FindLegNearPoint(r.get(), Along(legMiddle, 90, 1.05), 50), 0);  // 2.5 px off the edge
    EXPECT_EQ(FindLegNearPoint(r.get(), Along(legMiddle, 90, 3), 50), -1);
    EXPECT_EQ(FindLegNearPoint(r.get(), Along(legMiddle, 90, 1.05), 10), -1);  // lane only 10 px
    EXPECT_EQ(FindLegNearPoint(r.get(), Along(Deg(0.5, 1), 0, 1.0), 50), 1);
    r->wp[0].legMode = 1;
    EXPECT_EQ(FindLegNearPoint(r.get(), Along(legMiddle, 90, 1.05), 50), -1);
    EXPECT_EQ(FindLegNearPoint(nullptr, legMiddle, 50), -1);
}

TEST(ProjectOntoLeg, DistanceToTheLeg) {
    auto r = TurningRoute();
    double d = 0;
    ASSERT_TRUE(ProjectOntoLeg(r.get(), Along(Deg(0, 0.5), 270, 2), 0, &d));
    EXPECT_NEAR(d, 2.0, 1e-3);
    EXPECT_FALSE(ProjectOntoLeg(r.get(), Deg(0, 0), 2, &d));
    EXPECT_FALSE(ProjectOntoLeg(r.get(), Deg(0, 0), -1, &d));
}

TEST(FindTurnNearPoint, ArcWithinTenPixels) {
    auto r = TurningRoute();
    const shell::WP_typ& wp = r->wp[1];
    const shell::ChartPoint onArc = Along(wp.turnCentre, 315, 0.5);
    EXPECT_EQ(FindTurnNearPoint(r.get(), onArc, 100), 1);
    EXPECT_EQ(FindTurnNearPoint(r.get(), Along(wp.turnCentre, 315, 0.8), 100), -1);  // 30 px off
    EXPECT_EQ(FindTurnNearPoint(r.get(), Along(wp.turnCentre, 135, 0.5), 100), -1);  // outside the sector
    EXPECT_EQ(FindTurnNearPoint(r.get(), onArc, 30), -1);  // within 10 px of the waypoint itself
    r->count = 2;
    EXPECT_EQ(FindTurnNearPoint(r.get(), onArc, 100), -1);
}

TEST(TurnRadiusFromPoint, RadiusThroughTheFootOnTheBisector) {
    auto r = TurningRoute();
    const shell::ChartPoint here = Position(r->wp[1]);
    double radius = -1;
    ASSERT_TRUE(TurnRadiusFromPoint(r.get(), Along(here, 135, 0.2), 1, &radius));
    EXPECT_NEAR(radius, 0.2 / (1.41421356 - 1), 2e-3);
    // The far side of the waypoint from the centre gives radius 0.
    ASSERT_TRUE(TurnRadiusFromPoint(r.get(), Along(here, 315, 0.2), 1, &radius));
    EXPECT_EQ(radius, 0.0);
    EXPECT_FALSE(TurnRadiusFromPoint(r.get(), here, 0, &radius));
    EXPECT_FALSE(TurnRadiusFromPoint(r.get(), here, 2, &radius));
}

}  // namespace
