#include <chrono>
#include <thread>

#include "chart/dangers/route_check.h"
#include "chart/dangers/route_corridor.h"
#include "danger_fixture.h"

using namespace chart::dangers;

namespace dangertest {
namespace {

// In from the west along the wreck's parallel, south past the harbour
// mouth, then back west along the obstruction's parallel.
std::vector<GeoPoint> DemoRoute() {
    return {Demo(-6000.0, 450.0), Demo(-1500.0, 450.0), Demo(-1500.0, -400.0), Demo(-3000.0, -400.0)};
}

class RouteCheckTest : public DemoChartTest {
protected:
    void AddRoute(RouteCheck& check, const std::vector<GeoPoint>& route) {
        check.ClearRouteCheckLegs();
        for (const TRouteCheckLeg& leg : BuildRouteCorridor(route, 0.05, 0.5))
            EXPECT_EQ(check.AddRouteCheckLeg(&leg), 0);
    }
    bool WaitForReports(size_t count) {
        for (int i = 0; i < 1000 && host_.ReportCount() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return host_.ReportCount() >= count;
    }
};

int32_t LegOf(const std::vector<TDangerObject>& list, int32_t cls) {
    for (const auto& r : list)
        if (r.objectClass == cls) return r.leg;
    return -99;
}

TEST(RouteCorridor, TurnSquaresAndLegPiecesInOrder) {
    const std::vector<GeoPoint> route = {GeoPoint{0, 0}, GeoPoint{0, deg2nrm(1.0 / 60)}};  // 1 NM north
    const auto pieces = BuildRouteCorridor(route, 0.1, 0.4);
    ASSERT_EQ(pieces.size(), 5u);  // turn, three leg pieces, last turn
    EXPECT_EQ(pieces[0].piece, 0);
    EXPECT_EQ(pieces[3].piece, 3);
    EXPECT_EQ(pieces[4].leg, 1);
    for (const auto& p : pieces) {
        EXPECT_EQ(p.pointCount, 5);
        EXPECT_EQ(p.points.front(), p.points.back());
        EXPECT_DOUBLE_EQ(p.width, 0.1);
    }
}

TEST_F(RouteCheckTest, FindsTheWreckAndTheObstructionOnTheirLegs) {
    RouteCheck check(host_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    AddRoute(check, DemoRoute());
    check.StartRouteCheck(true, false);
    check.RunPass();

    const DangerCheckReport report = host_.LastReport();
    EXPECT_EQ(report.code, kRouteCheckReport);
    EXPECT_EQ(report.status, DangerCheckStatus::Dangers);
    std::vector<TDangerObject> first, second;
    ASSERT_EQ(check.TakeRouteCheckResults(&first, &second), 0);
    EXPECT_EQ(report.secondCount, static_cast<int32_t>(second.size()));
    EXPECT_EQ(LegOf(second, 159), 0);
    EXPECT_EQ(LegOf(second, 86), 2);
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end(), RouteDangerLess));
    for (size_t i = 1; i < second.size(); ++i) EXPECT_FALSE(DangerObjectEqual(second[i - 1], second[i]));

