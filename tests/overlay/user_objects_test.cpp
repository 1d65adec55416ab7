// The mariner's two-point objects on the chart canvas, and the store's
// drawing through the chart painters.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "fake_view.h"
#include "overlay/user_objects.h"
#include "userobjects/store_geo.h"

namespace overlay {
namespace {

using test::ColourNear;
using test::FakeView;

struct UserObjectCanvas {
    FakeView view{60, 10, 100};  // 800 x 600, 100 pixels per NM around (400, 300)
    QImage image = test::WhiteBitmap(view);
    QPainter p{&image};
    DirtyRect dirty;
    OverlayColours colours;
    OverlayCanvas c{p, view, view.Measures(), colours, dirty, false};
    QRgb User(int code) const { return colours.User(code).rgb(); }
    void Done(const char* picture) {
        p.end();
        image.save(test::PicturePath(picture));
    }
};

TEST(UserObjects, FilledCircleLetsTheChartShowThroughItsDotsAndCodeOneHasHandles) {
    UserObjectCanvas k;
    UserObjectShape circle;
    circle.first = k.view.At(-2, 0);                  // (200, 300)
    circle.second = k.view.At(-2 + 0.6, -0.8);        // 60 right, 80 down: radius 100
    circle.type = 6;
    circle.colour = 3;
    ASSERT_TRUE(DrawUserObject(k.c, circle));
    UserObjectShape handles = circle;
    handles.first = k.view.At(2, 0);  // (600, 300)
    handles.second = k.view.At(2.6, 0);
    handles.colour = 1;
    ASSERT_TRUE(DrawUserObject(k.c, handles));
    k.Done("overlay_user_circles.png");
    const QRgb green = k.User(3), red = k.User(1);
    EXPECT_GT(ColourNear(k.image, 300, 300, 1, green), 0);  // the outline, 100 pixels east of the centre
    // Inside: a quarter of the pixels in the colour, the rest the chart's.
    const int dots = ColourNear(k.image, 200, 280, 3, green);
    EXPECT_GE(dots, 8);
    EXPECT_LE(dots, 20);
    // Code 1: handles at north, south, east and west, the centre mark.
    for (QPoint h : {QPoint(600, 240), QPoint(600, 360), QPoint(660, 300), QPoint(540, 300)})
        EXPECT_GT(ColourNear(k.image, h.x(), h.y(), 4, red), 8) << h.x() << "," << h.y();
    EXPECT_GT(ColourNear(k.image, 600, 300, 10, red), 0);
}

TEST(UserObjects, OutlineAreaAndWhatIsNotDrawn) {
    UserObjectCanvas k;
    UserObjectShape area;
    area.first = k.view.At(-3, 2);   // (100, 100)
    area.second = k.view.At(-1, 1);  // (300, 200)
    area.type = 7;
    area.colour = 122;  // 100 and 20 taken off: outline only in colour 2, two pixels wide
    ASSERT_TRUE(DrawUserObject(k.c, area));
    const QRgb blue = k.User(2);
    EXPECT_GT(ColourNear(k.image, 200, 100, 1, blue), 0);
    EXPECT_GT(ColourNear(k.image, 300, 150, 1, blue), 0);
    EXPECT_EQ(ColourNear(k.image, 200, 150, 20, blue), 0);  // no fill

    UserObjectShape off = area;
    off.first = k.view.At(5, 2);  // both corners right of the chart
    off.second = k.view.At(6, 1);
    EXPECT_FALSE(DrawUserObject(k.c, off));
    UserObjectShape dot = area;
    dot.second = dot.first;
    EXPECT_FALSE(DrawUserObject(k.c, dot));
    UserObjectShape otherRoute;
    otherRoute.type = 10;
    otherRoute.shownRoute = false;
    otherRoute.first = k.view.At(0, 0);
    otherRoute.second = k.view.At(1, 0);
    EXPECT_FALSE(DrawUserObject(k.c, otherRoute));
    k.Done("overlay_user_area.png");
}

TEST(UserObjects, TheStoresRecordsDrawThroughTheChartPainters) {
    UserObjectCanvas k;
    ChartObjectPainters painters;
    painters.canvas = &k.c;
    shell::R_typ primary;
    primary.routeId = 77;
    primary.count = 3;
    primary.wp[1].number = 2;
    primary.wp[1].legCourse = 89.6f;
    painters.primary = &primary;
    const auto store = [](const GeoPoint& g, int32_t* lat, int32_t* lon) {
        *lat = userobjects::ToStoreUnitsRounded(g.lat);
        *lon = userobjects::ToStoreUnitsRounded(g.lon);
    };
    userobjects::ObjectRecord zone;
    zone.type = userobjects::kZone;
    zone.style = 24;  // outline, yellow
    store(k.view.At(0, 0), &zone.lat1, &zone.lon1);
    store(k.view.At(0.5, 0), &zone.lat2, &zone.lon2);
    painters.DrawUserObject(k.p, zone, 400, 300, 450, 300);
    userobjects::ObjectRecord linked;
    linked.type = userobjects::kRouteLinked;
    linked.style = 2;    // waypoint number
    linked.time = 77;    // owning route
    linked.valueA = 125; // 1.25 NM
    store(k.view.At(-3, -2), &linked.lat1, &linked.lon1);
    store(k.view.At(3, -2), &linked.lat2, &linked.lon2);
    painters.DrawUserObject(k.p, linked, 100, 500, 700, 500);
    k.Done("overlay_user_store.png");
    EXPECT_GT(ColourNear(k.image, 450, 300, 2, k.User(4)), 0);
    EXPECT_GT(ColourNear(k.image, 250, 500, 2, k.User(5)), 0);  // the index line in magenta

    // A record of a route not shown is not drawn.
    UserObjectCanvas other;
    painters.canvas = &other.c;
    linked.time = 78;
    painters.DrawUserObject(other.p, linked, 100, 500, 700, 500);
    other.Done("overlay_user_store_other.png");
    EXPECT_EQ(ColourNear(other.image, 250, 500, 3, other.User(5)), 0);
}

TEST(UserObjects, WithoutTheMakersSheetEverySymbolStillShows) {
    UserObjectCanvas k;
    const QImage sheet = DefaultSymbolSheet(k.colours);
    ASSERT_EQ(sheet.width(), 64 * 17);
    for (int symbol : {0, 7, 13, 49}) DrawMarkSymbol(k.c, symbol, 2, 100 + symbol * 10, 300, 0, &sheet);
    k.Done("overlay_user_default_symbols.png");
    for (int symbol : {0, 7, 13, 49}) EXPECT_GT(ColourNear(k.image, 100 + symbol * 10, 300, 7, k.User(2)), 5) << symbol;
    // Outside the symbol the chart stays as it was.
    EXPECT_EQ(ColourNear(k.image, 100, 300, 7, qRgb(0, 0, 0)), 0);
}

}  // namespace
}  // namespace overlay
