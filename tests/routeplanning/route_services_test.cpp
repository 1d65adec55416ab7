// The rendezvous points, the search patterns, the waypoint editor's route
// times and the ETA list, on small routes near 59 N.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "routeplanning/eta_list.h"
#include "routeplanning/rendezvous.h"
#include "routeplanning/route_times.h"
#include "routeplanning/search_pattern.h"
#include "shell/route_types.h"
#include "shell/target_types.h"

namespace routeplanning::services_test {
namespace {

GeoPoint At(double latDeg, double lonDeg) { return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)}; }

GeoPoint Offset(const GeoPoint& from, double bearingDeg, double d) {
    GeoPoint g;
    RL_DirPosComputation(from, &g, deg2rad(bearingDeg), d);
    return g;
}

double Dist(const GeoPoint& a, const GeoPoint& b) {
    double d = 0;
    RL_InvPosComputation(a, b, &d, nullptr);
    return d;
}

// A route heading north from `start`: legs of the given lengths (NM), at 10 kn.
std::unique_ptr<shell::R_typ> NorthRoute(const GeoPoint& start, std::vector<double> legs, int speedTenths = 100) {
    auto r = std::make_unique<shell::R_typ>();
    r->routeId = 7;
    r->defaultSpeed = static_cast<int16_t>(speedTenths);
    GeoPoint at = start;
    r->wp[0].lon = at.lon;
    r->wp[0].lat = at.lat;
    for (size_t i = 0; i < legs.size(); ++i) {
        at = Offset(at, 0, legs[i]);
        r->wp[i + 1].lon = at.lon;
        r->wp[i + 1].lat = at.lat;
    }
    r->count = static_cast<int32_t>(legs.size() + 1);
    return r;
}

// A flat screen: 50 pixels a NM, north up, `origin` at (400, 400).
ToScreen FlatScreen(const GeoPoint& origin) {
    return [origin](const GeoPoint& g, ScreenPt* s) {
        const double x = nrm2deg(lonDelta(origin.lon, g.lon)) * 60 * std::cos(nrm2rad(origin.lat));
        const double y = nrm2deg(g.lat - origin.lat) * 60;
        *s = ScreenPt{400 + static_cast<int>(std::lround(x * 50)), 400 - static_cast<int>(std::lround(y * 50))};
        return true;
    };
}

