// Lines go to the painter in runs of segments: wide ones as one-pixel
// strands side by side, thin ones one item after another. Whichever way the
// painter is handed them, each draws the pixels of the polyline it is on
// its own, in the same order, a segment of no length none.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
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

void AddLine(DisplayItems& items, const std::vector<QPointF>& points, float width, Colour colour = Colour::DEPCN) {
    DisplayItem item;
    item.kind = ItemKind::Stroke;
    item.layer = 1;
    item.colour = colour;
    item.width = width;
    item.object = items.AddObject({});
    item.first = static_cast<uint32_t>(items.points().size());
    item.count = static_cast<uint32_t>(points.size());
    item.firstPart = static_cast<uint32_t>(items.parts().size());
    item.partCount = 1;
    for (const QPointF& p : points) items.points().push_back(p);
    items.parts().push_back(item.count);
    item.bounds =
        QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect().adjusted(-width, -width, width, width);
    items.Add(item);
}

QImage PaintLayer(const DisplayItems& items) {
    QImage layer(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    items.PaintChartLayer(layer, ColourScheme::DayBright, QRegion(0, 0, kSize, kSize), QPoint(), 1);
    return layer;
}

TEST(LinePainting, WideStrandsDrawThePixelsOfTheirOwnPolylines) {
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
            DisplayItems items;
            AddLine(items, c.points, width);
            const QImage painted = PaintLayer(items);
            EXPECT_TRUE(painted == expected) << c.name << ", " << width << " pixels wide";
        }
}

// Thin lines of two colours crossing and touching, short segments and one
// of no length among them: painted in runs, as each item's polyline alone.
TEST(LinePainting, ThinLinesInRunsDrawThePixelsOfEachOnItsOwn) {
    struct ThinLine {
        std::vector<QPointF> points;
        Colour colour;
    };
    const ThinLine lines[] = {
        {{{5.2, 5.7}, {40.3, 12.1}, {58.0, 50.5}}, Colour::DEPCN},
        {{{6.0, 30.0}, {6.0, 30.0}, {30.4, 31.0}}, Colour::DEPCN},
        {{{30.4, 31.0}, {30.41, 31.0}, {30.9, 58.2}}, Colour::CHBLK},
        {{{58.7, 3.3}, {3.1, 60.2}}, Colour::CHBLK},
        {{{10.5, 50.5}, {50.5, 50.5}}, Colour::DEPCN},
        {{{20.0, 5.0}, {21.0, 60.0}, {22.0, 5.0}, {23.0, 60.0}}, Colour::CHBLK},
    };
    DisplayItems items;
    for (const ThinLine& line : lines) AddLine(items, line.points, 1.0f, line.colour);
    QImage expected(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRegion(QRegion(0, 0, kSize, kSize));
        for (const ThinLine& line : lines) {
            QPen pen(ChartColour(ColourScheme::DayBright, line.colour), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
        }
    }
    EXPECT_TRUE(PaintLayer(items) == expected);
}

}  // namespace
}  // namespace chartkernel
