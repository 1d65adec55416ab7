#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "fake_viewport.h"
#include "route_builder.h"
#include "store_fixture.h"
#include "userobjects/object_painter.h"
#include "userobjects/overlay_painters.h"
#include "userobjects/store_geo.h"

namespace userobjects::test {
namespace {

int32_t Units(double deg) { return static_cast<int32_t>(std::lround(deg * 600000)); }

class DrawingTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        painter = std::make_unique<UserObjectPainter>(*store, painters);
        AimPainter(*painter, view, 50000);
        painter->env.active = &active;
        painter->env.primary = &active;
    }
    // A stored route of waypoints (lat, lon in degrees), with per-point fields.
    int32_t StoreRoute(const std::vector<std::pair<double, double>>& points, const std::string& name = "route",
                       uint16_t legType = 0) {
        ObjectRecord r;
        r.type = kRoute;
        r.id = store->NewObjectId(kRoute);
        r.lat1 = Units(points[0].first);
        r.lon1 = Units(points[0].second);
        r.time = static_cast<int32_t>(now);
        r.style = 2;
        r.valueA = 10;
        r.valueB = static_cast<uint16_t>(points.size());
        r.SetName(name);
        EXPECT_EQ(store->AddObject(&r), 0);
        isam::Batch batch(store->engine(), kPointFile);
        for (std::size_t i = 0; i < points.size(); ++i) {
            PointRecord p;
            p.objectId = r.id;
            p.number = static_cast<int16_t>(i + 1);
            p.lat = Units(points[i].first);
            p.lon = Units(points[i].second);
            p.speed = static_cast<uint16_t>(10 + i);       // lane
            p.windSpeed = static_cast<uint16_t>(100 + i);  // speed
            p.windDir = legType;
            store->SavePoint(p);
        }
        return r.id;
    }
    void Load(int32_t id, bool forward = true, bool append = false) {
        active.routeId = id;
        active.loadPending = 1;
        active.appendMode = append ? 1 : 0;
        painter->env.load.forward = forward;
        painter->DrawStoredObject(nullptr, 0, false, id);
    }
    FakeViewport view{60.0, 5.0, 2000.0};
    OverlayPainters painters;
    std::unique_ptr<UserObjectPainter> painter;
    R_typ active;
};

TEST_F(DrawingTest, AGreatCircleLegOf1000NmLoadsAsFourLegs) {
    // About 1000 NM due west along 60 N, and a short leg of about 100 NM.
    const int32_t id = StoreRoute({{60, 20}, {60, -13.4}, {60, -16.7}}, "ocean", 1);
    Load(id);
    EXPECT_EQ(active.loadPending, 0);
    ASSERT_EQ(active.count, 6);
    EXPECT_EQ(active.wp[0].legMode, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(active.wp[i].legMode, 2) << i;
    EXPECT_EQ(active.wp[4].legMode, 1);
    EXPECT_EQ(active.modified, 1);  // needs the route check again
    EXPECT_STREQ(active.name, "ocean");
    EXPECT_EQ(active.mode, 1);
}

TEST_F(DrawingTest, ARouteLoadedWithRetourIsReversedAndKeepsItsLegValues) {
    const int32_t id = StoreRoute({{60, 5}, {60.1, 5}, {60.2, 5}, {60.3, 5}}, "north");
    painter->env.load.interpolate = false;
    Load(id, false);
    ASSERT_EQ(active.count, 4);
    EXPECT_EQ(ToStoreUnits(active.wp[0].lat), Units(60.3));
    EXPECT_EQ(ToStoreUnits(active.wp[3].lat), Units(60.0));
    // The leg 3->4 (lane 12, speed 102) now runs from the first waypoint.
    EXPECT_EQ(active.wp[0].lane, 12);
    EXPECT_EQ(active.wp[0].speed, 102);
    EXPECT_EQ(active.wp[2].lane, 10);
    EXPECT_EQ(active.wp[3].lane, 0);
    EXPECT_STREQ(active.name, "north (Retour)");
}

TEST_F(DrawingTest, AFullRouteReversedLosesNoWaypoint) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 500; ++i) points.push_back({50 + i * 0.01, 5});
    const int32_t id = StoreRoute(points, "full");
    painter->env.load.interpolate = false;
    Load(id, false);
    ASSERT_EQ(active.count, 500);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(ToStoreUnits(active.wp[i].lat), Units(50 + (499 - i) * 0.01)) << i;
}

