// Route legs on the overlay: centre line, lanes, turn arcs, labels, the
// wheel-over line and passing point, the wheel-over marker and range
// circles, checked at their computed pixels.

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>

#include "overlay/chart_layer_key.h"
#include "overlay/cursor_advance.h"
#include "overlay/near_rhumb.h"
#include "overlay/route_legs.h"
#include "overlay/wheel_over.h"
#include "shell/geometry/chart_geo.h"
#include "fake_view.h"

namespace overlay {
namespace {

using test::ColourNear;
using test::FakeView;

struct RouteScene {
    FakeView view{60, 10, 60};
    QImage image = test::WhiteBitmap(view);
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    RouteLegPainter legs;
    DirtyRect dirty;
    OverlayColours colours;

    // West to east, then a 60-degree turn to starboard at waypoint 1 and on.
    RouteScene() {
        const double points[4][2] = {{-5, 0}, {0, 0}, {3, -1.732 * 1.7}, {5, -1.732 * 1.7 - 3}};
        route->count = 4;
        route->mode = 1;
        route->routeId = 7;
        route->defaultLane = 30;        // 0.3 NM
        route->defaultTurnRadius = 50;  // 0.5 NM
        route->defaultSpeed = 120;
        for (int i = 0; i < 4; ++i) {
            const GeoPoint g = view.At(points[i][0], points[i][1]);
            route->wp[i].lon = g.lon;
            route->wp[i].lat = g.lat;
        }
        PrepareRouteGeometry(*route);
        legs.settings.primary = route.get();
        dirty.SetScreen(view.Width(), view.Height());
    }
    void Draw(const char* png) {
        QPainter p(&image);
        OverlayCanvas c{p, view, view.Measures(), colours, dirty, true};
        PlaceRouteOnScreen(c, *route);
        for (int i = 0; i + 1 < route->count; ++i) legs.DrawRouteLegs(c, *route, i, 0, 0, true, false);
        WheelOverSettings ws;
        ws.wheelOverDistance = 30;
        DrawWheelOverMarker(c, *route, 1, ws);
        p.setPen(QPen(colours.Of(Token::ARPAT), 1));
        DrawRangeCircle(c, view.At(0, 0), 0, 2);
        p.end();
        image.save(test::PicturePath(png));
    }
    QPoint Screen(const shell::ChartPoint& p) {
        int32_t x = 0, y = 0;
        view.ToScreen(shell::geometry::ToGeoPoint(p), &x, &y);
        return QPoint(x, y);
    }
};

TEST(RoutePicture, LegsLanesTurnsAndWheelOver) {
    RouteScene s;
    s.legs.settings.monitoring = true;
    s.legs.settings.fromWaypoint = 1;
    s.legs.settings.wheelOverDistance = 20;
    s.legs.settings.wheelOverTime = 1234;
    s.Draw("overlay_route.png");
    const QRgb plrte = s.colours.Of(Token::PLRTE).rgb(), arpat = s.colours.Of(Token::ARPAT).rgb();
    // Centre line of leg 0 (west to east along y = 300) in PLRTE.
    EXPECT_GT(ColourNear(s.image, 400 - 150, 300, 1, plrte), 0);
    // Lanes 0.3 NM (18 pixels) either side.
    EXPECT_GT(ColourNear(s.image, 400 - 150, 300 - 18, 1, arpat), 0);
    EXPECT_GT(ColourNear(s.image, 400 - 150, 300 + 18, 1, arpat), 0);
    EXPECT_EQ(ColourNear(s.image, 400 - 150, 300 - 40, 5, arpat), 0);
    // The turn at waypoint 1: squares at its turn start and end.
    const QPoint ts = s.Screen(s.route->wp[1].turnStart), te = s.Screen(s.route->wp[1].turnEnd);
    EXPECT_GT(ColourNear(s.image, ts.x() + 2, ts.y(), 1, plrte), 0);
    EXPECT_GT(ColourNear(s.image, te.x() + 2, te.y(), 1, plrte), 0);
    EXPECT_LT(ts.x(), 400);
    // The course label of leg 0 ("090T") near the middle of the leg, above it.
    EXPECT_GT(
        ColourNear(s.image, (s.route->wp[0].screenX + ts.x()) / 2 - 25, 300 - 15, 12, s.colours.Of(Token::NINFO).rgb()),
        5);
    // Monitoring on leg 1 with a 60-degree turn: no passing point, the line
    // lies along the new course through the wheel-over point 0.2 NM before the turn start.
    EXPECT_FALSE(s.legs.passing.set);
    const QPoint wo = s.Screen(shell::geometry::RhumbPoint(s.route->wp[1].turnStart, 270, 0.2));
    EXPECT_GT(ColourNear(s.image, wo.x(), wo.y(), 2, plrte), 0);
    // The wheel-over marker (NINFO, dash-dot) crosses the chart through the
    // point 0.3 NM before waypoint 2's turn start on leg 1.
    const double c1 = s.route->wp[1].legCourse;
    const QPoint marker = s.Screen(shell::geometry::RhumbPoint(s.route->wp[2].turnStart, c1 + 180, 0.3));
    EXPECT_GT(ColourNear(s.image, marker.x(), marker.y(), 2, s.colours.Of(Token::NINFO).rgb()), 0);
    // Range circle of 2 NM around the centre: its north point.
    EXPECT_GT(ColourNear(s.image, 400, 300 - 120, 2, arpat), 0);
}

TEST(RouteLegs, SmallTurnWheelOverSetsThePassingPoint) {
    RouteScene s;
    // Waypoint 2 turns only 10 degrees from leg 1.
    const shell::ChartPoint wp1{s.route->wp[1].lon, s.route->wp[1].lat};
    const shell::ChartPoint wp2 = shell::geometry::RhumbPoint(wp1, 100, 3);
    s.route->wp[2].lon = wp2.lon;
    s.route->wp[2].lat = wp2.lat;
    PrepareRouteGeometry(*s.route);
    s.legs.settings.monitoring = true;
    s.legs.settings.fromWaypoint = 1;
    s.legs.settings.wheelOverDistance = 20;
    s.Draw("overlay_route_small_turn.png");
    ASSERT_TRUE(s.legs.passing.set);
    double d = 0, b = 0;
    RL_InvPosComputation(shell::geometry::ToGeoPoint(s.route->wp[1].turnStart), shell::geometry::ToGeoPoint(s.legs.passing.point), &d, &b);
    EXPECT_NEAR(d, 0.2, 0.01);
}

TEST(RouteLegs, SecondaryRouteIsDottedWithoutLabels) {
    RouteScene s;
    s.legs.settings.primary = nullptr;
    s.Draw("overlay_route_secondary.png");
    const QRgb aplrt = s.colours.Of(Token::APLRT).rgb();
    EXPECT_GT(ColourNear(s.image, 400 - 150, 300, 2, aplrt), 0);
    EXPECT_EQ(ColourNear(s.image, (s.route->wp[0].screenX + s.Screen(s.route->wp[1].turnStart).x()) / 2 - 25, 300 - 15,
                         12, s.colours.Of(Token::NINFO).rgb()),
              0);
}

TEST(RangeCircle, InsideAndOffTheChart) {
    RouteScene s;
    QPainter p(&s.image);
    OverlayCanvas c{p, s.view, s.view.Measures(), s.colours, s.dirty, true};
    EXPECT_EQ(DrawRangeCircle(c, s.view.At(0, 0), 0, 1), 73);
    // Centre far west of the chart: only the sector facing it, 2-degree steps.
    const int n = DrawRangeCircle(c, s.view.At(-30, 0), 0, 31);
    EXPECT_GT(n, 9);
    EXPECT_LT(n, 181);
}

}  // namespace
}  // namespace overlay

