// Search grids and NAVTEX position markers on the chart layer.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "overlay/chart_notices.h"
#include "fake_view.h"

namespace overlay {
namespace {

using test::ColourNear;
using test::FakeView;

TEST(SearchGrid, NorthGridSpreadsWestFromTheOrigin) {
    FakeView view(60, 10, 100);
    QImage image = test::WhiteBitmap(view);
    QPainter p(&image);
    DirtyRect dirty;
    const OverlayColours colours;
    OverlayCanvas c{p, view, view.Measures(), colours, dirty, true};
    // Spacing 0.2 NM (20 pixels): long lines from (600, 500) north, 16 cells long.
    DrawSearchGrid(c, SearchGridSet{view.At(2, -2), 2, 0});
    p.end();
    image.save(test::PicturePath("overlay_search_grid.png"));
    const QRgb ninfo = colours.Of(Token::NINFO).rgb();
    EXPECT_GT(ColourNear(image, 600, 500 - 160, 1, ninfo), 0);        // first long line, half way
    EXPECT_GT(ColourNear(image, 600 - 220, 500 - 160, 1, ninfo), 0);  // the twelfth, 11 cells west
    EXPECT_EQ(ColourNear(image, 600 + 30, 500 - 160, 5, ninfo), 0);   // nothing east of the origin
}

TEST(NavtexMarkers, ColoursOrderAndListedPositions) {
    FakeView view(60, 10, 100);
    QImage image = test::WhiteBitmap(view);
    QPainter p(&image);
    DirtyRect dirty;
    const OverlayColours colours;
    OverlayCanvas c{p, view, view.Measures(), colours, dirty, true};
    std::vector<shell::navtexmsgtyp> store(3);
    const GeoPoint a = view.At(-2, 1), b = view.At(2, 1);
    store[0].position[0] = a.lon;
    store[0].position[1] = a.lat;
    store[0].flag4 = 1;
    store[0].kept = 1;
    store[0].read = 1;
    std::snprintf(store[0].code, sizeof store[0].code, "LA01");
    store[1].position[0] = b.lon;
    store[1].position[1] = b.lat;
    store[1].flag4 = 1;
    std::snprintf(store[1].code, sizeof store[1].code, "LA02");
    for (double e : {-1.0, 0.0, 1.0}) {
        const GeoPoint g = view.At(e, -1.5);
        store[1].positions.push_back({g.lon, g.lat});
    }
    store[2].flag4 = 1;  // no position: skipped
    DrawNavtexMarkers(c, store, -1);
    p.end();
    image.save(test::PicturePath("overlay_navtex.png"));
    // Kept and read: UINFB at its position; three listed boxes in SNDG2, none at the main position.
    EXPECT_GT(ColourNear(image, 200, 200, 15, colours.Of(Token::UINFB).rgb()), 0);
    for (int x : {300, 400, 500}) EXPECT_GT(ColourNear(image, x, 450, 15, colours.Of(Token::SNDG2).rgb()), 0);
    EXPECT_EQ(ColourNear(image, 600, 200, 15, colours.Of(Token::SNDG2).rgb()), 0);
    EXPECT_EQ(store[1].screenPoints.size(), 3u);
    EXPECT_TRUE(store[0].screenPoints.empty());
}

TEST(NavtexMarkers, ShownWithTheSettingAndButtonAndAtCloseRangeOnlyWithoutTheWindow) {
    const struct {
        bool setting, button;
        int zoom;
        bool window, shown;
    } cases[] = {
        {true, true, 17, true, true},   {true, true, 18, true, false}, {true, true, 18, false, true},
        {false, true, 10, false, false}, {true, false, 10, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavtexMarkersShown(c.setting, c.button, c.zoom, c.window), c.shown)
            << c.setting << c.button << c.zoom << c.window;
}

}  // namespace
}  // namespace overlay

#include "overlay/small_drawers.h"

namespace overlay {
namespace {

TEST(SmallDrawers, StreamArrowTextPanelAndWeatherText) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 1));
    p.setBrush(Qt::blue);
    // 0.5 kn gives the least arrow (2 mm: 7 pixels at 3937 pixels per metre), pointing north.
    DrawTideStreamArrow(&p, QPoint(50, 50), 3937, 0.5, 0);
    // 8 kn the longest (10 mm: 39 pixels), pointing east.
    DrawTideStreamArrow(&p, QPoint(100, 100), 3937, 8, M_PI / 2);
    DrawTideHeightSymbol(&p, QPoint(200, 50), 3937);
    EXPECT_TRUE(DrawTextPanel(p, 10, 150, "", Qt::white, Qt::black).isNull());
    const QRect r = DrawTextPanel(p, 150, 120, "Wind: 12 m/s\nWave: 2.5 m", Qt::white, Qt::black);
    p.end();
    image.save(test::PicturePath("overlay_small_drawers.png"));
    EXPECT_EQ(image.pixel(50, 50 - 6), QColor(Qt::blue).rgb());
    EXPECT_EQ(image.pixel(50, 50 - 9), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100 + 37, 100), QColor(Qt::blue).rgb());
    EXPECT_GT(r.height(), 20);
}

}  // namespace
}  // namespace overlay
