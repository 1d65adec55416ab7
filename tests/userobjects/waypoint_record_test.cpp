// A waypoint written to the store: rounded position, the fields' meanings,
// the route's defaults on point 1.

#include <gtest/gtest.h>

#include "platform/geodesy/geodesy.h"
#include "store_fixture.h"
#include "userobjects/checked_route.h"
#include "userobjects/store_geo.h"
#include "userobjects/waypoint_record.h"

namespace userobjects {
namespace {

// The chart position that lies `fraction` of a store unit past `units`.
int32_t ChartAt(int32_t units, double fraction) { return deg2nrm((units + fraction) / kStoreUnitsPerDegree); }

TEST(WaypointRecord, PositionsRoundToTheNearestStoreUnitOnBothSidesOfTheHalf) {
    shell::R_typ route;
    const struct {
        double fraction;
        int32_t expected;
    } cases[] = {{0.3, 36000000}, {0.45, 36000000}, {0.55, 36000001}, {0.8, 36000001}};
    for (const auto& c : cases) {
        shell::WP_typ wp;
        wp.lat = ChartAt(36000000, c.fraction);
        wp.lon = -ChartAt(6000000, c.fraction);
        const PointRecord p = WaypointPointRecord(route, wp, 7, 2, 0);
        EXPECT_EQ(+p.lat, c.expected) << c.fraction;
        EXPECT_EQ(+p.lon, -(c.expected - 30000000)) << c.fraction;
        // Read back, the position gives the same record again.
        shell::WP_typ back;
        back.lat = FromStoreUnits(p.lat);
        back.lon = FromStoreUnits(p.lon);
        EXPECT_EQ(WaypointPointRecord(route, back, 7, 2, 0).lat, p.lat);
        EXPECT_EQ(WaypointPointRecord(route, back, 7, 2, 0).lon, p.lon);
    }
}

TEST(WaypointRecord, PointOneCarriesTheRouteDefaultsAndTheOthersTheirOwnTurn) {
    shell::R_typ route;
    route.defaultTurnRadius = 45;
    route.defaultLane = 20;
    route.defaultSpeed = 120;
    shell::WP_typ wp;
    wp.speed = 95;
    wp.lane = 30;
    wp.turnRadius = 60;
    wp.delay = 15;
    wp.warnMode = 1;
    wp.warnValue = 6;
    wp.legMode = 1;
    wp.legFlags = 4;
    const PointRecord first = WaypointPointRecord(route, wp, 9, 1, 1234);
    EXPECT_EQ(+first.objectId, 9);
    EXPECT_EQ(+first.number, 1);
    EXPECT_EQ(+first.time, 1234);
    EXPECT_EQ(+first.windSpeed, 95);
    EXPECT_EQ(+first.speed, 30);
    EXPECT_EQ(+first.waterTemp, 15);
    EXPECT_EQ(+first.depthScale, 4);
    EXPECT_EQ(+first.windDir, 1);
    EXPECT_EQ(+first.depth, 45);
    EXPECT_EQ(+first.marker, 20);
    EXPECT_EQ(+first.extra, 120);
    const PointRecord other = WaypointPointRecord(route, wp, 9, 3, 1234);
    EXPECT_EQ(other.depth, 60);
    EXPECT_EQ(other.marker, 1);
    EXPECT_EQ(other.extra, 6);
}

}  // namespace
}  // namespace userobjects

namespace userobjects::test {
namespace {

// A checked route leaves its leg flags and its stamp in the stored records,
// read backwards for a route loaded with Retour; the same check again writes
// nothing.
class CheckedRouteTest : public StoreTest {};

TEST_F(CheckedRouteTest, LegFlagsAndTheStampGoToTheStoredRecords) {
    const int32_t id = AddObject(kRoute, 36000000, 6000000, "Checked");
    for (int n = 1; n <= 3; ++n) AddPoint(id, n, 36000000 + n, 6000000);
    shell::R_typ route;
    route.routeId = id;
    route.count = 3;
    const uint8_t flags[] = {0x01, 0x14, 0};
    for (int i = 0; i < 3; ++i) {
        route.wp[i].forward = 1;
        route.wp[i].legFlags = flags[i];
        route.wp[i].lat = FromStoreUnits(36000000 + i + 1);
        route.wp[i].lon = FromStoreUnits(6000000);
    }
    EXPECT_EQ(WriteCheckedRoute(*store, route, RouteCheckStamp(10, false)), 2);
    Reopen();
    std::vector<std::pair<int, int>> stored;
    for (const PointRecord& p : store->Points(id)) stored.emplace_back(p.depthScale, p.course);
    EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{0x01, 110}, {0x14, 0}, {0, 0}}));
    EXPECT_EQ(WriteCheckedRoute(*store, route, 110), 0) << "nothing changed";

    // Loaded with Retour: waypoint i is stored point count - i.
    for (int i = 0; i < 3; ++i) {
        route.wp[i].forward = 0;
        route.wp[i].lat = FromStoreUnits(36000000 + 3 - i);
    }
    EXPECT_EQ(WriteCheckedRoute(*store, route, RouteCheckStamp(10, true)), 2);
    stored.clear();
    for (const PointRecord& p : store->Points(id)) stored.emplace_back(p.depthScale, p.course);
    EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{0, 10}, {0x14, 0}, {0x01, 0}}));

    // A route not kept in the store is left alone.
    const int32_t kept = route.routeId;
    route.routeId = 65535;
    EXPECT_EQ(WriteCheckedRoute(*store, route, 0), 0);

    // Changed in memory only (rerouted from the own ship: its first waypoint
    // moved, or waypoints dropped): its check is not the stored route's, and
    // the stored records keep what they hold.
    route.routeId = kept;
    shell::R_typ moved = route, shortened = route;
    moved.wp[0].lon = FromStoreUnits(6000500);
    shortened.count = 2;
    for (shell::R_typ* changed : {&moved, &shortened}) {
        for (int i = 0; i < 3; ++i) changed->wp[i].legFlags = 0x20;
        EXPECT_EQ(WriteCheckedRoute(*store, *changed, RouteCheckStamp(20, true)), 0);
    }
    stored.clear();
    for (const PointRecord& p : store->Points(kept)) stored.emplace_back(p.depthScale, p.course);
    EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{0, 10}, {0x14, 0}, {0x01, 0}}));
}

}  // namespace
}  // namespace userobjects::test
