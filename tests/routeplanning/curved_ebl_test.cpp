#include "routeplanning/curved_ebl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/route_types.h"
#include "shell/settingsfile/settings_file_values.h"

namespace routeplanning {
namespace {

constexpr double kEps = 0.02;  // NM or degrees

GeoPoint At(double latDeg, double lonDeg) { return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)}; }

// A point d NM from `from` on bearing b degrees.
GeoPoint Offset(const GeoPoint& from, double bearingDeg, double d) {
    GeoPoint g;
    DirPosComputation(from, &g, deg2rad(bearingDeg), d);
    return g;
}

double Dist(const GeoPoint& a, const GeoPoint& b) {
    double d = 0;
    InvPosComputation(a, b, &d, nullptr);
    return d;
}

double Bearing(const GeoPoint& a, const GeoPoint& b) {
    double d = 0, r = 0;
    InvPosComputation(a, b, &d, &r);
    return rad2deg(r);
}

// A flat screen: 100 pixels a NM, north up, the origin at (500, 500).
ToScreen FlatScreen(const GeoPoint& origin) {
    return [origin](const GeoPoint& g, ScreenPt* s) {
        double d = 0, b = 0;
        InvPosComputation(origin, g, &d, &b);
        s->x = 500 + static_cast<int>(std::lround(100 * d * std::sin(b)));
        s->y = 500 - static_cast<int>(std::lround(100 * d * std::cos(b)));
        return true;
    };
}

TEST(CurvedEbl, SettingsRoundTripAndRejectBadValues) {
    settingsfile::CeblFileValues in{true, 2, 5.0, 123.4, 0.5, 3.2};
    CEBLManager m;
    m.LoadSettings(in);
    EXPECT_TRUE(m.on);
    EXPECT_EQ(m.mode, 2);
    settingsfile::CeblFileValues out;
    m.SaveSettings(&out);
    EXPECT_EQ(out.show_cebl, true);
    EXPECT_EQ(out.cebl_mode, 2);
    EXPECT_DOUBLE_EQ(out.straight_tolerance, 5.0);
    EXPECT_DOUBLE_EQ(out.cebl_crs, 123.4);
    EXPECT_DOUBLE_EQ(out.cebl_turn, 0.5);
    EXPECT_DOUBLE_EQ(out.cebl_dist, 3.2);

    // An unknown mode keeps the one there; a course out of the circle comes
    // round, a distance or radius out of range is limited, NaN is nothing.
    CEBLManager bad;
    bad.LoadSettings({false, 7, NAN, -10.0, 99.0, NAN});
    EXPECT_EQ(bad.mode, 0);
    EXPECT_DOUBLE_EQ(bad.course, 350.0);
    EXPECT_DOUBLE_EQ(bad.turnRadius, CEBLManager::kMaxTurnRadius);
    EXPECT_DOUBLE_EQ(bad.distance, 0.0);
    EXPECT_DOUBLE_EQ(bad.straightTolerance, 0.0);
}

TEST(CurvedEbl, ModesAndSwitchOff) {
    CEBLManager m;
    std::vector<bool> panel;
    m.updatePanel = [&](bool hold) { panel.push_back(hold); };
    m.SetCourseTurnDistance(90, 0.5, 2, false);
    m.UpdateFromOwnShip(At(54, 10), 0, 1);
    EXPECT_FALSE(m.Defined());  // off: no curve
    m.SetMode(CEBLManager::kManual);
    EXPECT_TRUE(m.Defined());
    m.SetMode(9);
    EXPECT_EQ(m.mode, CEBLManager::kManual);
    EXPECT_EQ(panel, std::vector<bool>{true});
    m.on = true;
    m.SwitchOff();
    EXPECT_FALSE(m.available);
    EXPECT_FALSE(m.on);
    EXPECT_EQ(m.mode, 0);
    EXPECT_FALSE(m.Defined());
    EXPECT_EQ(panel, (std::vector<bool>{true, false}));
}