    const RouteDangerSet set = check.CopyDangerSet(1);
    ASSERT_TRUE(set.count(0));
    EXPECT_TRUE(check.CopyDangerSet(2).empty());
    for (const auto& [leg, pieces] : set)
        for (const auto& [piece, collector] : pieces) {
            EXPECT_FALSE(collector->failed);
            EXPECT_DOUBLE_EQ(collector->corridorWidth, 0.05);
        }
    // Taken by exchange.
    ASSERT_EQ(check.TakeRouteCheckResults(&first, &second), 0);
    EXPECT_TRUE(first.empty() && second.empty());
    EXPECT_EQ(check.TakeRouteCheckResults(nullptr, &second), 1);
}

TEST_F(RouteCheckTest, RejectedPiecesAreFailuresAndTheRestIsStillChecked) {
    ComPtr<FaultyNavigation> navigation;
    RouteCheck check(host_);
    ASSERT_EQ(check.Init(FaultyMaker(&navigation)), chartkernel::S_OK);
    navigation->rejectArea = 1;  // the kernel answers the first piece with S_FALSE
    AddRoute(check, DemoRoute());
    TRouteCheckLeg degenerate;  // two points from the corridor cut: the kernel refuses it
    degenerate.leg = 3;
    degenerate.piece = 1;
    degenerate.points = {Demo(-3000.0, -400.0), Demo(-3100.0, -400.0)};
    degenerate.pointCount = 40;  // more than it holds: bounded to the points given
    check.AddRouteCheckLeg(&degenerate);
    check.StartRouteCheck(true, false);
    check.RunPass();

    const DangerCheckReport report = host_.LastReport();
    EXPECT_EQ(report.status, DangerCheckStatus::Failed);
    EXPECT_EQ(report.failures, 2);
    std::vector<TDangerObject> first, second;
    check.TakeRouteCheckResults(&first, &second);
    int failures = 0;
    for (const TDangerObject& r : second)
        if (r.objectClass == kCheckFailureClass) {
            ++failures;
            EXPECT_TRUE((r.leg == 0 && r.piece == 0 && r.turn == 1) || (r.leg == 3 && r.piece == 1));
        }
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(LegOf(second, 159), 0);  // later pieces were still checked
    const RouteDangerSet set = check.CopyDangerSet(1);
    ASSERT_TRUE(set.count(0) && set.at(0).count(0));
    EXPECT_TRUE(set.at(0).at(0)->failed);  // kept so the drawing hatches it
}

TEST_F(RouteCheckTest, FailedPassIsReportedAndTheNextCheckStillRuns) {
    RouteCheck check(host_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    host_.failProperty = kPropSafetyContour;
    AddRoute(check, DemoRoute());
    check.StartRouteCheck(true);  // the worker's first pass runs at once
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(host_.LastReport().status, DangerCheckStatus::NotRun);
    std::vector<TDangerObject> first, second;
    check.TakeRouteCheckResults(&first, &second);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].objectClass, kCheckFailureClass);

    host_.failProperty = -1;
    AddRoute(check, DemoRoute());
    check.StartRouteCheck(true);
    EXPECT_TRUE(check.Armed());
    check.AfterDrawingPass();  // the view's drawing pass ended
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(host_.LastReport().status, DangerCheckStatus::Dangers);
    check.TakeRouteCheckResults(&first, &second);
    EXPECT_EQ(LegOf(second, 159), 0);
    check.StopWorker();
}

TEST_F(RouteCheckTest, AWorkerStartedForTheCheckIsNotWokenAgainWithTheLegsTaken) {
    RouteCheck check(host_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    AddRoute(check, DemoRoute());
    EXPECT_EQ(check.StartRouteCheck(true), 1);  // started: its first pass is this check
    EXPECT_FALSE(check.Armed());
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(host_.LastReport().status, DangerCheckStatus::Dangers);
    check.AfterDrawingPass();  // nothing armed: no second pass empties the set
    EXPECT_FALSE(check.CopyDangerSet(1).empty());
    EXPECT_EQ(host_.ReportCount(), 1u);

    // With the worker running, a check waits for the view's next drawing pass.
    AddRoute(check, DemoRoute());
    EXPECT_EQ(check.StartRouteCheck(true), 0);
    EXPECT_TRUE(check.Armed());
    check.StopWorker();
}

TEST_F(RouteCheckTest, EmptyLegListClearsAndReportsClean) {
    RouteCheck check(host_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    AddRoute(check, DemoRoute());
    check.StartRouteCheck(false, false);
    check.RunPass();
    EXPECT_FALSE(check.CopyDangerSet(2).empty());
    EXPECT_TRUE(check.CopyDangerSet(1).empty());
    check.RunPass();  // nothing given
    EXPECT_EQ(host_.LastReport().status, DangerCheckStatus::Clean);
    EXPECT_EQ(host_.LastReport().secondCount, 0);
    EXPECT_TRUE(check.CopyDangerSet(2).empty());

    check.SetRouteDangerSet(0);
    EXPECT_EQ(check.ActiveDangerSet(), 1);
    check.SetRouteDangerSet(5);
    EXPECT_EQ(check.ActiveDangerSet(), 2);
}

}  // namespace
}  // namespace dangertest