TEST(RDVManager, CrossingsAheadWithOwnAndTargetTimesHeldAndLetGo) {
    const GeoPoint own = At(59.0, 10.6);
    auto route = NorthRoute(own, {5, 5});
    std::vector<shell::Arpa_typ> targets(4);
    for (auto& t : targets) t.slotInUse = -1;
    // Slot 1: 3 NM west of the point 4 NM up the route, heading east at 6 kn: crosses after 0.5 h.
    targets[1].slotInUse = 257000001;
    const GeoPoint west = Offset(Offset(own, 0, 4), 270, 3);
    targets[1].lon = west.lon;
    targets[1].lat = west.lat;
    targets[1].course = 90;
    targets[1].speed = 6;
    // Slot 2: heading away from the route (west): no crossing. Slot 3: stopped.
    targets[2] = targets[1];
    targets[2].slotInUse = 257000002;
    targets[2].course = 270;
    targets[3] = targets[1];
    targets[3].slotInUse = 257000003;
    targets[3].speed = 0;

    RDVManager m;
    m.enabled = m.shown = true;
    m.SetRoute(route.get(), 1);
    m.SetTargets(targets);
    m.Update(own, 8);
    ASSERT_EQ(m.Points().size(), 1u);
    const RendezvousPoint p = m.Points()[0];
    EXPECT_EQ(p.target, 257000001);
    EXPECT_NEAR(Dist(p.position, Offset(own, 0, 4)), 0, 0.02);
    EXPECT_NEAR(p.ownHours, 4.0 / 8, 0.01);
    EXPECT_NEAR(p.targetHours, 3.0 / 6, 0.01);
    EXPECT_NE(RDVManager::Label(p).find("Own 00:30"), std::string::npos) << RDVManager::Label(p);

    // Without a speed there is nothing to meet; the same crossing keeps its id.
    m.Update(own, 0);
    EXPECT_TRUE(m.Points().empty());
    m.Update(own, 12);
    ASSERT_EQ(m.Points().size(), 1u);
    EXPECT_EQ(m.Points()[0].id, p.id);
    EXPECT_NEAR(m.Points()[0].ownHours, 4.0 / 12, 0.01);

    m.Project(FlatScreen(own));
    const ScreenPt s = m.Points()[0].screen;
    // Only the selected target's points are hovered and held, within 20 pixels.
    EXPECT_FALSE(m.Click(s));
    m.selectedTarget = 257000001;
    EXPECT_TRUE(m.Hover(ScreenPt{s.x + 19, s.y - 19}));
    EXPECT_EQ(m.hovered, p.id);
    m.Hover(ScreenPt{s.x + 20, s.y});
    EXPECT_EQ(m.hovered, -1);
    EXPECT_TRUE(m.Click(ScreenPt{s.x + 5, s.y}));
    ASSERT_NE(m.Held(), nullptr);
    EXPECT_EQ(m.Held()->id, p.id);
    // Held: the next click anywhere lets go.
    EXPECT_TRUE(m.Click(ScreenPt{0, 0}));
    EXPECT_FALSE(m.held);
    EXPECT_TRUE(m.released);
    // A held crossing that goes away is let go.
    m.Click(s);
    targets[1].course = 270;
    m.Update(own, 12);
    EXPECT_FALSE(m.held);

    // A crossing beyond a half-hour stop at waypoint 2: the own ship is later by the wait.
    route->wp[1].delay = 30;
    const GeoPoint further = Offset(Offset(own, 0, 7), 270, 3);
    targets[1].lon = further.lon;
    targets[1].lat = further.lat;
    targets[1].course = 90;
    m.Update(own, 8);
    ASSERT_EQ(m.Points().size(), 1u);
    EXPECT_EQ(m.Points()[0].waypoint, 1);
    EXPECT_NEAR(m.Points()[0].ownHours, 7.0 / 8 + 0.5, 0.01);
}

TEST(SarPlanner, PatternsFromTheStart) {
    const GeoPoint o = At(59.0, 10.6);
    SarPlanner sar;
    sar.course = 0;
    sar.width = 1;
    sar.iterations = 4;
    // Expanding square: 1, 1, 2, 2 spacings turning to starboard.
    std::vector<GeoPoint> p = sar.BuildPattern(o);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_NEAR(Dist(p[1], Offset(o, 0, 1)), 0, 0.01);
    EXPECT_NEAR(Dist(p[2], Offset(Offset(o, 0, 1), 90, 1)), 0, 0.01);
    EXPECT_NEAR(Dist(p[3], p[2]), 2, 0.01);
    EXPECT_NEAR(Dist(p[4], Offset(p[3], 270, 2)), 0, 0.01);

    // Sector search: at most three sectors, each back through the start.
    sar.type = SarPatternType::kSectorSearch;
    sar.distance = 2;
    sar.iterations = 7;
    p = sar.BuildPattern(o);
    ASSERT_EQ(p.size(), 10u);
    for (int k = 1; k < 10; ++k) EXPECT_NEAR(Dist(p[k], p[k - 1]), 2, 0.02) << k;
    EXPECT_EQ(p[3], o);
    EXPECT_EQ(p[9], o);

    // Parallel tracks: three tracks of 2 NM, one spacing apart.
    sar.type = SarPatternType::kParallelTrack;
    sar.iterations = 3;
    p = sar.BuildPattern(o);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_NEAR(Dist(p[5], Offset(Offset(o, 90, 2), 0, 2)), 0, 0.02);

    // Out of range and not-a-number values are brought in.
    sar.width = -3;
    sar.distance = std::nan("");
    sar.course = -90;
    sar.iterations = 0;
    sar.Normalise();
    EXPECT_DOUBLE_EQ(sar.width, 0.1);
    EXPECT_DOUBLE_EQ(sar.distance, 2.0);
    EXPECT_DOUBLE_EQ(sar.course, 270);
    EXPECT_EQ(sar.iterations, 1);

    // A grid set takes the start, the spacing in tenths and the course.
    sar.width = 0.55;
    sar.TakeGrid(3, o, true);
    EXPECT_TRUE(sar.grids[2].shown);
    EXPECT_EQ(sar.grids[2].spacing, 6);
    EXPECT_DOUBLE_EQ(sar.grids[2].direction, 270);
    sar.TakeGrid(3, o, false);
    EXPECT_FALSE(sar.grids[2].shown);
    sar.TakeGrid(5, o, true);  // no such set
    EXPECT_EQ(sar.StartPosition(o, At(0, 0)), o);
    sar.start = SarStart::kChartCentre;
    EXPECT_EQ(sar.StartPosition(o, At(0, 0)), At(0, 0));
}