TEST(CurvedEbl, CurveRunsAheadTurnsAndEndsOnTheNewCourse) {
    const GeoPoint own = At(54, 10);
    struct Case {
        double cog, course, radius, lead, dist;
    } cases[] = {{0, 90, 0.5, 1, 2}, {0, 270, 0.5, 1, 2}, {350, 10, 1.0, 0, 1}, {45, 45, 0.5, 2, 3}, {0, 180, 0.3, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        CEBLManager m;
        m.SetMode(CEBLManager::kManual);
        m.SetCourseTurnDistance(c.course, c.radius, c.dist, false);
        m.UpdateFromOwnShip(own, c.cog, c.lead);
        ASSERT_TRUE(m.Defined());
        const auto& p = m.Points();
        EXPECT_EQ(p.front(), own);
        // The turn starts after the lead, on the course over ground.
        const GeoPoint turnStart = Offset(own, c.cog, c.lead);
        EXPECT_NEAR(Dist(turnStart, p[c.lead > 0 ? 1 : 0]), 0, kEps);
        // The line after the turn: `dist` long on the new course.
        const GeoPoint end = m.EndPoint();
        const GeoPoint beforeEnd = p[p.size() - 2];
        EXPECT_NEAR(Dist(beforeEnd, end), c.dist, kEps);
        if (c.dist > 0) { EXPECT_NEAR(AngleDifference(Bearing(beforeEnd, end), c.course), 0, 0.5); }
        // The arc keeps the radius from its centre: the exit lies 2R sin(d/2) from the start.
        const double delta = std::abs(AngleDifference(c.course, c.cog));
        if (delta > 0) { EXPECT_NEAR(Dist(turnStart, beforeEnd), 2 * c.radius * std::sin(deg2rad(delta / 2)), kEps); }
        // The bounds hold every point.
        for (const GeoPoint& g : p) {
            EXPECT_GE(g.lon, m.Bounds().west);
            EXPECT_LE(g.lon, m.Bounds().east);
            EXPECT_GE(g.lat, m.Bounds().south);
            EXPECT_LE(g.lat, m.Bounds().north);
        }
    }
}

TEST(CurvedEbl, StraightToleranceDrawsSmallChangesWithoutATurn) {
    CEBLManager m;
    m.SetMode(CEBLManager::kManual);
    m.straightTolerance = 5;
    m.SetCourseTurnDistance(4, 1.0, 2, false);
    m.UpdateFromOwnShip(At(54, 10), 0, 1);
    EXPECT_EQ(m.Points().size(), 3u);  // own, turn start, end
}

TEST(CurvedEbl, HandlesAreHitWithinTenPixelsAndTakenByClicks) {
    const GeoPoint own = At(54, 10);
    CEBLManager m;
    m.SetMode(CEBLManager::kManual);
    m.SetCourseTurnDistance(90, 0.5, 2, false);
    m.UpdateFromOwnShip(own, 0, 1);
    m.Project(FlatScreen(own));
    const ScreenPt end = m.EndScreen(), turn = m.TurnHandleScreen();
    EXPECT_TRUE(m.HitTestEnd({end.x + 9, end.y - 9}));
    EXPECT_FALSE(m.HitTestEnd({end.x + 10, end.y}));
    EXPECT_TRUE(m.HitTestTurnHandle({turn.x, turn.y + 5}));
    EXPECT_FALSE(m.HitTestOrigin({500, 500}));

    EXPECT_TRUE(m.Click(end));
    EXPECT_TRUE(m.dragEnd);
    EXPECT_TRUE(m.Click({0, 0}));  // anywhere: let go
    EXPECT_FALSE(m.dragEnd);
    EXPECT_TRUE(m.Click(turn));
    EXPECT_TRUE(m.dragTurn);
    m.Click(turn);
    EXPECT_FALSE(m.Click({0, 0}));  // nothing there

    // In autopilot mode the turn handle is not offered.
    m.SetMode(CEBLManager::kAutopilot);
    m.Project(FlatScreen(own));
    EXPECT_FALSE(m.HitTestTurnHandle(m.TurnHandleScreen()));
    EXPECT_FALSE(m.Click(m.TurnHandleScreen()));
}

TEST(CurvedEbl, DragsGiveDistanceAndCourseThatPutTheCurveThroughTheCursor) {
    const GeoPoint own = At(54, 10);
    CEBLManager m;
    m.SetMode(CEBLManager::kManual);
    m.SetCourseTurnDistance(90, 0.5, 2, false);
    m.UpdateFromOwnShip(own, 0, 1);
    // Abreast of 3.5 NM along the new course, a little off it.
    const GeoPoint exit = m.Points()[m.Points().size() - 2];
    EXPECT_NEAR(m.TurnFromPoint(Offset(Offset(exit, 90, 3.5), 0, 0.3)), 3.5, kEps);
    EXPECT_DOUBLE_EQ(m.TurnFromPoint(Offset(exit, 270, 1)), 0.0);  // behind: 0
    EXPECT_DOUBLE_EQ(m.TurnFromPoint(Offset(exit, 90, 40)), CEBLManager::kMaxDistance);

    // The course whose line after the turn passes through the cursor, on either side.
    for (const double wanted : {60.0, 135.0, 300.0, 220.0}) {
        SCOPED_TRACE(wanted);
        CEBLManager probe;
        probe.SetMode(CEBLManager::kManual);
        probe.SetCourseTurnDistance(wanted, 0.5, 3, false);
        probe.UpdateFromOwnShip(own, 0, 1);
        const double c = m.CourseFromPoint(probe.EndPoint());
        EXPECT_NEAR(AngleDifference(c, wanted), 0, 0.5);
    }
    // Inside the turn circle there is no course.
    const GeoPoint centre = Offset(Offset(own, 0, 1), 90, 0.5);
    EXPECT_LT(m.CourseFromPoint(centre), 0);
}

TEST(CurvedEbl, LeadFollowsTheTurnAtTheWaypointBehind) {
    // Waypoints 0 -> 1 north, then 1 -> 2 east: a 90 degree turn at waypoint 1.
    static shell::R_typ route;
    route.count = 3;
    const GeoPoint w0 = At(54, 10), w1 = Offset(w0, 0, 5), w2 = Offset(w1, 90, 5);
    for (int i = 0; const GeoPoint& g : {w0, w1, w2}) {
        route.wp[i].lon = g.lon;
        route.wp[i].lat = g.lat;
        ++i;
    }
    route.wp[0].legCourse = 0;
    route.wp[1].legCourse = 90;
    CurvedEblLeadInputs in;
    in.route = &route;
    in.steeredWaypoint = 2;
    in.inTurn = true;
    in.defaultTurnRadius = 50;
    in.own = Offset(w1, 180, 0.3);  // in the turn, 0.3 NM before the waypoint on the leg
    // The turn of radius 0.5 started 0.5 NM before the waypoint: 0.3 NM to go.
    EXPECT_NEAR(CurvedEblLead(in), 0.3, kEps);
    // Off the leg to port: the own ship is carried along the new course
    // onto the leg, which for a right angle leaves the run unchanged.
    in.own = Offset(Offset(w1, 180, 0.3), 270, 0.1);
    EXPECT_NEAR(CurvedEblLead(in), 0.3, kEps);
    in.own = Offset(w1, 180, 0.3);

    // Not in the turn: the default radius; turning fast: nothing.
    in.inTurn = false;
    EXPECT_DOUBLE_EQ(CurvedEblLead(in), 0.5);
    in.rateOfTurn = 6;
    EXPECT_DOUBLE_EQ(CurvedEblLead(in), 0.0);
    in.rateOfTurn = 0;
    // A small course change is not a turn: the run along the leg to abeam the waypoint.
    in.inTurn = true;
    route.wp[1].legCourse = 10;
    EXPECT_NEAR(CurvedEblLead(in), 0.3, kEps);
    in.turnStartPassed = true;
    EXPECT_DOUBLE_EQ(CurvedEblLead(in), 0.0);
    // A waypoint index out of the route is ignored.
    in.steeredWaypoint = 7;
    EXPECT_DOUBLE_EQ(CurvedEblLead(in), 0.5);
}

}  // namespace
}  // namespace routeplanning