// The drawing's short rhumb offsets agree with the exact rhumb line.
TEST(NearRhumb, AgreesWithTheExactRhumbLine) {
    for (double lat : {0.0, 30.0, 59.9, 80.0, -45.0}) {
        for (double lon : {10.0, 179.99, -179.99}) {
            for (double bearing : {0.0, 45.0, 89.999, 90.0, 135.0, 200.0, 270.0, 359.9}) {
                for (double nm : {0.01, 0.2, 2.0, 20.0, 24.9}) {
                    const shell::ChartPoint from{deg2nrm(lon), deg2nrm(lat)};
                    const shell::ChartPoint nearPoint = overlay::NearRhumbPoint(from, bearing, nm);
                    const shell::ChartPoint exact = shell::geometry::RhumbPoint(from, bearing, nm);
                    double apart = 0;
                    InvPosComputation(shell::geometry::ToGeoPoint(nearPoint), shell::geometry::ToGeoPoint(exact), &apart,
                                      nullptr);
                    EXPECT_LT(apart * 1852, 0.5) << lat << " " << lon << " " << bearing << " " << nm;
                }
            }
        }
    }
    // Far or near a pole: the exact computation itself.
    const shell::ChartPoint start{deg2nrm(10), deg2nrm(60)};
    EXPECT_EQ(overlay::NearRhumbPoint(start, 30, 40), shell::geometry::RhumbPoint(start, 30, 40));
    const shell::ChartPoint polar{deg2nrm(10), deg2nrm(89)};
    EXPECT_EQ(overlay::NearRhumbPoint(polar, 0, 5), shell::geometry::RhumbPoint(polar, 0, 5));
}

