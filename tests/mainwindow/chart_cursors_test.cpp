// The program's cursors: the pixel recolouring behind the scheme's chart
// cross, cursors made from pictures with a transparent colour, and the
// cross's colour per scheme.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "mainwindow/chart_cursors.h"

using namespace mainwindow;

namespace {

constexpr QRgb kRed = 0xFFFF0000;  // 0x0000FF as the chart's tables write it

TEST(ChartCursors, RecolouringReadsEachPixelAgainForEveryRow) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, kRed);
    image.setPixel(1, 0, 0xFF00FF00);  // green
    // Red becomes green by the first row, and that green black by the second.
    const uint32_t from[] = {0x0000FF, 0x00FF00};
    const uint32_t to[] = {0x00FF00, 0x000000};
    RecolorImage(image, from, to);
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000);
    EXPECT_EQ(image.pixel(1, 0), 0xFF000000);

    // Lists that do not pair up change nothing.
    image.setPixel(0, 0, kRed);
    const uint32_t one[] = {0x0000FF};
    RecolorImage(image, one, std::span<const uint32_t>());
    RecolorImage(image, one, from);
    EXPECT_EQ(image.pixel(0, 0), kRed);
}

TEST(ChartCursors, TheTransparentColourIsLeftOutOfTheCursor) {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(0xFF0000FF);  // 0xFF0000, the pictures' transparent blue
    const auto clear = CursorFromImage(image, ChartCursors::kTransparent, 16, 16);
    ASSERT_TRUE(clear.has_value());
    const QImage shown = clear->pixmap().toImage();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(31, 31)), 0);
    EXPECT_EQ(clear->hotSpot(), QPoint(16, 16));

    image.setPixel(3, 4, kRed);
    const QImage marked = CursorFromImage(image, ChartCursors::kTransparent, 16, 16)->pixmap().toImage();
    EXPECT_EQ(marked.pixel(3, 4), kRed);
    EXPECT_EQ(qAlpha(marked.pixel(4, 4)), 0);
    EXPECT_FALSE(CursorFromImage(QImage(), ChartCursors::kTransparent, 0, 0).has_value());
}

TEST(ChartCursors, EachSchemesCrossTakesTheChartsCursorColourOnce) {
    // The addition carries from red into green.
    EXPECT_EQ(SchemeCursorColour(0x0000F0, 1), 0x000900u);
    EXPECT_EQ(SchemeCursorColour(0x0000F0, 2), 0x102130u);
    EXPECT_EQ(SchemeCursorColour(0x0000F0, 0), 0x0000F0u);

    ChartCursors cursors;
    for (int n : {5, 6, 7, 8, 9, 17, 18, 19, 20, 21, 22, 23, 24, 25}) EXPECT_NE(cursors.Get(n), nullptr) << n;
    EXPECT_EQ(cursors.Get(13), nullptr);
    EXPECT_TRUE(cursors.BuildScheme(2, 0x0000F0));
    EXPECT_FALSE(cursors.BuildScheme(2, 0x00FF00)) << "a scheme's cursors are made once a run";
    ASSERT_NE(cursors.Get(13), nullptr);
    ASSERT_NE(cursors.Get(16), nullptr);
    EXPECT_TRUE(cursors.SchemeBuilt(2));
    EXPECT_FALSE(cursors.SchemeBuilt(1));

    // The cross is drawn in the night's cursor colour where the picture marks it.
    const QImage picture = ChartCursors::EcdisPicture();
    const QImage night = cursors.Get(13)->pixmap().toImage();
    int marked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == kRed) {
                ++marked;
                EXPECT_EQ(night.pixel(x, y), 0xFF302110u) << x << "," << y;  // 0x102130 as the picture writes it
            }
    EXPECT_GT(marked, 20);
    // The centre is left open, so the chart under it shows.
    EXPECT_EQ(qAlpha(night.pixel(16, 16)), 0);
}

// Every cursor on a chart-like ground, grabbed to look at.
TEST(ChartCursors, SheetOfEveryCursor) {
    ChartCursors cursors;
    cursors.BuildScheme(0, 0x000000);
    cursors.BuildScheme(2, 0x0000F0);
    const int numbers[] = {5, 6, 7, 8, 9, 17, 18, 19, 20, 21, 22, 23, 24, 25, 11, 14, 13, 16};
    QImage sheet(40 * 9, 40 * 2, QImage::Format_RGB32);
    sheet.fill(QColor(0xC9, 0xED, 0xFC));  // the day chart's shallow water
    QPainter p(&sheet);
    int i = 0;
    for (int n : numbers) {
        const QCursor* cursor = cursors.Get(n);
        ASSERT_NE(cursor, nullptr) << n;
        p.drawPixmap(4 + 40 * (i % 9), 4 + 40 * (i / 9), cursor->pixmap());
        ++i;
    }
    p.end();
    QDir().mkpath(PELVO_MAINWINDOW_PNG_DIR);
    EXPECT_TRUE(sheet.save(PELVO_MAINWINDOW_PNG_DIR "/chart_cursors.png"));
}

}  // namespace
