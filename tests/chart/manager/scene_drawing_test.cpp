#include <gtest/gtest.h>

#include <QPainter>

#include "chart/manager/scene_drawing.h"

using namespace chart::manager;

namespace {

TEST(SceneBitmap, DepthsAndPixelMemory) {
    struct {
        int32_t depth, device;
        QImage::Format format;
        bool bits;
    } cases[] = {
        {32, 32, QImage::Format_ARGB32_Premultiplied, true},
        {24, 32, QImage::Format_RGB888, true},
        {16, 24, QImage::Format_RGB16, true},
        {8, 32, QImage::Format_Indexed8, false},
        {8, 8, QImage::Format_Indexed8, false},
        {32, 15, QImage::Format_RGB16, false},  // a shallow device: its own format
        {4, 32, QImage::Format_ARGB32_Premultiplied, false},
    };
    for (const auto& c : cases) {
        uint8_t* bits = reinterpret_cast<uint8_t*>(1);
        auto image = CreateSceneBitmap(40, 30, c.depth, &bits, c.device);
        ASSERT_TRUE(image) << c.depth << "/" << c.device;
        EXPECT_EQ(image->size(), QSize(40, 30));
        EXPECT_EQ(image->format(), c.format) << c.depth << "/" << c.device;
        EXPECT_EQ(bits, c.bits ? image->bits() : nullptr) << c.depth << "/" << c.device;
    }
    auto palette = std::make_shared<chartkernel::ChartPalette>();
    palette->entries = {0x000000FFu, 0x00FF0000u};
    auto indexed = CreateSceneBitmap(8, 8, 8, nullptr, 32, palette);
    ASSERT_TRUE(indexed);
    ASSERT_EQ(indexed->colorCount(), 256);
    EXPECT_EQ(indexed->color(0), qRgb(255, 0, 0));
    EXPECT_EQ(indexed->color(1), qRgb(0, 0, 255));
    EXPECT_EQ(indexed->color(200), qRgb(200, 200, 200));

    // No screen to take a size from, and negative sizes.
    EXPECT_FALSE(CreateSceneBitmap(0, 30, 32, nullptr));
    EXPECT_FALSE(CreateSceneBitmap(-5, 30, 32, nullptr));
}

QRegion RegionOf(const std::vector<RegionRect>& rects) {
    QRegion r;
    for (const RegionRect& x : rects) r += QRect(x.left, x.top, x.right - x.left, x.bottom - x.top);
    return r;
}

TEST(OutlineRegion, CoversTheSamePixels) {
    const std::vector<std::vector<RegionRect>> cases = {
        {{0, 0, 10, 10}},
        {{0, 0, 10, 10}, {20, 0, 30, 10}},
        {{0, 0, 10, 10}, {0, 10, 20, 20}},
        {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}},  // a hole
        {{0, 0, 10, 10}, {0, 20, 10, 30}},
        {{5, 0, 8, 2}, {0, 2, 4, 6}, {6, 2, 12, 6}, {2, 6, 10, 9}},
    };
    for (const auto& rects : cases) {
        const auto region = CreateOutlineRegion(rects);
        ASSERT_TRUE(region) << rects.size();
        EXPECT_EQ(*region, RegionOf(rects)) << rects.size();
    }
    // From a region: a frame with a hole and a separate block.
    const QRegion frame = QRegion(0, 0, 50, 40) - QRegion(10, 10, 20, 15) + QRegion(70, 5, 10, 60);
    const auto outlined = CreateOutlineRegion(frame);
    ASSERT_TRUE(outlined);
    EXPECT_EQ(*outlined, frame);

    EXPECT_FALSE(CreateOutlineRegion(std::vector<RegionRect>{}));
    EXPECT_FALSE(CreateOutlineRegion(QRegion()));
    EXPECT_FALSE(CreateOutlineRegion(std::vector<RegionRect>{{10, 0, 5, 10}}));  // run refused
}

// A client rectangle at (100, 50), 200 x 100, with the given covered parts.
UncoveredMargins Probe(const std::vector<QRect>& covered) {
    const QRect client(100, 50, 200, 100);
    return FindUncoveredPointOfWindow(client, [&](int32_t x, int32_t y) {
        if (!client.contains(x, y)) return false;
        for (const QRect& c : covered)
            if (c.contains(x, y)) return false;
        return true;
    });
}

TEST(UncoveredPoint, MarginsAroundTheFirstUncoveredPoint) {
    EXPECT_EQ(Probe({}), (UncoveredMargins{0, 0, 0, 0}));
    // Left 80 pixels and the bottom 30 rows covered: the centre shows.
    EXPECT_EQ(Probe({QRect(100, 50, 80, 100), QRect(100, 120, 200, 30)}), (UncoveredMargins{80, 0, 0, 30}));
    // Centre covered; the first diagonal step that leaves the cover finds it.
    const UncoveredMargins m = Probe({QRect(150, 50, 100, 100)});
    EXPECT_EQ(m.left, 150);
    EXPECT_EQ(m.right, 0);
    // Covered at the centre and along all four diagonals (only a strip left
    // of the centre shows): nothing found.
    std::vector<QRect> cover = {QRect(120, 50, 180, 100), QRect(100, 50, 20, 45), QRect(100, 106, 20, 44)};
    EXPECT_EQ(Probe(cover), (UncoveredMargins{}));
    EXPECT_EQ(FindUncoveredPointOfWindow(QRect(0, 0, 0, 10), [](int32_t, int32_t) { return true; }),
              (UncoveredMargins{}));
    EXPECT_EQ(FindUncoveredPointOfWindow(nullptr), (UncoveredMargins{}));
}

}  // namespace