TEST(WaypointEditor, LegsEtasSpanAndPositionAtTime) {
    const GeoPoint start = At(59.0, 10.6);
    auto primary = NorthRoute(start, {10, 5});
    primary->wp[1].delay = 30;  // a half-hour stop at waypoint 2
    primary->wp[1].speed = 50;  // then 5 kn
    auto secondary = NorthRoute(start, {20});
    WaypointEditor e;
    bool timed = false;
    ASSERT_TRUE(RecomputeRouteLegs(*primary, &timed));
    EXPECT_TRUE(timed);
    EXPECT_NEAR(primary->wp[0].legDistance, 10, 0.01);
    EXPECT_NEAR(primary->wp[0].legCourse, 0, 0.01);
    EXPECT_EQ(primary->wp[1].etaSeconds, 3600);
    EXPECT_EQ(primary->wp[2].etaSeconds, 3600 + 1800 + 3600);

    const double now = 46000.0;  // an OLE date
    double first = 0, last = 0;
    ASSERT_TRUE(e.GetRouteTimeSpan(*primary, *secondary, now, &first, &last));
    EXPECT_DOUBLE_EQ(first, now);
    EXPECT_NEAR((last - now) * 24, 2.5, 1e-6);  // the primary's 2.5 h outlast the secondary's 2 h
    // The weather window's departures move the span.
    e.weatherDepartures = true;
    e.route1WeatherDeparture = now - 1;
    ASSERT_TRUE(e.GetRouteTimeSpan(*primary, *secondary, now, &first, &last));
    EXPECT_DOUBLE_EQ(first, now - 1);
    e.weatherDepartures = false;

    // Where the ship is: before, during the stop, on the second leg, after.
    bool redraw = false;
    EXPECT_EQ(e.RoutePositionAtTime(1, now - 0.1, *primary, *secondary, now, &redraw), 1);
    EXPECT_EQ(e.routeTimePositions[0].position, start);
    EXPECT_TRUE(redraw);
    EXPECT_EQ(e.RoutePositionAtTime(1, now + 1.25 / 24, *primary, *secondary, now, &redraw), 2);
    EXPECT_NEAR(Dist(e.routeTimePositions[0].position, Offset(start, 0, 10)), 0, 0.01);
    EXPECT_EQ(e.RoutePositionAtTime(1, now + 2.0 / 24, *primary, *secondary, now, &redraw), 2);
    EXPECT_NEAR(Dist(e.routeTimePositions[0].position, Offset(start, 0, 12.5)), 0, 0.01);
    EXPECT_FALSE(e.routeTimePositions[1].shown);
    EXPECT_EQ(e.RoutePositionAtTime(3, now + 1, *primary, *secondary, now, &redraw), 3);
    EXPECT_TRUE(e.routeTimePositions[1].shown);
    EXPECT_EQ(e.RoutePositionAtTime(4, now, *primary, *secondary, now, &redraw), -1);
    EXPECT_EQ(e.RoutePositionAtTime(0, now, *primary, *secondary, now, &redraw), -1);
    EXPECT_FALSE(e.routeTimePositions[0].shown || e.routeTimePositions[1].shown);

    // A leg without a speed leaves the route untimed: no span, no marker.
    primary->defaultSpeed = 0;
    secondary->defaultSpeed = 0;
    ASSERT_TRUE(RecomputeRouteLegs(*primary, &timed));
    EXPECT_FALSE(timed);
    EXPECT_EQ(primary->wp[2].etaSeconds, 0);
    EXPECT_FALSE(e.GetRouteTimeSpan(*primary, *secondary, now, &first, &last));
    EXPECT_EQ(e.RoutePositionAtTime(3, now, *primary, *secondary, now, &redraw), 0);
    shell::R_typ& empty = *secondary;
    empty.count = 0;
    EXPECT_FALSE(e.RefreshRouteTable(empty));

    // The required arrival: an index outside the route clears it.
    e.SetRequiredArrival(*primary, 2, 1700000000);
    EXPECT_EQ(e.requiredArrivalWaypoint, 2);
    e.SetRequiredArrival(*primary, 3, 1700000000);
    EXPECT_EQ(e.requiredArrivalWaypoint, -1);
    EXPECT_EQ(WaypointEditor::IndexMinimum(true), 1);
    EXPECT_EQ(WaypointEditor::IndexMinimum(false), 0);
}