TEST_F(DrawingTest, CriticalPointsBeyondTheFiftiethOverwriteNothing) {
    const int32_t id = StoreRoute({{60, 5}, {60.5, 5}});
    for (int k = 0; k < 51; ++k) AddPoint(id, 501 + k, Units(60.1), Units(5));
    PointRecord first;
    ASSERT_EQ(store->ReadPoint(id, 550, &first), 0);
    Load(id);
    EXPECT_EQ(active.criticalPointCount, 50);
    EXPECT_EQ(active.wp[550].number, 550);  // the 50th, not the 51st
}

TEST_F(DrawingTest, ARouteCheckStampOtherThanTheCurrentMarksTheRouteForChecking) {
    const int32_t id = StoreRoute({{60, 5}, {60.5, 5}});
    PointRecord p;
    ASSERT_EQ(store->ReadPoint(id, 1, &p), 0);
    p.course = 7;
    store->SavePoint(p);
    painter->env.load.checkValue = 7;
    Load(id);
    EXPECT_EQ(active.modified, 0);
    painter->env.load.checkValue = 8;
    Load(id);
    EXPECT_EQ(active.modified, 1);
}

TEST_F(DrawingTest, AnAppendedRouteReplacesTheSectionBetweenTheWaypointsItTouches) {
    const int32_t first = StoreRoute({{60, 5}, {60.1, 5}, {60.2, 5}, {60.3, 5}, {60.4, 5}}, "main");
    painter->env.load.interpolate = false;
    Load(first);
    ASSERT_EQ(active.count, 5);
    // A detour from waypoint 2 (index 1) to waypoint 4 (index 3) by the east.
    const int32_t detour = StoreRoute({{60.1, 5}, {60.15, 5.2}, {60.25, 5.2}, {60.3, 5}}, "detour");
    Load(detour, true, true);
    ASSERT_EQ(active.count, 6);
    const double expected[] = {60, 60.1, 60.15, 60.25, 60.3, 60.4};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ToStoreUnits(active.wp[i].lat), Units(expected[i])) << i;
}

TEST_F(DrawingTest, NearestWaypointWithinAFifthOfAMile) {
    Load(StoreRoute({{60, 5}, {60 + 0.15 / 60, 5}, {60 + 0.3 / 60, 5}}));
    const ChartPoint between = StoreToChart(Units(60 + 0.075 / 60), Units(5));
    EXPECT_EQ(painter->NearestRouteWaypoint(between), 0);
    EXPECT_EQ(painter->NearestRouteWaypoint(StoreToChart(Units(60 + 0.55 / 60), Units(5))), -1);
    EXPECT_EQ(painter->NearestRouteWaypoint(StoreToChart(Units(60 + 0.45 / 60), Units(5))), 2);
}

