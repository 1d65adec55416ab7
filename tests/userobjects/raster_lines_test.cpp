#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <random>

#include "userobjects/raster_lines.h"

namespace userobjects::test {
namespace {

// Dense lines and squares anywhere on the canvas, also across its edges,
// come out as the plain one-pixel strokes would draw them.
struct Canvas {
    QImage::Format format;
    QColor background;
};
const Canvas kCanvases[] = {
    {QImage::Format_ARGB32_Premultiplied, QColor(255, 255, 255)},
    {QImage::Format_ARGB32_Premultiplied, QColor(0, 0, 0, 0)},
    {QImage::Format_RGB32, QColor(20, 40, 60)},
};

QImage Blank(const Canvas& c) {
    QImage image(300, 200, c.format);
    image.fill(c.background);
    return image;
}

// A zigzag of short legs east from (x, y), as a dense route draws at a
// small scale.
QPolygon Zigzag(std::mt19937& random, int x, int y, int points) {
    std::uniform_int_distribution<int> step(1, 4), wobble(-2, 2);
    QPolygon line;
    for (int i = 0; i < points; ++i) {
        line << QPoint(x, y + wobble(random));
        x += step(random);
    }
    return line;
}

TEST(RasterLinesTest, AWideLineMatchesItsThreeOnePixelPasses) {
    std::mt19937 random(17);
    // Inside the canvas, near its edges and across them.
    const QPoint starts[] = {{20, 100}, {5, 8}, {40, 190}, {-30, 50}, {150, 2}, {100, 197}, {250, 100}};
    for (const Canvas& canvas : kCanvases) {
        for (const QPoint start : starts) {
            const QPolygon line = Zigzag(random, start.x(), start.y(), 60);
            QImage fast = Blank(canvas), expected = Blank(canvas);
            {
                QPainter p(&fast);
                p.setPen(QPen(QColor(180, 90, 0), 2));
                WideLinePainter wide;
                wide.Draw(p, line);
                EXPECT_EQ(p.pen().width(), 2);  // the caller's pen is kept
            }
            {
                QPainter p(&expected);
                p.setPen(QPen(QColor(180, 90, 0), 1));
                for (const QPoint shift : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)})
                    p.drawPolyline(line.translated(shift));
            }
            EXPECT_TRUE(fast == expected) << "start " << start.x() << "," << start.y() << " format " << canvas.format;
        }
    }
}

TEST(RasterLinesTest, WaypointSquaresMatchTheirOutlinesAlsoAtTheEdges) {
    // Apart from each other, so that no square hides another's pixels.
    QVector<QPoint> centres;
    for (int x = -4; x < 310; x += 11) centres << QPoint(x, -1 + x % 5) << QPoint(x, 100) << QPoint(x, 197 + x % 5);
    for (int y = 10; y < 190; y += 11) centres << QPoint(-2 + y % 7, y) << QPoint(296 + y % 7, y);
    for (const Canvas& canvas : kCanvases) {
        for (const bool smooth : {false, true}) {
            QImage fast = Blank(canvas), expected = Blank(canvas);
            {
                QPainter p(&fast);
                p.setRenderHint(QPainter::Antialiasing, smooth);
                p.setPen(QPen(QColor(0, 60, 220), 1));
                DrawWaypointSquares(p, centres);
                EXPECT_EQ(p.pen().style(), Qt::SolidLine);
                EXPECT_EQ(p.brush().style(), Qt::NoBrush);
            }
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::Antialiasing, smooth);
                p.setPen(QPen(QColor(0, 60, 220), 1));
                for (const QPoint c : centres) {
                    p.drawRect(QRect(c.x() - 3, c.y() - 3, 6, 6));
                    p.drawRect(QRect(c.x() - 2, c.y() - 2, 4, 4));
                }
            }
            EXPECT_TRUE(fast == expected) << "format " << canvas.format << " smooth " << smooth;
        }
    }
}

}  // namespace
}  // namespace userobjects::test
