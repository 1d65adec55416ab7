// The mini map: own ship and vector, the main chart's frame in overview
// mode, the frame dragged to move the main chart, zoom clicks.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "overlay/mini_map.h"
#include "fake_view.h"

namespace overlay {
namespace {

using test::ColourNear;
using test::FakeView;

TEST(MiniMap, FrameOwnShipAndDrag) {
    FakeView mini(60, 10, 5, 200, 150), main(60, 10, 100, 800, 600);
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    const OverlayColours colours;
    MiniMapInputs in;
    in.overview = true;
    in.ownShipKnown = true;
    in.ownShip = mini.At(-5, -5);
    in.vectorEnd = mini.At(-3, -3);
    MiniMap map;
    {
        QPainter p(&image);
        map.Draw(p, mini, &main, in, colours);
    }
    image.save(test::PicturePath("overlay_mini_map.png"));
    const QRgb arpat = colours.Of(Token::ARPAT).rgb();
    // The main chart (8 x 6 NM) is a 40 x 30 pixel frame around the middle.
    EXPECT_GT(ColourNear(image, 100, 60, 1, arpat), 0);
    EXPECT_GT(ColourNear(image, 80, 75, 1, arpat), 0);
    EXPECT_EQ(ColourNear(image, 100, 75, 5, arpat), 0);
    // The own ship: red ring of radius 8 at 25 pixels south-west of the middle.
    EXPECT_GT(ColourNear(image, 75 + 8, 100, 1, colours.User(1).rgb()), 0);

    // A left press and a move of 15 pixels drags the frame.
    map.MouseDown(true, 100, 75, true);
    EXPECT_FALSE(map.MouseMove(105, 75, true));
    EXPECT_TRUE(map.MouseMove(115, 75, true));
    EXPECT_EQ(map.Offset(), QPoint(15, 0));
    image.fill(Qt::white);
    {
        QPainter p(&image);
        map.Draw(p, mini, &main, in, colours);
    }
    EXPECT_GT(ColourNear(image, 95, 75, 1, arpat), 0);
    GeoPoint moved;
    map.moveMain = [&](const GeoPoint& g) { moved = g; };
    map.MouseUp(true, 115, 75, true, mini, &main);
    double d = 0, b = 0;
    RL_InvPosComputation(main.Centre(), moved, &d, &b);
    // 15 mini-map pixels east at 5 pixels per NM, within a pixel of the mini map.
    EXPECT_NEAR(d, 3, 0.25);
    EXPECT_NEAR(rad2deg(b), 90, 5);
    EXPECT_FALSE(map.Dragging());
}

TEST(MiniMap, ZoomClicksStayWithinTheModeLimits) {
    MiniMap map;
    EXPECT_EQ(map.Click(true, 2, false), 2);
    EXPECT_EQ(map.Click(false, 13, false), 13);
    EXPECT_EQ(map.Click(true, 5, false), 4);
    EXPECT_EQ(map.Click(false, 12, false), 13);
    EXPECT_EQ(map.Click(false, 20, true), 20);
    EXPECT_EQ(map.Click(true, 0, true), 0);
    // A press without a drag in overview mode zooms in on release; in own-ship mode at once.
    int steps = 0;
    map.zoom = [&](int step) { steps += step; };
    map.MouseDown(false, 10, 10, true);
    map.MouseDown(true, 10, 10, false);
    EXPECT_EQ(steps, 0);
    FakeView mini(60, 10, 5, 200, 150);
    map.MouseDown(true, 10, 10, true);
    map.MouseUp(true, 12, 11, true, mini, nullptr);
    EXPECT_EQ(steps, -1);
}

}  // namespace
}  // namespace overlay

#include <array>
#include <memory>

#include "overlay/chart_layer_drawings.h"

namespace overlay {
namespace {

TEST(ChartLayerDrawings, TrailsAndNorthArrow) {
    FakeView view(60, 10, 100);
    QImage image = test::WhiteBitmap(view);
    QPainter p(&image);
    DirtyRect dirty;
    const OverlayColours colours;
    OverlayCanvas c{p, view, view.Measures(), colours, dirty, true};
    auto table = std::make_unique<std::array<shell::Arpa_typ, shell::kTargetSlots>>();
    for (shell::Arpa_typ& t : *table) t.slotInUse = -1;
    shell::Arpa_typ& t = (*table)[0];
    t.slotInUse = 257000001;
    t.kind = 4;
    t.active = 1;
    t.historyCount = 10;
    for (int k = 0; k < 10; ++k) {
        const GeoPoint g = view.At(-0.2 * k, 0);
        t.history[k][0] = g.lon;
        t.history[k][1] = g.lat;
    }
    TrailSettings s;
    s.dots = 3;
    DrawTargetTrails(c, *table, s, [](int, bool) { return true; });
    DrawNorthArrow(c);
    p.end();
    image.save(test::PicturePath("overlay_chart_layer.png"));
    const QRgb arpat = colours.Of(Token::ARPAT).rgb();
    // With 3 dots and 10 history points: dots at points 9, 8 and 7, none at 6.
    for (int k : {9, 8, 7}) EXPECT_GT(ColourNear(image, 400 - 20 * k - 1, 300 - 1, 1, arpat), 0) << k;
    EXPECT_EQ(ColourNear(image, 400 - 20 * 6 - 1, 300 - 1, 1, arpat), 0);
    // The north arrow's tip 42 pixels above (50, 50) carries the "N"; its body in UINFB and DNGHL.
    EXPECT_GT(ColourNear(image, 50, 50 - 20, 3, colours.Of(Token::DNGHL).rgb()) +
                  ColourNear(image, 50, 50 - 20, 3, colours.Of(Token::UINFB).rgb()),
              0);
}

}  // namespace
}  // namespace overlay
