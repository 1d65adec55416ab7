// The danger checks on the generated cell that straddles 180 degrees: the
// wreck beyond the meridian is found by the own-ship zone check and by the
// route check, whichever side of 180 the ship or the route starts.

#include <filesystem>

#include "chart/dangers/own_ship_zone_check.h"
#include "chart/dangers/route_check.h"
#include "chart/dangers/route_corridor.h"
#include "danger_fixture.h"

using namespace chart::dangers;

namespace dangertest {
namespace {

using namespace s57demo::antimeridian;

class AntimeridianDangersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path root = PELVO_ANTIMERIDIAN_ENC_ROOT;
        if (!std::filesystem::exists(root / s57demo::kAntimeridianCellName))
            GTEST_SKIP() << "no antimeridian set in " << root;
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "(S57-DATELINE)", root, &db_), "");
        host_.databases.push_back({"(S57-DATELINE)", db_});
    }
    void TearDown() override { chartkernel::SetChartArea(""); }

    testsupport::TempDir dir_;
    ComPtr<chartkernel::IGeoDatabase> db_;
    TestHost host_;
};

TEST_F(AntimeridianDangersTest, OwnShipZoneFindsTheWreckFromEitherSide) {
    struct Case {
        const char* what;
        double x, course;
    } const cases[] = {
        {"ship west of 180 heading east", -300.0, 90.0},
        {"ship beyond 180 heading west", 2600.0, 270.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnShipDangerData shared;
        OwnShipZoneCheck check(host_, &shared);
        ASSERT_EQ(check.Init(), chartkernel::S_OK);
        ZoneCheckParams params;
        params.lookAheadSeconds = 720;  // 2 NM at 10 kn
        check.SetParams(params);
        OwnShipBlock ship;
        ship.set = true;
        ship.position = Dateline(c.x, kWreckY);
        ship.course = c.course;
        ship.speed = 10.0;
        check.SetOwnShip(ship);
        ASSERT_TRUE(check.RunCycle());
        EXPECT_EQ(host_.LastReport().failures, 0);
        std::vector<TDangerObject> first, second;
        check.TakeZoneDangerLists(&first, &second);
        EXPECT_EQ(CountClass(second, 159), 1);
        // Turned away from it, the zone holds no wreck.
        ship.course = c.course + 180.0;
        ship.position.lat += 1;  // moved, so checked again
        check.SetOwnShip(ship);
        ASSERT_TRUE(check.RunCycle());
        check.TakeZoneDangerLists(&first, &second);
        EXPECT_EQ(CountClass(second, 159), 0);
    }
}

TEST_F(AntimeridianDangersTest, RouteCheckFindsTheWreckOnALegAcrossTheMeridian) {
    const GeoPoint west = Dateline(-300.0, kWreckY), east = Dateline(3000.0, kWreckY);
    struct Case {
        const char* what;
        std::vector<GeoPoint> route;
    } const cases[] = {
        {"eastwards", {west, east}},
        {"westwards", {east, west}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteCheck check(host_);
        ASSERT_EQ(check.Init(), chartkernel::S_OK);
        for (const TRouteCheckLeg& leg : BuildRouteCorridor(c.route, 0.05, 0.5))
            ASSERT_EQ(check.AddRouteCheckLeg(&leg), 0);
        check.StartRouteCheck(true, false);
        check.RunPass();
        std::vector<TDangerObject> first, second;
        ASSERT_EQ(check.TakeRouteCheckResults(&first, &second), 0);
        ASSERT_EQ(CountClass(second, 159), 1);
        for (const TDangerObject& r : second) {
            if (r.objectClass == 159) {
                EXPECT_EQ(r.leg, 0);
            }
        }
    }
}

}  // namespace
}  // namespace dangertest