TEST_F(DrawingTest, AClickWithinTenPixelsPicksAStoredSymbolAndALegOfARoute) {
    ObjectRecord buoy;
    buoy.type = kSymbol;
    buoy.id = store->NewObjectId(kSymbol);
    buoy.lat1 = buoy.lat2 = Units(60.01);
    buoy.lon1 = buoy.lon2 = Units(5.01);
    buoy.style = 1;
    buoy.valueB = 3;
    buoy.time = static_cast<int32_t>(now);
    ASSERT_EQ(store->AddObject(&buoy), 0);
    int x = 0, y = 0;
    view.ToScreen(GeoPoint{deg2nrm(5.01), deg2nrm(60.01)}, &x, &y);

    painter->pick.mouseX = x + 12;
    painter->pick.mouseY = y;
    painter->DrawObjectsOfType(nullptr, 405);
    EXPECT_FALSE(painter->pick.objectHit);
    painter->pick.mouseX = x + 9;
    painter->pick.mouseY = y - 9;
    painter->DrawObjectsOfType(nullptr, 405);
    EXPECT_TRUE(painter->pick.objectHit);
    EXPECT_EQ(+painter->pick.clipboard.id, +buoy.id);  // packed fields, read as values

    const int32_t route = StoreRoute({{59.9, 4.9}, {59.9, 5.1}});
    int ax = 0, ay = 0, bx = 0, by = 0;
    view.ToScreen(GeoPoint{deg2nrm(4.9), deg2nrm(59.9)}, &ax, &ay);
    view.ToScreen(GeoPoint{deg2nrm(5.1), deg2nrm(59.9)}, &bx, &by);
    active = R_typ{};
    painter->pick = PickState{};
    painter->pick.mouseX = (ax + bx) / 2;
    painter->pick.mouseY = ay + 8;
    painter->DrawObjectsOfType(nullptr, 202);
    EXPECT_TRUE(painter->pick.legHit);
    EXPECT_EQ(active.routeId, route);
    EXPECT_EQ(active.loadPending, 1);
    // A hover picks nothing.
    active = R_typ{};
    painter->pick = PickState{};
    painter->pick.hoverOnly = true;
    painter->pick.mouseX = (ax + bx) / 2;
    painter->pick.mouseY = ay + 8;
    painter->DrawObjectsOfType(nullptr, 202);
    EXPECT_TRUE(painter->pick.objectHit);
    EXPECT_EQ(active.routeId, 0);
}

TEST_F(DrawingTest, ObjectsWithUnusableGeometryAreReportedAndKept) {
    const int32_t line = AddObject(kLine, Units(60), Units(5), "lonely", 3);
    AddPoint(line, 1, Units(60), Units(5));
    std::vector<int32_t> reported;
    painter->reportUnusable = [&](const ObjectRecord& r, const char*) { reported.push_back(r.id); };
    QImage image(1920, 1080, QImage::Format_ARGB32);
    QPainter p(&image);
    painter->DrawObjectsOfType(&p, 103);
    EXPECT_EQ(reported, std::vector<int32_t>{line});
    ObjectRecord r;
    EXPECT_EQ(store->ReadObject(kLine, line, &r), 0);
    EXPECT_EQ(PointCount(line), 1);
}

TEST_F(DrawingTest, AnOutlineOfAnObjectWithManyPointsStaysWithinItsBuffer) {
    const int32_t track = AddObject(kTrack, Units(60), Units(5), "long", 1);
    {
        isam::Batch batch(store->engine(), kPointFile);
        for (int i = 1; i <= 1500; ++i) AddPoint(track, i, Units(60 + i * 0.0001), Units(5));
    }
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter p(&image);
    painter->DrawObjectOutline(&p, track);
    painter->DrawStoredObject(&p, 1, false, track);
    SUCCEED();
}

TEST_F(DrawingTest, WaypointLabelsCarryTheirRemarkMark) {
    const int32_t id = StoreRoute({{60, 5}, {60.01, 5}});
    painter->env.load.interpolate = false;
    Load(id);
    active.wp[1].name = "Pilot on board";
    EXPECT_EQ(WaypointLabelText(&active, 2), "W 2 (!)");
    EXPECT_EQ(WaypointLabelText(&active, 1), "W 1");
    QImage image(1920, 1080, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    painter->DrawActiveRoute(&p);
    p.end();
    // Something of the labels and legs was drawn near the route.
    int x = 0, y = 0;
    view.ToScreen(GeoPoint{deg2nrm(5.0), deg2nrm(60.0)}, &x, &y);
    bool inked = false;
    for (int dx = -20; dx <= 20 && !inked; ++dx)
        for (int dy = -30; dy <= 30 && !inked; ++dy)
            inked = image.pixelColor(std::clamp(x + dx, 0, 1919), std::clamp(y + dy, 0, 1079)) != QColor(Qt::white);
    EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace userobjects::test