namespace overlay {
namespace {

// The chart layer's routes are drawn again exactly when something drawn changed.
TEST(ChartLayerKey, RouteFingerprintFollowsWhatIsDrawn) {
    RouteScene s;
    shell::R_typ& route = *s.route;
    const uint64_t before = overlay::RouteFingerprint(route);
    EXPECT_EQ(overlay::RouteFingerprint(route), before);
    route.wp[route.count + 3].lane = 77;  // past the route: not drawn
    route.wp[0].screenX += 5;            // written by the drawing itself
    EXPECT_EQ(overlay::RouteFingerprint(route), before);
    for (auto change : {+[](shell::R_typ& r) { r.wp[1].lane = 55; }, +[](shell::R_typ& r) { r.wp[2].lat += 1; },
                        +[](shell::R_typ& r) { r.wp[0].checkFlag = 1; }, +[](shell::R_typ& r) { r.count -= 1; }}) {
        const auto copy = std::make_unique<shell::R_typ>(route);
        change(*copy);
        EXPECT_NE(overlay::RouteFingerprint(*copy), before);
    }
}

// While a route is drawn the pointer jumps ahead of the waypoint just
// placed, along the leg ending there: a tenth of the leg's straight length,
// at least 0.01 NM; nothing before the third waypoint or outside drawing.
TEST(CursorAdvance, JumpsAheadAlongTheLastLeg) {
    const struct {
        int count, mode, pointCount;
        float legLength;
        double expectedNm;  // 0: no jump
    } cases[] = {
        {3, 2, 3, 2.0f, 0.2},     // a tenth of 2 NM
        {3, 2, 3, 0.05f, 0.01},   // a tenth below the least
        {3, 2, 3, 0.1f, 0.01},    // a tenth equal to the least
        {4, 2, 3, 2.0f, 0.2},     // the point placed need not be the route's last
        {2, 2, 2, 2.0f, 0},       // two waypoints
        {3, 3, 3, 2.0f, 0},       // edited, not drawn
        {3, 1, 3, 2.0f, 0},       // loaded
        {3, 2, 4, 2.0f, 0},       // more points than waypoints
        {3, 2, 1, 2.0f, 0},       // no leg ends at the first
    };
    auto route = std::make_unique<shell::R_typ>();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.mode << " " << c.pointCount << " " << c.legLength);
        ResetRoute(*route);
        route->count = c.count;
        route->mode = static_cast<decltype(route->mode)>(c.mode);
        for (int i = 0; i < c.count; ++i) {
            route->wp[i].lon = deg2nrm(11.0 + 0.05 * i);
            route->wp[i].lat = deg2nrm(57.7);
            route->wp[i].legCourse = 90;
            route->wp[i].legLength = c.legLength;
        }
        const std::optional<GeoPoint> at = CursorAdvance(*route, c.pointCount);
        if (c.expectedNm == 0) {
            EXPECT_FALSE(at);
            continue;
        }
        ASSERT_TRUE(at);
        const shell::WP_typ& placed = route->wp[c.pointCount - 1];
        double distance = 0, bearing = 0;
        InvPosComputation(GeoPoint{placed.lon, placed.lat}, *at, &distance, &bearing);
        EXPECT_NEAR(distance, c.expectedNm, 1e-4);
        EXPECT_NEAR(rad2deg(bearing), 90, 0.1);
    }
}

}  // namespace
}  // namespace overlay
