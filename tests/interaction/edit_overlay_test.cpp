// The overlays of what is being edited, drawn on a white picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cmath>
#include <optional>

#include "interaction/edit_overlay.h"
#include "interaction_fixture.h"
#include "overlay/plain_viewport.h"
#include "overlay/route_legs.h"
#include "userobjects/store_geo.h"

namespace interaction::test {
namespace {

QString Picture(const char* name) {
    QString dir = qEnvironmentVariable("PELVO_TEST_PNG_DIR");
    return (dir.isEmpty() ? QDir::tempPath() : dir) + "/" + name;
}

class EditOverlayTest : public InteractionTest {
protected:
    QImage Paint(const EditOverlayInputs& in = {}) {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        overlay::DirtyRect dirty;
        overlay::OverlayCanvas c{p, chart, {}, overlay::OverlayColours(), dirty};
        c.measures.mapRect = QRect(0, 0, 800, 600);
        PaintEditOverlays(c, s, in);
        p.end();
        return image;
    }
    static int Ink(const QImage& image, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
        return n;
    }
};

TEST_F(EditOverlayTest, RouteBeingDrawnAndPointBeingMoved) {
    StartRouteDraw();
    for (ScreenPoint p : {ScreenPoint{100, 100}, ScreenPoint{300, 150}}) Click(p);
    s.cursorPoint = {500, 300};
    chart.ToGeo(500, 300, &s.cursorGeo);
    QImage drawing = Paint();
    EXPECT_GT(Ink(drawing, QRect(390, 215, 20, 20)), 0);   // the rubber leg to the cursor
    EXPECT_GT(Ink(drawing, QRect(494, 280, 30, 25)), 10);  // the next number, "3"
    EXPECT_TRUE(drawing.save(Picture("edit_overlay_drawing.png")));

    route->mode = kRouteEditing;
    s.movingPoint = 2;
    QImage moving = Paint();
    EXPECT_GT(Ink(moving, QRect(195, 120, 10, 10)), 0);  // the leg into the moved waypoint
    EXPECT_TRUE(moving.save(Picture("edit_overlay_moving.png")));
}

TEST_F(EditOverlayTest, FigurePreviewAndCrossBearing) {
    s.lineType = 2;
    s.pointCount = 1;
    s.anchorScreen = {400, 300};
    s.cursorPoint = {450, 300};
    chart.ToGeo(400, 300, &s.anchorGeo);
    chart.ToGeo(450, 300, &s.cursorGeo);
    EditOverlayInputs in;
    in.lineBarShown = true;
    QImage circle = Paint(in);
    EXPECT_GT(Ink(circle, QRect(348, 298, 4, 4)), 0);  // the far side of the circle
    EXPECT_TRUE(circle.save(Picture("edit_overlay_circle.png")));

    s.anchorGeo = chart.At(60, 10);
    s.cursorGeo = chart.At(60, 10.01);
    int cross = 90;  // the figure ends due west of its first point
    ASSERT_TRUE(ConstrainCrossBearing(s, chart, &cross));
    EXPECT_LT(s.cursorPoint.x, 400);
    EXPECT_NEAR(s.cursorPoint.y, 300, 1);
    cross = 500;
    EXPECT_FALSE(ConstrainCrossBearing(s, chart, &cross));
    EXPECT_EQ(cross, 0);
}


// A route on a plain chart of 100 pixels per nautical mile, drawn by the
// chart's route drawers and by the editing layers.
class RouteEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        route = std::make_unique<shell::R_typ>();
        route->routeId = 7;
        route->mode = kRouteEditing;
        route->defaultLane = 20;        // 0.2 NM
        route->defaultTurnRadius = 50;  // 0.5 NM
        route->defaultSpeed = 100;
        s.editedRoute = route.get();
        in.legs.primary = route.get();
        in.wheelOver.primary = route.get();
    }
    // Waypoints at (east, north) NM from the chart's centre, with the
    // geometry a stored route has.
    void Waypoints(std::initializer_list<std::pair<double, double>> nm) {
        route->count = 0;
        for (auto [e, n] : nm) Place(route->count++, e, n);
        overlay::PrepareRouteGeometry(*route);
    }
    void Place(int i, double east, double north) {
        const GeoPoint g = view.At(east, north);
        route->wp[i].lon = g.lon;
        route->wp[i].lat = g.lat;
        int32_t x = 0, y = 0;
        view.ToScreen(g, &x, &y);
        route->wp[i].screenX = x;
        route->wp[i].screenY = y;
    }
    // The mouse at (east, north) NM; a moved waypoint follows it as the mouse handling moves it.
    void Cursor(double east, double north) {
        s.cursorGeo = view.At(east, north);
        view.ToScreen(s.cursorGeo, &s.cursorPoint.x, &s.cursorPoint.y);
    }
    QImage Blank() const {
        QImage image(view.Width(), view.Height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    // The chart's drawing of the legs (all, or those the editing layers
    // leave to it), after computing the turns as the chart does when asked.
    void ChartLegs(QImage& image, bool leaveEdited, bool turns = false) {
        for (int i = 0; turns && i < route->count; ++i) shell::geometry::ComputeWheelOver(route.get(), i, {});
        QPainter p(&image);
        overlay::DirtyRect dirty;
        overlay::OverlayCanvas c{p, view, view.Measures(), colours, dirty};
        overlay::RouteLegPainter legs;
        legs.settings = in.legs;
        overlay::PlaceRouteOnScreen(c, *route);
        for (int i = 0; i + 1 < route->count; ++i)
            if (!leaveEdited || !EditOverlayDrawsLeg(s, *route, i)) legs.DrawRouteLegs(c, *route, i, 0, 0, true, false);
    }
    EditOverlayResult Edit(QImage& image) {
        QPainter p(&image);
        overlay::DirtyRect dirty;
        overlay::OverlayCanvas c{p, view, view.Measures(), colours, dirty};
        return PaintEditOverlays(c, s, in);
    }
    int Colour(const QImage& image, QRect r, overlay::Token token) const {
        const QRgb want = colours.Of(token).rgb() & 0xFFFFFF;
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == want) ++n;
        return n;
    }
    QPoint Screen(const shell::ChartPoint& p) {
        int32_t x = 0, y = 0;
        view.ToScreen(GeoPoint{p.lon, p.lat}, &x, &y);
        return QPoint(x, y);
    }

    overlay::PlainViewport view{0.5, 10, 100};
    overlay::OverlayColours colours;
    std::unique_ptr<shell::R_typ> route;
    InteractionState s;
    EditOverlayInputs in;
};

// A waypoint dragged on an edited route: the legs around it, with their
// turns, lanes, labels and arrows, are drawn as the chart draws the route
// with the waypoint in its new place; only its number box is added.
TEST_F(RouteEditTest, MovedWaypointLooksLikeTheRouteOnTheChart) {
    Waypoints({{-3.5, 0}, {-1.5, 0}, {0, 1.2}, {1.8, -0.6}, {3.5, 0.4}});
    in.wheelOver.wheelOverDistance = 100000;  // no marker: legs only
    s.movingPoint = 3;
    // The mouse has moved waypoint 3 (index 2); nothing computed since.
    Cursor(0.3, 1.9);
    route->wp[2].lon = s.cursorGeo.lon;
    route->wp[2].lat = s.cursorGeo.lat;
    QImage editing = Blank();
    ChartLegs(editing, true);
    Edit(editing);
    EXPECT_TRUE(editing.save(Picture("edit_overlay_moved_route.png")));

    shell::R_typ moved = *route;
    moved.mode = kRouteLoaded;
    overlay::PrepareRouteGeometry(moved);
    *route = moved;
    s.movingPoint = -1;
    QImage chart = Blank();
    ChartLegs(chart, false);
    EXPECT_TRUE(chart.save(Picture("edit_overlay_route_on_chart.png")));

    const QRect numberBox(s.cursorPoint.x - 8, s.cursorPoint.y - 14, 40, 30);
    int differ = 0, ink = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x) {
            if ((chart.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++ink;
            if (!numberBox.contains(x, y) && chart.pixel(x, y) != editing.pixel(x, y)) ++differ;
        }
    EXPECT_GT(ink, 2000);  // legs, lanes and turns were drawn
    EXPECT_EQ(differ, 0);
}

// A waypoint dragged in several moves: after each, the turns before it and
// the lanes of the leg three before it (which end against the next leg's)
// are those of the route with the waypoint where the mouse is now, not
// where it was one move before.
TEST_F(RouteEditTest, TurnsBeforeADraggedWaypointFollowEachMove) {
    const std::pair<double, double> moves[] = {{0.3, 1.9}, {0.15, 0.55}, {-0.4, 0.5}, {0.6, 2.2}, {0.05, 0.4}};
    Waypoints({{-3.5, 0}, {-1.5, 0}, {0, 1.2}, {1.8, -0.6}, {3.5, 0.4}});
    in.wheelOver.wheelOverDistance = 100000;  // no marker: legs only
    s.movingPoint = 4;                        // waypoint index 3; leg 1 is three before it
    int move = 0;
    for (auto [east, north] : moves) {
        SCOPED_TRACE(testing::Message() << "move " << ++move);
        Cursor(east, north);
        route->wp[3].lon = s.cursorGeo.lon;
        route->wp[3].lat = s.cursorGeo.lat;
        QImage editing = Blank();
        ChartLegs(editing, true);
        Edit(editing);

        auto expected = std::make_unique<shell::R_typ>(*route);
        expected->mode = kRouteLoaded;
        overlay::PrepareRouteGeometry(*expected);
        for (int i = 2; i <= 4; ++i) {
            EXPECT_EQ(route->wp[i].noTurn, expected->wp[i].noTurn) << "waypoint " << i;
            EXPECT_EQ(route->wp[i].turnStart, expected->wp[i].turnStart) << "waypoint " << i;
            EXPECT_EQ(route->wp[i].turnEnd, expected->wp[i].turnEnd) << "waypoint " << i;
        }
        // The chart's drawing of the moved route, legs 0 and 1 included.
        shell::R_typ saved = *route;
        *route = *expected;
        s.movingPoint = -1;
        QImage chart = Blank();
        ChartLegs(chart, false);
        *route = saved;
        s.movingPoint = 4;
        const QRect leg1 = QRect(Screen(shell::ChartPoint{route->wp[1].lon, route->wp[1].lat}),
                                 Screen(shell::ChartPoint{route->wp[2].lon, route->wp[2].lat}))
                               .normalized()
                               .adjusted(-40, -40, 40, 40);
        const QRect numberBox(s.cursorPoint.x - 8, s.cursorPoint.y - 14, 40, 30);
        int differ = 0;
        for (int y = 0; y < chart.height(); ++y)
            for (int x = 0; x < chart.width(); ++x)
                differ += leg1.contains(x, y) && !numberBox.contains(x, y) && chart.pixel(x, y) != editing.pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

// A route being drawn: the legs into the last placed waypoint and on to the
// cursor with their turns and lanes, the wheel-over marker before the
// cursor and the next waypoint's number; the same route finished, for the eye.
TEST_F(RouteEditTest, RouteBeingDrawn) {
    Waypoints({{-3.5, 0}, {-1.5, 0}, {0, 1.2}, {1.8, -0.6}});
    in.legs.wheelOverDistance = in.wheelOver.wheelOverDistance = 30;
    QImage finished = Blank();
    ChartLegs(finished, false);
    EXPECT_TRUE(finished.save(Picture("edit_overlay_route_finished.png")));

    // Three placed, the fourth follows the cursor; no turn computed yet.
    shell::R_typ drawn;
    drawn.routeId = route->routeId;
    drawn.defaultLane = route->defaultLane;
    drawn.defaultTurnRadius = route->defaultTurnRadius;
    drawn.defaultSpeed = route->defaultSpeed;
    for (int i = 0; i < 3; ++i) {
        drawn.wp[i].lon = route->wp[i].lon;
        drawn.wp[i].lat = route->wp[i].lat;
    }
    drawn.count = 3;
    drawn.mode = kRouteDrawing;
    for (int i = 0; i + 1 < 3; ++i) {
        double d = 0, b = 0;
        shell::geometry::RhumbDistBearing(&d, &b, shell::ChartPoint{drawn.wp[i + 1].lon, drawn.wp[i + 1].lat},
                                          shell::ChartPoint{drawn.wp[i].lon, drawn.wp[i].lat});
        drawn.wp[i].legCourse = static_cast<float>(b);
    }
    *route = drawn;
    s.pointCount = 3;
    Cursor(1.8, -0.6);
    QImage drawing = Blank();
    ChartLegs(drawing, true, true);
    Edit(drawing);
    EXPECT_TRUE(drawing.save(Picture("edit_overlay_route_drawn.png")));
    // The turn at the last placed waypoint follows the cursor's leg.
    EXPECT_NE(route->wp[2].turnStart, (shell::ChartPoint{route->wp[2].lon, route->wp[2].lat}));
    EXPECT_EQ(route->wp[3].turnStart, (shell::ChartPoint{s.cursorGeo.lon, s.cursorGeo.lat}));
    // Leg 1 with its turns matches the finished route's (its lanes end
    // against the cursor's leg only once that is placed). Leg 0 is the chart's.
    const QRect leg1(Screen(shell::ChartPoint{route->wp[1].lon, route->wp[1].lat}).x() + 30, 100, 60, 200);
    const QRgb marker = colours.Of(overlay::Token::NINFO).rgb();  // the wheel-over marker crosses it
    int differ = 0;
    for (int y = leg1.top(); y <= leg1.bottom(); ++y)
        for (int x = leg1.left(); x <= leg1.right(); ++x)
            differ += finished.pixel(x, y) != drawing.pixel(x, y) && drawing.pixel(x, y) != marker;
    EXPECT_EQ(differ, 0);
    EXPECT_GT(Colour(drawing, QRect(s.cursorPoint.x - 7, s.cursorPoint.y - 13, 20, 20), overlay::Token::DNGHL), 10);
}

// Layer 19's last leg: a great-circle leg goes through the great-circle
// drawer, with no wheel-over computed and no marker; a short one that the
// great circle cannot split, or a rhumb-line leg, gets both.
TEST(EditOverlayGreatCircle, LastLegOfARouteBeingDrawn) {
    struct Case {
        uint8_t legMode;
        double toLon;  // the cursor on 40 N, from 0 E
        bool greatCircle;
    } const cases[] = {{1, 12, true}, {0, 12, false}, {1, 4, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "legMode " << int(k.legMode) << " to " << k.toLon << " E");
        FakeChart chart(40, 6, 60);
        auto route = std::make_unique<shell::R_typ>();
        route->routeId = 7;
        route->mode = kRouteDrawing;
        route->count = 1;
        route->defaultLane = 20;
        route->defaultTurnRadius = 50;
        route->wp[0].lon = deg2nrm(0);
        route->wp[0].lat = deg2nrm(40);
        route->wp[0].legMode = k.legMode;
        InteractionState s;
        s.editedRoute = route.get();
        s.pointCount = 1;
        s.cursorGeo = chart.At(40, k.toLon);
        chart.ToScreen(s.cursorGeo, &s.cursorPoint.x, &s.cursorPoint.y);
        s.anchorScreen = ScreenPoint{40, 300};
        EditOverlayInputs in;
        in.legs.primary = route.get();
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        overlay::OverlayColours colours;
        {
            QPainter p(&image);
            overlay::DirtyRect dirty;
            overlay::OverlayCanvas c{p, chart, {}, colours, dirty};
            c.measures.mapRect = QRect(0, 0, 800, 600);
            c.measures.pixelsPerNm = 1;
            PaintEditOverlays(c, s, in);
        }
        const bool wheelOverComputed = route->wp[1].turnStart == shell::ChartPoint{s.cursorGeo.lon, s.cursorGeo.lat};
        EXPECT_EQ(wheelOverComputed, !k.greatCircle);
        int marker = 0;
        const QRgb ninfo = colours.Of(overlay::Token::NINFO).rgb() & 0xFFFFFF;
        for (int y = 0; y < 600; y += 1)
            for (int x = 0; x < 800; ++x) marker += (image.pixel(x, y) & 0xFFFFFF) == ninfo;
        EXPECT_EQ(marker > 50, !k.greatCircle);
        // The great circle from 0 E to 12 E on 40 N bows north of the parallel.
        const int midX = (40 + s.cursorPoint.x) / 2;
        int north = 0;
        for (int y = 300 - 16; y <= 300 - 6; ++y) north += (image.pixel(midX, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(north > 0, k.greatCircle);
        if (k.greatCircle) {
            EXPECT_TRUE(image.save(Picture("edit_overlay_great_circle.png")));
        }
    }
}

// Layer 21: an open waypoint (a turn whose radius does not fit between its
// legs, without a delay) found while a waypoint moves shows WpErrPanel; a
// fitting turn hides it again; routes without an id or with one waypoint
// leave it.
TEST_F(RouteEditTest, OpenWaypointPanel) {
    struct Case {
        const char* what;
        int radius;   // 0.01 NM at the moved waypoint
        int delay;    // minutes at the moved waypoint
        int32_t id;
        bool shown;   // the panel before
        std::optional<bool> change;
        bool open;    // the route's flag after
    } const cases[] = {
        {"turn too wide", 100, 0, 7, false, true, true},
        {"already shown", 100, 0, 7, true, std::nullopt, true},
        {"turn fits", 5, 0, 7, true, false, false},
        {"delay there", 100, 5, 7, false, std::nullopt, false},
        {"route not stored", 100, 0, 0, false, std::nullopt, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Waypoints({{-0.3, 0}, {0, 0}, {0, 0.3}});
        route->routeId = k.id;
        route->hasOpenWaypoint = k.shown ? 1 : 0;
        route->wp[1].turnRadius = static_cast<uint16_t>(k.radius);
        route->wp[1].delay = static_cast<int16_t>(k.delay);
        s.movingPoint = 2;
        Cursor(0, 0);
        in.openWaypointPanelShown = k.shown;
        QImage image = Blank();
        const EditOverlayResult r = Edit(image);
        EXPECT_EQ(r.openWaypointPanel, k.change);
        EXPECT_EQ(route->hasOpenWaypoint != 0, k.open);
    }
    // The main cycle's rule for the active route.
    EXPECT_EQ(OpenWaypointPanelChange(nullptr, true), std::optional<bool>(false));
    route->count = 1;
    route->hasOpenWaypoint = 1;
    EXPECT_EQ(OpenWaypointPanelChange(route.get(), true), std::optional<bool>(false));
}

// A turn radius dragged with the mouse: the turn drawn at once with the new
// radius; the label "W k" with its rings in the route's colour, the outer
// ring only at the primary route's target waypoint.
TEST_F(RouteEditTest, TurnRadiusDrag) {
    struct Case {
        int radius;  // 0.01 NM, as the drag set it
        bool primary;
        int target;  // route monitoring's target waypoint
        bool outerRing;
    } const cases[] = {{20, true, 1, true}, {80, true, 1, true}, {80, true, 2, false}, {80, false, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << k.radius << (k.primary ? " primary" : " secondary"));
        Waypoints({{-3, 0}, {0, 0}, {0, 2.5}, {2, 2.5}});
        shell::R_typ other;
        in.legs.primary = k.primary ? route.get() : &other;
        in.targetWaypoint = k.target;
        s.turnDragIndex = 1;
        s.movingPoint = 2;
        route->wp[1].turnRadius = static_cast<uint16_t>(k.radius);
        QImage image = Blank();
        Edit(image);
        // A right-angle turn starts one radius before the waypoint.
        const QPoint wp(route->wp[1].screenX, route->wp[1].screenY);
        EXPECT_NEAR(wp.x() - Screen(route->wp[1].turnStart).x(), k.radius, 2);
        const overlay::Token token = k.primary ? overlay::Token::PLRTE : overlay::Token::APLRT;
        EXPECT_GT(Colour(image, QRect(wp.x() + 30, wp.y() - 30, 40, 20), token), 10);  // "W 2"
        EXPECT_GT(Colour(image, QRect(wp.x() - 1, wp.y() - 10, 3, 4), token), 0);    // the ring of 8
        EXPECT_EQ(Colour(image, QRect(wp.x() - 1, wp.y() - 14, 3, 3), token) > 0, k.outerRing);
        if (k.radius == 80 && !k.primary) {
            EXPECT_TRUE(image.save(Picture("edit_overlay_turn_drag.png")));
        }
    }
}

TEST_F(RouteEditTest, LegsLeftToTheEditingLayers) {
    Waypoints({{-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}});
    const auto drawn = [&] {
        std::string legs;
        for (int i = 0; i + 1 < route->count; ++i) legs += EditOverlayDrawsLeg(s, *route, i) ? 'E' : 'c';
        return legs;
    };
    EXPECT_EQ(drawn(), "ccccc");
    s.movingPoint = 4;
    EXPECT_EQ(drawn(), "cEEEE");
    route->wp[2].legMode = 1;  // great circle before the point: the layer stops there
    EXPECT_EQ(drawn(), "ccEEE");
    s.movingPoint = -1;
    route->mode = kRouteDrawing;
    s.pointCount = 4;
    route->count = 4;
    EXPECT_EQ(drawn(), "ccE");
    EXPECT_EQ(ChartLayerWaypoints(s, *route), 3);
    shell::R_typ other;
    other.count = 4;
    EXPECT_EQ(ChartLayerWaypoints(s, other), 4);
}

TEST(CrossBearing, TextOfTheBox) {
    const std::pair<const char*, int> cases[] = {{"090", 90}, {"45", 45}, {" 45", 45}, {"500", 500},
                                                 {"4000", 400}, {"abc", 0}, {"", 0}, {"-12", -12}};
    for (auto [text, b] : cases) EXPECT_EQ(CrossBearingOfText(text), b) << text;
}

// The figure stored by the second click keeps to the cross bearing the
// preview showed: bearing 90 puts its end due west of its first point.
TEST_F(EditOverlayTest, ClickKeepsTheCrossBearing) {
    s.editActive = true;
    s.lineType = 4;
    s.lineColour = 2;
    host.shown.insert("LineBar");
    Click({400, 300});
    ASSERT_EQ(s.pointCount, 1);
    s.cursorPoint = {400, 200};
    s.cursorGeo = chart.At(60 + 100.0 / 6000, 10);
    EditOverlayInputs in;
    in.lineBarShown = true;
    in.crossBearing = 90;
    QImage image = Paint(in);
    EXPECT_LT(s.cursorPoint.x, 400);
    Click({400, 200});
    userobjects::ObjectRecord rec;
    bool found = false;
    store->ForEachObjectAnyType([&](const userobjects::ObjectRecord& o) {
        if (o.type == 8) rec = o, found = true;
        return true;
    });
    ASSERT_TRUE(found);
    const shell::ChartPoint a = userobjects::StoreToChart(rec.lat1, rec.lon1), b = userobjects::StoreToChart(rec.lat2, rec.lon2);
    EXPECT_NEAR(nrm2deg(b.lat), nrm2deg(a.lat), 1e-4);
    EXPECT_LT(nrm2deg(b.lon), nrm2deg(a.lon));
}

}  // namespace
}  // namespace interaction::test
