// The check areas of a route and the one-at-a-time running of the checks.

#include <gtest/gtest.h>

#include "route_fixture.h"
#include "routemonitor/route_check_areas.h"
#include "routemonitor/route_check_runs.h"

namespace routemonitor {
namespace {

using testing::At;
using testing::MakeZigZag;
using testing::Offset;

// A two-leg route: the first leg of the given length east, then 10 NM north.
void MakeTwoLegs(shell::R_typ& route, double firstLeg) {
    ResetRoute(route);
    const shell::ChartPoint p0 = At(60.0, 5.0);
    const shell::ChartPoint p1 = Offset(p0, 90, firstLeg);
    const shell::ChartPoint p2 = Offset(p1, 0, 10);
    const shell::ChartPoint points[] = {p0, p1, p2};
    for (int i = 0; i < 3; ++i) {
        route.wp[i].lon = points[i].lon;
        route.wp[i].lat = points[i].lat;
    }
    route.count = 3;
    route.routeId = 9;
    route.mode = 1;
    route.defaultLane = 20;
    route.defaultTurnRadius = 50;
    route.defaultSpeed = 100;
    PrepareRouteGeometry(route);
    // The first leg's own straight length is the leg: no turn at its start.
    route.wp[0].turnEnd = p0;
    route.wp[1].turnStart = p1;
}

std::vector<double> PieceLengths(const std::vector<RouteCheckArea>& areas) {
    std::vector<double> lengths;
    for (const RouteCheckArea& a : areas) {
        if (a.turn) continue;
        // From the middle of the start edge to the middle of the end edge.
        const GeoPoint s0{a.points[0].lon, a.points[0].lat}, s1{a.points[1].lon, a.points[1].lat};
        const GeoPoint e0{a.points[2].lon, a.points[2].lat}, e1{a.points[3].lon, a.points[3].lat};
        const shell::ChartPoint start{(s0.lon / 2 + s1.lon / 2), (s0.lat / 2 + s1.lat / 2)};
        const shell::ChartPoint end{(e0.lon / 2 + e1.lon / 2), (e0.lat / 2 + e1.lat / 2)};
        lengths.push_back(Toward(start, end).distance);
    }
    return lengths;
}

TEST(RouteCheckAreasTest, LongLegsAreCutIntoPiecesOfAtMost20Miles) {
    struct Case {
        double leg;
        std::vector<double> pieces;
    } cases[] = {{45, {20, 20, 5}}, {15, {15}}, {40, {20, 20}}, {60, {20, 20, 20}}, {20, {20}}};
    auto route = std::make_unique<shell::R_typ>();
    for (const Case& c : cases) {
        MakeTwoLegs(*route, c.leg);
        std::vector<RouteCheckArea> areas;
        BuildRouteCheckAreas(*route, 0, areas);
        const std::vector<double> lengths = PieceLengths(areas);
        ASSERT_EQ(lengths.size(), c.pieces.size()) << c.leg;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            EXPECT_NEAR(lengths[i], c.pieces[i], 0.01) << c.leg << " piece " << i;
            EXPECT_EQ(areas[i].piece, static_cast<int>(i) + 1);
            EXPECT_EQ(areas[i].points.size(), 5u);
            EXPECT_EQ(areas[i].points.front(), areas[i].points.back());
        }
    }
}

TEST(RouteCheckAreasTest, TurnAreasFromTheSecondLegOnAndNothingForTheLast) {
    auto route = std::make_unique<shell::R_typ>();
    MakeZigZag(*route);
    std::vector<RouteCheckArea> areas;
    BuildRouteCheckAreas(*route, 0, areas);
    EXPECT_TRUE(std::none_of(areas.begin(), areas.end(), [](const RouteCheckArea& a) { return a.turn; }));
    areas.clear();
    BuildRouteCheckAreas(*route, 1, areas);
    ASSERT_FALSE(areas.empty());
    EXPECT_TRUE(areas.front().turn);
    EXPECT_EQ(areas.front().piece, 0);
    EXPECT_DOUBLE_EQ(areas.front().width, 0.2);
    // A 90 degree turn: an arc polygon of many points.
    EXPECT_GT(areas.front().points.size(), 5u);
    areas.clear();
    BuildRouteCheckAreas(*route, 3, areas);
    EXPECT_TRUE(areas.empty());
    route->count = 1;
    BuildRouteCheckAreas(*route, 0, areas);
    EXPECT_TRUE(areas.empty());
}

struct RunLog {
    std::vector<std::string> panel;
    std::vector<std::pair<int, bool>> results;
    std::vector<bool> started;
    int legs = 0;
    bool hidden = false;
};

RouteCheckHooks Hooks(RunLog& log) {
    RouteCheckHooks h;
    h.showPanel = [&log](const std::string& t) {
        log.panel.push_back(t);
        log.hidden = false;
    };
    h.hidePanel = [&log] { log.hidden = true; };
    h.showResults = [&log](int route, bool done) { log.results.emplace_back(route, done); };
    h.startViewCheck = [&log](bool primary) { log.started.push_back(primary); };
    h.addLeg = [&log](const RouteCheckArea&) { ++log.legs; };
    return h;
}

TEST(RouteCheckRunsTest, OneRouteAtATimeThePendingOneStartsWhenResultsAreTaken) {
    auto primary = std::make_unique<shell::R_typ>(), secondary = std::make_unique<shell::R_typ>();
    MakeZigZag(*primary);
    MakeZigZag(*secondary);
    RunLog log;
    RouteCheckRuns runs(Hooks(log));
    runs.Start(2, *secondary, true);
    runs.Start(1, *primary, true);
    EXPECT_EQ(runs.Counter(1), RouteCheckRuns::kPending);
    EXPECT_EQ(log.panel, std::vector<std::string>{"Checking route 2"});
    EXPECT_GT(log.legs, 3);
    runs.CheckEnded();
    runs.Tick1s(*primary, *secondary, true);
    EXPECT_EQ(log.results.front(), std::make_pair(2, true));
    EXPECT_EQ(log.panel.back(), "Checking route 1");
    EXPECT_EQ(runs.Counter(1), RouteCheckRuns::kCheckSeconds - 1);
    EXPECT_EQ(log.started, (std::vector<bool>{false, true}));
}

TEST(RouteCheckRunsTest, ACheckThatNeverEndsIsReportedFailedAfterItsTime) {
    auto primary = std::make_unique<shell::R_typ>(), secondary = std::make_unique<shell::R_typ>();
    MakeZigZag(*primary);
    MakeZigZag(*secondary);
    RunLog log;
    RouteCheckRuns runs(Hooks(log));
    runs.Start(1, *primary, true);
    runs.Start(2, *secondary, true);
    for (int i = 0; i < RouteCheckRuns::kCheckSeconds - 1; ++i) runs.Tick1s(*primary, *secondary, true);
    EXPECT_TRUE(log.results.empty());
    EXPECT_TRUE(runs.PanelShown());
    runs.Tick1s(*primary, *secondary, true);
    ASSERT_FALSE(log.results.empty());
    EXPECT_EQ(log.results.front(), std::make_pair(1, false));
    // The waiting check of route 2 runs now.
    EXPECT_EQ(log.panel.back(), "Checking route 2");
    EXPECT_EQ(runs.Counter(2), RouteCheckRuns::kCheckSeconds);
}

TEST(RouteCheckRunsTest, ARouteWithoutIdIsNotChecked) {
    auto primary = std::make_unique<shell::R_typ>();
    MakeZigZag(*primary);
    primary->routeId = 0;
    RunLog log;
    RouteCheckRuns runs(Hooks(log));
    runs.Start(1, *primary, true);
    EXPECT_EQ(runs.Counter(1), 0);
    EXPECT_TRUE(log.panel.empty());
}

}  // namespace
}  // namespace routemonitor