TEST(EtaList, RowsSpeedsAndTimeModes) {
    const GeoPoint start = At(59.0, 10.6);
    auto route = NorthRoute(start, {10, 5});
    route->wp[1].speed = 50;
    route->wp[1].name = "Buoy\nnotes";
    EtaList list;
    EtaListInput in;
    in.route = route.get();
    in.toWaypoint = 1;
    in.own = Offset(start, 0, 5);  // half-way along the first leg
    in.ownValid = true;
    in.sog = 20;
    in.now = 1700000000;  // 2023-11-14 22:13:20 UTC
    in.timeZone = 15;     // +1.5 h
    in.etaTimeZone = 1;
    in.from = kEtaOwnShip;
    in.to = 2;
    list.Update(in);
    ASSERT_EQ(list.Rows().size(), 3u);
    EXPECT_EQ(list.CaptionText(), 32);
    EXPECT_TRUE(list.Rows()[0].marked);
    EXPECT_FALSE(list.Rows()[1].marked);
    EXPECT_TRUE(list.Rows()[2].marked);
    EXPECT_EQ(list.Rows()[1].cells[kEtaName], "Buoy");
    EXPECT_EQ(list.Rows()[1].cells[kEtaDistance], "5.00");
    EXPECT_EQ(list.Rows()[1].cells[kEtaTtg], "0:30");  // 5 NM at 10 kn
    EXPECT_EQ(list.Rows()[2].cells[kEtaTtg], "1:30");  // then 5 NM at 5 kn
    EXPECT_EQ(list.Rows()[2].cells[kEtaTime], "14/11 23:43");

    // Actual speed, then the time shifts.
    in.plannedSpeed = false;
    list.Update(in);
    EXPECT_EQ(list.CaptionText(), 31);
    EXPECT_EQ(list.Rows()[2].cells[kEtaTtg], "0:30");  // 10 NM at 20 kn
    list.NextTimeMode();
    list.Update(in);
    EXPECT_EQ(list.Rows()[0].cells[kEtaTime], "14/11 23:43");
    list.NextTimeMode();
    list.Update(in);
    EXPECT_EQ(list.Rows()[0].cells[kEtaTime], "14/11 22:43");
    list.NextTimeMode();
    EXPECT_EQ(list.timeMode, 0);

    // Stopped on actual speed: no times; no position: no rows.
    in.sog = 0;
    list.Update(in);
    EXPECT_EQ(list.Rows()[1].cells[kEtaTtg], "--:--");
    in.ownValid = false;
    list.Update(in);
    EXPECT_TRUE(list.Rows().empty());
}

}  // namespace
}  // namespace routeplanning::services_test
