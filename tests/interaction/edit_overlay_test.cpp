// The overlays of what is being edited, drawn on a white picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "interaction/edit_overlay.h"
#include "interaction_fixture.h"

namespace interaction::test {
namespace {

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
    static QString Picture(const char* name) {
        QString dir = qEnvironmentVariable("PELVO_TEST_PNG_DIR");
        return (dir.isEmpty() ? QDir::tempPath() : dir) + "/" + name;
    }
};

TEST_F(EditOverlayTest, RouteBeingDrawnAndPointBeingMoved) {
    StartRouteDraw();
    for (ScreenPoint p : {ScreenPoint{100, 100}, ScreenPoint{300, 150}}) Click(p);
    s.cursorPoint = {500, 300};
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

}  // namespace
}  // namespace interaction::test
