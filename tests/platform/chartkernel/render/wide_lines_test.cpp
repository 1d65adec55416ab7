// Wide lines are drawn as one-pixel strands side by side: whichever way the
// painter is handed them, each strand draws the pixels of the polyline it
// is on its own, a segment of no length none.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <vector>

#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/render/style_marks.h"

namespace chartkernel {
namespace {

constexpr int kSize = 64;

struct WideLineCase {
    const char* name;
    std::vector<QPointF> points;
};

// The strands of a wide line drawn one polyline at a time, as the plain
// painter draws them.
QImage StrandsOneByOne(const std::vector<QPointF>& points, float width) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRegion(QRegion(0, 0, kSize, kSize));
    QPen pen(ChartColour(ColourScheme::DayBright, Colour::DEPCN), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    const int strands = static_cast<int>(std::lround(width));
    const auto count = static_cast<uint32_t>(points.size());
    std::vector<QPointF> left, right;
    for (int s = 0; s < strands; ++s) {
        const double offset = s - (strands - 1) / 2.0;
        if (offset == 0) {
            painter.drawPolyline(points.data(), static_cast<int>(count));
            continue;
        }
        OffsetPolylines(points.data(), count, std::abs(offset), &left, &right);
        painter.drawPolyline(offset < 0 ? right.data() : left.data(), static_cast<int>(count));
    }
    return image;
}

QImage AsAnItem(const std::vector<QPointF>& points, float width) {
    DisplayItems items;
    DisplayItem item;
    item.kind = ItemKind::Stroke;
    item.layer = 1;
    item.colour = Colour::DEPCN;
    item.width = width;
    item.object = items.AddObject({});
    item.first = static_cast<uint32_t>(items.points().size());
    item.count = static_cast<uint32_t>(points.size());
    item.firstPart = static_cast<uint32_t>(items.parts().size());
    item.partCount = 1;
    QRectF bounds;
    for (const QPointF& p : points) {
        items.points().push_back(p);
        bounds |= QRectF(p, QSizeF(0, 0));
    }
    items.parts().push_back(item.count);
    item.bounds = bounds.adjusted(-width, -width, width, width);
    items.Add(item);
    QImage layer(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    items.PaintChartLayer(layer, ColourScheme::DayBright, QRegion(0, 0, kSize, kSize), QPoint(), 1);
    return layer;
}

TEST(WideLines, EachStrandDrawsThePixelsOfItsOwnPolyline) {
    const WideLineCase cases[] = {
        {"of no length", {{20.3, 20.7}, {20.3, 20.7}}},
        {"a hundredth of a pixel", {{20.3, 20.7}, {20.31, 20.7}}},
        {"short and slanting", {{20.3, 20.7}, {23.1, 22.2}}},
        {"along a row", {{10.2, 30.5}, {50.7, 30.5}}},
        {"down a column, backwards", {{31.5, 50.2}, {31.5, 9.9}}},
        {"near the diagonal", {{12.0, 12.0}, {40.01, 40.0}}},
        {"with a bend", {{10.0, 40.0}, {30.0, 20.0}, {50.0, 41.0}}},
    };
    for (const WideLineCase& c : cases)
        for (const float width : {2.0f, 2.5f, 4.0f}) {
            const QImage expected = StrandsOneByOne(c.points, width);
            const QImage painted = AsAnItem(c.points, width);
            EXPECT_TRUE(painted == expected) << c.name << ", " << width << " pixels wide";
        }
}

}  // namespace
}  // namespace chartkernel
