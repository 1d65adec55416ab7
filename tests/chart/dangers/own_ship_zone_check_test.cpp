#include <chrono>
#include <thread>

#include "chart/dangers/own_ship_zone_check.h"
#include "danger_fixture.h"

using namespace chart::dangers;

namespace dangertest {
namespace {

// The demo ship's start: in the fairway west of the island.
const GeoPoint kStart = Demo(-2200.0, 0.0);

OwnShipBlock Ship(GeoPoint at, double course, double speed) {
    OwnShipBlock ship;
    ship.set = true;
    ship.position = at;
    ship.course = course;
    ship.speed = speed;
    return ship;
}

class OwnShipZoneCheckTest : public DemoChartTest {
protected:
    OwnShipDangerData shared_;
};

TEST(OwnShipZone, ZoneIsTheBeamRunForwardForTheLookAhead) {
    ZoneCheckParams params;
    params.halfWidthNm = 0.1;
    params.lookAheadSeconds = 300;
    const TGeoPolygone zone = OwnShipZone(Ship(GeoPoint{0, 0}, 0.0, 10.0), params);
    ASSERT_EQ(zone.points.size(), 5u);
    EXPECT_EQ(zone.points.front(), zone.points.back());
    double length = 0, width = 0;
    InvPosComputation(zone.points[1], zone.points[2], &length, nullptr);
    InvPosComputation(zone.points[0], zone.points[1], &width, nullptr);
    EXPECT_NEAR(length, 10.0 * 300 / 3600, 1e-4);
    EXPECT_NEAR(width, 0.2, 1e-4);

    // Below the minimum speed and under a metre: one metre ahead.
    params.lookAheadSeconds = 1;
    const TGeoPolygone tiny = OwnShipZone(Ship(GeoPoint{0, 0}, 0.0, 0.0), params);
    InvPosComputation(tiny.points[1], tiny.points[2], &length, nullptr);
    EXPECT_NEAR(length, 1.0 / 1852.0, 1e-4);
}

TEST_F(OwnShipZoneCheckTest, FindsTheWreckAheadAndHandsItOverOnce) {
    OwnShipZoneCheck check(host_, &shared_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    check.SetOwnShip(Ship(kStart, 0.0, 10.0));  // northwards towards the wreck, 450 m off
    EXPECT_TRUE(check.RunCycle());

    const DangerCheckReport report = host_.LastReport();
    EXPECT_EQ(report.code, kOwnShipCheckReport);
    EXPECT_EQ(report.status, DangerCheckStatus::Dangers);
    EXPECT_EQ(report.failures, 0);

    std::vector<TDangerObject> first, second;
    check.TakeZoneDangerLists(&first, &second);
    // The wreck is charted in both cells: reported once, from the harbour cell the chart shows there.
    ASSERT_EQ(CountClass(second, 159), 1);
    EXPECT_EQ(CountClass(second, 86), 0);  // the obstruction lies south of the fairway
    for (const TDangerObject& r : second)
        if (r.objectClass == 159) {
            EXPECT_EQ(r.valueText, "3.5");
            EXPECT_EQ(r.flags[0], 0);
            EXPECT_EQ(r.flags[1], 1);
            EXPECT_EQ(r.flags[7], 1);
            EXPECT_EQ(r.name, "(S57-DEMO)");
            EXPECT_EQ(r.leg, -1);
        }
    {
        ordan::util::AutoLockCritSection lock(shared_.lock);
        EXPECT_EQ(shared_.collector->polygon.points.size(), 5u);
        EXPECT_GE(shared_.collector->second.size(), 1u);
        EXPECT_FALSE(shared_.collector->failed);
        EXPECT_DOUBLE_EQ(shared_.collector->safetyValue, 10.0);
    }
    // Taken by exchange: a second hand-over is empty; an unmoved ship is not checked again.
    check.TakeZoneDangerLists(&first, &second);
    EXPECT_TRUE(first.empty() && second.empty());
    const size_t reports = host_.ReportCount();
    EXPECT_FALSE(check.RunCycle());
    EXPECT_EQ(host_.ReportCount(), reports);
}

TEST_F(OwnShipZoneCheckTest, ShallowAreasAndLandAheadGoToTheFirstList) {
    OwnShipZoneCheck check(host_, &shared_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    ZoneCheckParams params;
    params.lookAheadSeconds = 900;  // 2.5 NM at 10 kn: across the island
    check.SetParams(params);
    check.SetOwnShip(Ship(kStart, 90.0, 10.0));
    ASSERT_TRUE(check.RunCycle());
    std::vector<TDangerObject> first, second;
    check.TakeZoneDangerLists(&first, &second);
    EXPECT_GE(CountClass(first, 71), 1);  // LNDARE
    EXPECT_GE(CountClass(first, 42), 1);  // DEPARE shallower than the contour
    bool depthRange = false;
    for (const TDangerObject& r : first) {
        EXPECT_EQ(r.flags[0], 1);
        depthRange |= r.objectClass == 42 && r.valueText.find(" to ") != std::string::npos;
    }
    EXPECT_TRUE(depthRange);
}

TEST_F(OwnShipZoneCheckTest, HoldTimeKeepsDangersWithoutRepeatingThem) {
    OwnShipZoneCheck check(host_, &shared_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    ZoneCheckParams params;
    params.holdSeconds = 60;
    check.SetParams(params);
    check.SetOwnShip(Ship(kStart, 0.0, 10.0));
    ASSERT_TRUE(check.RunCycle());
    check.SetOwnShip(Ship(Demo(-2200.0, 20.0), 0.0, 10.0));
    ASSERT_TRUE(check.RunCycle());
    std::vector<TDangerObject> first, second;
    check.TakeZoneDangerLists(&first, &second);
    EXPECT_EQ(CountClass(second, 159), 1);  // once, not once per check
}

TEST_F(OwnShipZoneCheckTest, FailedQueryIsReportedAndShownNeverTakenAsClean) {
    ComPtr<FaultyNavigation> navigation;
    OwnShipZoneCheck check(host_, &shared_);
    ASSERT_EQ(check.Init(FaultyMaker(&navigation)), chartkernel::S_OK);
    navigation->failQueries = true;
    check.SetOwnShip(Ship(kStart, 0.0, 10.0));
    ASSERT_TRUE(check.RunCycle());

    EXPECT_EQ(host_.LastReport().status, DangerCheckStatus::Failed);
    EXPECT_EQ(host_.LastReport().failures, 1);
    std::vector<TDangerObject> first, second;
    check.TakeZoneDangerLists(&first, &second);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].objectClass, kCheckFailureClass);
    // Published at once although it holds no references, so the zone is hatched.
    ordan::util::AutoLockCritSection lock(shared_.lock);
    EXPECT_TRUE(shared_.collector->failed);
    EXPECT_EQ(shared_.collector->polygon.points.size(), 5u);
}

TEST_F(OwnShipZoneCheckTest, KernelObjectsThatCannotBeMadeAreReportedAtEveryCycle) {
    OwnShipZoneCheck check(host_, &shared_);
    EXPECT_LT(check.Init([](SafetyKernelObjects*) { return chartkernel::REGDB_E_CLASSNOTREG; }), 0);
    EXPECT_EQ(host_.LastReport().status, DangerCheckStatus::NotRun);
    check.SetOwnShip(Ship(kStart, 0.0, 10.0));
    const size_t before = host_.ReportCount();
    EXPECT_FALSE(check.RunCycle());
    EXPECT_EQ(host_.ReportCount(), before + 1);
    EXPECT_EQ(host_.LastReport().status, DangerCheckStatus::NotRun);
}

TEST_F(OwnShipZoneCheckTest, OwnShipGoneEmptiesTheResultsAndPublishesNothingFound) {
    OwnShipZoneCheck check(host_, &shared_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    check.SetOwnShip(Ship(kStart, 0.0, 10.0));
    ASSERT_TRUE(check.RunCycle());
    OwnShipBlock gone;
    check.SetOwnShip(gone);
    EXPECT_FALSE(check.RunCycle());
    EXPECT_EQ(host_.LastReport().status, DangerCheckStatus::Clean);
    EXPECT_EQ(host_.LastReport().secondCount, 0);
    std::vector<TDangerObject> first, second;
    check.TakeZoneDangerLists(&first, &second);
    EXPECT_TRUE(second.empty());
    ordan::util::AutoLockCritSection lock(shared_.lock);
    EXPECT_EQ(shared_.collector->ReferenceCount(), 0u);
}

TEST_F(OwnShipZoneCheckTest, WorkerChecksInTheBackgroundAndStopsOnRequest) {
    OwnShipZoneCheck check(host_, &shared_);
    ASSERT_EQ(check.Init(), chartkernel::S_OK);
    check.SetInterval(10);
    ASSERT_TRUE(check.StartWorker());
    check.SetOwnShip(Ship(kStart, 0.0, 10.0));  // moved since the start
    for (int i = 0; i < 500 && host_.ReportCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(host_.ReportCount(), 0u);
    std::vector<TDangerObject> first, second;
    check.TakeZoneDangerLists(&first, &second);  // under the view's result lock
    EXPECT_EQ(CountClass(second, 159), 1);
    check.StopWorker();
    EXPECT_FALSE(check.WorkerRunning());
}

}  // namespace
}  // namespace dangertest
