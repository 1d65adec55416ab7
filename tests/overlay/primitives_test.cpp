// The overlay's drawing primitives on a plain bitmap.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "overlay/dirty_rect.h"
#include "overlay/draw_primitives.h"
#include "overlay/overlay_colours.h"
#include "fake_view.h"

namespace overlay {
namespace {

using test::ColourNear;
using test::FakeView;

int CountColour(const QImage& image, QRgb colour) {
    return ColourNear(image, image.width() / 2, image.height() / 2, 2000, colour);
}

TEST(DrawStyledLine, EqualEndsLeaveTheCanvasUntouched) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::green, 1, Qt::DotLine));
    DrawStyledLine(p, Qt::red, kDash, 10, 10, 10, 10, 3);
    EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    EXPECT_EQ(p.pen().style(), Qt::DotLine);
    p.end();
    EXPECT_EQ(CountColour(image, qRgb(255, 0, 0)), 0);
}

// A patterned wide line is parallel one-pixel lines: 3 for width 2, 5 for
// 3, 7 for 4 and more; a solid line is one line of the width.
TEST(DrawStyledLine, PatternedWidthsAreParallelLines) {
    struct Case {
        int style, width, rows;
    } cases[] = {{kDash, 2, 2}, {kDash, 3, 3}, {kDash, 5, 3}, {kSolid, 1, 1}};
    for (const Case& k : cases) {
        QImage image(100, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        DrawStyledLine(p, Qt::red, k.style, 10, 10, 90, 10, k.width);
        EXPECT_EQ(p.pen().style(), Qt::SolidLine);
        p.end();
        int rows = 0;
        for (int y = 0; y < 20; ++y)
            if (image.pixel(12, y) == qRgb(255, 0, 0) || image.pixel(13, y) == qRgb(255, 0, 0)) ++rows;
        EXPECT_EQ(rows, k.rows) << "style " << k.style << " width " << k.width;
    }
}

TEST(DrawLegLabel, ShortOrHiddenLegsGetNoLabels) {
    FakeView view(60, 10, 100);
    QImage image = test::WhiteBitmap(view);
    QPainter p(&image);
    DirtyRect dirty;
    std::vector<InfoLabel> labels;
    OverlayCanvas c{p, view, view.Measures(), OverlayColours(), dirty, true, nullptr, &labels};
    EXPECT_FALSE(DrawLegLabel(c, "090T", "12.0kn", true, false, 90, QPoint(100, 100), QPoint(250, 100)));
    EXPECT_TRUE(DrawLegLabel(c, "090T", "12.0kn", true, true, 90, QPoint(100, 100), QPoint(250, 100)));
    EXPECT_FALSE(DrawLegLabel(c, "a", "b", true, true, 90, QPoint(-500, -100), QPoint(-100, -100)));
    // One end outside: the middle of the visible part; course -45 counts as 315 (d = -15).
    labels.clear();
    ASSERT_TRUE(DrawLegLabel(c, "A", "", true, false, -45, QPoint(-400, 300), QPoint(400, 300)));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].x, 200 - 25);
    EXPECT_EQ(labels[0].y, 300 + 15);
}

TEST(DrawDirectionArrows, TipsStepEightPixelsBack) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    DrawDirectionArrows(p, 3, 0, 50, 30, 0, 1.0);
    p.end();
    for (int tipY : {30, 38, 46}) EXPECT_EQ(image.pixel(50, tipY), qRgb(0, 0, 0)) << tipY;
    EXPECT_EQ(image.pixel(50, 60), qRgb(255, 255, 255));
}

TEST(DrawTextBox, NoBackgroundDrawsOnlyText) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const int w = DrawTextBox(p, 10, 10, std::nullopt, "W", Qt::blue, false, 1.0);
    EXPECT_GT(w, 0);
    EXPECT_EQ(p.brush().style(), Qt::NoBrush);
    p.end();
    // No frame at the box's top edge (two pixels below the top).
    EXPECT_EQ(image.pixel(10 + w / 2 + 2, 12), qRgb(255, 255, 255));
    QImage boxed(200, 60, QImage::Format_RGB32);
    boxed.fill(Qt::white);
    QPainter q(&boxed);
    DrawTextBox(q, 10, 10, QColor(Qt::yellow), "W", Qt::blue, false, 1.0);
    q.end();
    EXPECT_EQ(boxed.pixel(10 + w / 2 + 2, 12), QColor(Qt::blue).rgb());
}

TEST(DirtyRect, FirstBoxIsTakenThenUnionClamped) {
    DirtyRect d;
    d.SetScreen(100, 80);
    d.Add(-10, -10, 5, 5);
    EXPECT_EQ(d.Rect(), (PixelRect{-10, -10, 5, 5}));
    d.Add(90, 70, 120, 90);
    EXPECT_EQ(d.Rect(), (PixelRect{0, 0, 100, 80}));
}

}  // namespace
}  // namespace overlay
