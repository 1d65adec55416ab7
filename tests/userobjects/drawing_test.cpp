#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "fake_viewport.h"
#include "route_builder.h"
#include "store_fixture.h"
#include "userobjects/object_painter.h"
#include "userobjects/overlay_painters.h"
#include "userobjects/store_geo.h"

namespace userobjects::test {
namespace {

int32_t Units(double deg) { return static_cast<int32_t>(std::lround(deg * 600000)); }

// Where two pictures differ: how many pixels, and the first of them.
std::string Difference(const QImage& expected, const QImage& actual) {
    if (expected.size() != actual.size()) return "sizes differ";
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] == rb[x]) continue;
            if (count++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

// A picture kept with the tests. PELVO_WRITE_PICTURES names a folder that
// receives the pictures drawn now, to look at or to keep after a wanted change.
void ExpectPicture(const QImage& actual, const std::string& name) {
    if (const char* folder = std::getenv("PELVO_WRITE_PICTURES"))
        actual.save(QString::fromStdString((std::filesystem::path(folder) / name).string()));
    const std::filesystem::path kept = std::filesystem::path(PELVO_SOURCE_DIR) / "tests/userobjects/data" / name;
    const QImage expected(QString::fromStdString(kept.string()));
    ASSERT_FALSE(expected.isNull()) << kept;
    EXPECT_EQ(Difference(expected, actual), "") << name;
}

class DrawingTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SetUpPainter();
    }
    void SetUpPainter() {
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
    // Stored routes that crowd, leave the screen, have long legs and show
    // their direction; a line, an area, a track and the loaded active route.
    void StoreScene() {
        std::vector<std::pair<double, double>> zigzag, crowded, chevrons;
        for (int i = 0; i < 500; ++i) zigzag.push_back({59.80 + (i % 2) * 0.0006, 4.1 + i * 0.0025});
        for (int i = 0; i < 300; ++i) crowded.push_back({59.85 + (i % 3) * 0.0005, 4.1 + i * 0.0008});
        for (int i = 0; i < 12; ++i) chevrons.push_back({60.1 + (i % 2) * 0.02, 4.3 + i * 0.05});
        // Dense legs across the left and the bottom edge of the screen.
        std::vector<std::pair<double, double>> leftEdge, bottomEdge;
        for (int i = 0; i < 120; ++i) leftEdge.push_back({59.9 + (i % 2) * 0.0007, 3.9 + i * 0.0025});
        for (int i = 0; i < 120; ++i) bottomEdge.push_back({59.8 - i * 0.0006, 5.5 + (i % 2) * 0.0011});
        StoreRoute(leftEdge, "left edge");
        StoreRoute(bottomEdge, "bottom edge");
        chevrons.push_back({60.12, 4.9});  // a level leg shows no chevron
        zigzagId = StoreRoute(zigzag, "zigzag");
        StoreRoute(crowded, "crowded");
        StoreRoute(chevrons, "chevrons");
        StoreRoute({{59.9, 4.5}, {60.6, 7.5}, {59.95, 5.8}, {59.95, 5.5}}, "long legs off screen");
        StoreRoute({{61, 4.6}, {59, 4.7}, {59.5, 3.0}}, "across");
        isam::Batch batch(store->engine(), kPointFile);
        const int32_t line = AddObject(kLine, Units(59.78), Units(5.1), "line", 2);
        for (int i = 0; i < 40; ++i) AddPoint(line, i + 1, Units(59.78 - (i % 4) * 0.002), Units(5.1 + i * 0.004));
        AddArea("area", 13,
                {{Units(60.2), Units(5.5)},
                 {Units(60.25), Units(5.6)},
                 {Units(60.2), Units(5.7)},
                 {Units(60.2), Units(5.5)}});
        const int32_t track = AddObject(kTrack, Units(60.05), Units(4.2), "track", 3);
        for (int i = 0; i < 200; ++i) AddPoint(track, i + 1, Units(60.05 + i * 0.0002), Units(4.2 + (i % 5) * 0.001));
        batch.Commit();
        painter->env.load.interpolate = false;
        Load(StoreRoute({{60.2, 4.6}, {60.22, 4.8}, {60.18, 5.0}}, "active"));
        active.wp[1].name = "Pilot on board";
    }
    int32_t zigzagId = 0;
    QImage DrawScene(bool smooth) {
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, smooth);
        for (const int type : {1, 3, 2}) painter->DrawObjectsOfType(&p, type);
        return image;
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
    shell::R_typ active;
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

// The stamp in the first point against the check in force now: safety
// depth 7, plus 100 when the check left the non-ENC bases out.
TEST_F(DrawingTest, ARouteCheckStampOtherThanTheCurrentMarksTheRouteForChecking) {
    const int32_t id = StoreRoute({{60, 5}, {60.5, 5}});
    struct Case {
        uint16_t stamp;
        RouteCheckInForce now;
        int modified;
    };
    const Case cases[] = {
        {7, {7, false}, 0},   {7, {7, true}, 0},     // checked with the non-ENC bases
        {107, {7, false}, 0}, {107, {7, true}, 1},   // checked without them, wanted now
        {7, {8, false}, 1},   {0, {10, false}, 1},   // another depth; never checked
    };
    for (const Case& c : cases) {
        PointRecord p;
        ASSERT_EQ(store->ReadPoint(id, 1, &p), 0);
        p.course = c.stamp;
        store->SavePoint(p);
        routeCheck = c.now;
        shell::ResetRoute(active);
        Load(id);
        EXPECT_EQ(active.modified, c.modified) << "stamp " << c.stamp << " against " << c.now.checkValue
                                               << (c.now.checkNonEncBases ? " with" : " without") << " non-ENC bases";
    }
    // A store the program gave no way to ask loads every route as needing it.
    routeCheckKnown = false;
    painter.reset();
    Reopen();
    SetUpPainter();
    shell::ResetRoute(active);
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
    const shell::ChartPoint between = StoreToChart(Units(60 + 0.075 / 60), Units(5));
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
    active = shell::R_typ{};
    painter->pick = PickState{};
    painter->pick.mouseX = (ax + bx) / 2;
    painter->pick.mouseY = ay + 8;
    painter->DrawObjectsOfType(nullptr, 202);
    EXPECT_TRUE(painter->pick.legHit);
    EXPECT_EQ(active.routeId, route);
    EXPECT_EQ(active.loadPending, 1);
    // A hover picks nothing.
    active = shell::R_typ{};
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

TEST_F(DrawingTest, StoredObjectsDrawAsTheirKeptPicture) {
    StoreScene();
    ExpectPicture(DrawScene(false), "stored_objects.png");
    // Drawn again from what the first draw kept.
    ExpectPicture(DrawScene(false), "stored_objects.png");
    ExpectPicture(DrawScene(true), "stored_objects_smooth.png");
}

TEST_F(DrawingTest, ARedrawAfterAChangeMatchesAFirstDrawOfTheChangedScene) {
    StoreScene();
    FakeViewport moved{60.02, 5.1, 2400.0};
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"view", [&] { AimPainter(*painter, moved, 40000); }},
        {"colour", [&] { painter->env.colours[kSlotRoutes] = QColor(0, 90, 180); }},
        {"waypoint", [&] { AddPoint(zigzagId, 2, Units(60.0), Units(4.2)); }},
        {"new route",
         [&] {
             StoreRoute({{59.75, 4.2}, {59.76, 5.9}}, "new");
         }},
    };
    for (const auto& [what, change] : changes) {
        DrawScene(false);  // what the painter keeps is filled
        change();
        const QImage redrawn = DrawScene(false);
        auto kept = std::exchange(painter, std::make_unique<UserObjectPainter>(*store, painters));
        painter->env = kept->env;
        EXPECT_EQ(Difference(DrawScene(false), redrawn), "") << what;
        painter = std::move(kept);
    }
}

}  // namespace
}  // namespace userobjects::test
