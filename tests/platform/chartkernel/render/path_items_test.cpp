// The decoration paths of a pass (a cell's scale boundary and overscale
// pattern): painted in strips on several threads, one path at once, as one
// painter paints them; one reaching far is cut out of sight; a path the
// scene could not place is left out and counted, and a kernel call that
// throws answers a failure and is counted.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/render/draw_support.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/scene_geometry.h"

namespace chartkernel {
namespace {

constexpr int kWidth = 1280, kHeight = 1024;

// A cell's outline at a large scale: thousands of points, reaching every
// row (a wave across the layer, closed round below it).
QPolygonF WavyOutline(int points) {
    QPolygonF ring;
    for (int i = 0; i < points; ++i) {
        const double x = -40.0 + (kWidth + 80.0) * i / (points - 1);
        ring << QPointF(x, kHeight / 2.0 + (kHeight / 2.0 - 8.0) * std::sin(x / 37.0));
    }
    ring << QPointF(kWidth + 40.0, kHeight + 40.0) << QPointF(-40.0, kHeight + 40.0);
    return ring;
}

QPainterPath PathOf(const QPolygonF& ring) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(ring);
    path.closeSubpath();
    return path;
}

// A pass's list holding the outline stroked and the area under the
// overscale pattern, as the scale indication adds them (each call: paths
// with data of their own, never painted before).
DisplayItems Decorations(const QPainterPath& outline, const QPainterPath* area, Qt::PenStyle style = Qt::SolidLine,
                         float width = 1.0f) {
    DisplayItems items;
    DisplayItem item;
    item.priority = 3;
    item.hittable = false;
    item.object = items.AddObject({});
    if (area) {
        DisplayItem pattern = item;
        pattern.kind = ItemKind::PathFill;
        pattern.pattern = AreaPattern::Vertical;
        pattern.colour = Colour::CHGRF;
        pattern.size = 3.78f;
        pattern.bounds = area->boundingRect();
        pattern.first = items.AddPath(*area);
        items.Add(pattern);
    }
    item.kind = ItemKind::PathStroke;
    item.layer = 1;
    item.colour = Colour::CHGRD;
    item.penStyle = style;
    item.width = width;
    item.bounds = outline.boundingRect();
    item.first = items.AddPath(outline);
    items.Add(item);
    return items;
}

QImage PaintLayer(const DisplayItems& items, int strips) {
    QImage layer(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    items.PaintChartLayer(layer, ColourScheme::DayBright, QRegion(0, 0, kWidth, kHeight), QPoint(), strips);
    return layer;
}

int PaintedPixels(const QImage& layer, int row) {
    int painted = 0;
    for (int x = 0; x < layer.width(); ++x)
        if (qAlpha(layer.pixel(x, row)) != 0) ++painted;
    return painted;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
    return differing;
}

// Qt makes the form it paints a path through inside the path's shared data
// on first use, without a lock: strips painting one path at once used to
// free it under each other (a crash, or minutes of stroking freed memory).
// Many fresh lists, so that each round the strips race for a new path.
TEST(PathItems, StripsPaintOneOutlineAndPatternAtOnceAsOnePainterDoes) {
    const QPolygonF outline = WavyOutline(20000);
    QPolygonF area;
    for (int i = 0; i < 20000; ++i) {
        const double a = 2.0 * M_PI * i / 20000;
        area << QPointF(kWidth / 2.0 + 700.0 * std::cos(a), kHeight / 2.0 + 600.0 * std::sin(a));
    }
    const QPainterPath areaPath = PathOf(area);
    const QImage one = PaintLayer(Decorations(PathOf(outline), &areaPath), 1);
    for (const int row : {0, kHeight / 2, kHeight - 1}) ASSERT_GT(PaintedPixels(one, row), 0) << row;
    const uint64_t leftOut = SharedDrawingFaults().pathsLeftOut.load();
    for (int round = 0; round < 150; ++round) {
        const QPainterPath freshArea = PathOf(area);
        const DisplayItems items = Decorations(PathOf(outline), &freshArea);
        const QImage split = PaintLayer(items, 8);
        ASSERT_EQ(DifferingPixels(split, one), 0) << "round " << round;
    }
    EXPECT_EQ(SharedDrawingFaults().pathsLeftOut.load(), leftOut);
}

// A path with a point the scene could not place is left out and counted,
// whole or in strips; a long dashed or wide outline (millions of pixels,
// within reach) is drawn where it crosses the layer and not counted.
TEST(PathItems, APathTheSceneCannotPlaceIsLeftOutAndCounted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QPointF far;
        Qt::PenStyle style;
        float width;
        bool leftOut;
    };
    const Case cases[] = {
        {"not a number", QPointF(nan, 300), Qt::SolidLine, 1.0f, true},
        {"infinite", QPointF(600, -inf), Qt::SolidLine, 1.0f, true},
        {"far beyond any screen", QPointF(-3e9, 300), Qt::SolidLine, 1.0f, true},
        {"long and dashed", QPointF(-4e6, 300), Qt::DashLine, 1.0f, false},
        {"long, dashed and wide", QPointF(-4e6, 300), Qt::DashLine, 3.0f, false},
    };
    for (const Case& c : cases)
        for (const int strips : {1, 4}) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(strips) + " strips");
            // Made as the portrayal makes them: a polygon takes any point
            // but its first (moveTo and lineTo drop one that is not finite).
            const QPainterPath outline =
                PathOf(QPolygonF({QPointF(640, 700), c.far, QPointF(4e6, 300), QPointF(4e6, 700)}));
            const QPainterPath area = PathOf(QPolygonF({QPointF(100, 100), c.far, QPointF(400, 900)}));
            const uint64_t before = SharedDrawingFaults().pathsLeftOut.load();
            const QImage layer =
                PaintLayer(Decorations(outline, c.leftOut ? &area : nullptr, c.style, c.width), strips);
            const uint64_t counted = SharedDrawingFaults().pathsLeftOut.load() - before;
            if (c.leftOut) {
                EXPECT_EQ(counted, 2u);  // the outline and the area
                EXPECT_EQ(PaintedPixels(layer, 300) + PaintedPixels(layer, 700), 0);
            } else {
                EXPECT_EQ(counted, 0u);
                EXPECT_GT(PaintedPixels(layer, 300), kWidth / 4) << "the dashes along the top edge";
                EXPECT_GT(PaintedPixels(layer, 700), kWidth / 4) << "the bottom edge";
            }
        }
}

// At the largest scales a cell's coverage reaches millions of pixels out:
// its outline and area are cut far out of sight, to what a painter takes
// at once, and draw as the whole did where the whole could be drawn.
TEST(PathItems, ADecorationReachingFarIsCutOutOfSightAndDrawsTheSame) {
    const QRectF reach = QRectF(0, 0, kWidth, kHeight).adjusted(-65536, -65536, 65536, 65536);
    for (const double far : {3e6, 5e7}) {
        SCOPED_TRACE(far);
        const QPainterPath outline =
            PathOf(QPolygonF({QPointF(640, 700), QPointF(-far, 300), QPointF(far, 300), QPointF(far, far)}));
        const QPainterPath area = PathOf(QPolygonF({QPointF(100, 100), QPointF(-far, 900), QPointF(400, 900)}));
        const QPainterPath cutOutline = CutToReach(outline, reach, true);
        const QPainterPath cutArea = CutToReach(area, reach, false);
        for (const QPainterPath* cut : {&cutOutline, &cutArea}) {
            EXPECT_TRUE(reach.contains(cut->boundingRect())) << cut->boundingRect().left();
            EXPECT_LT(cut->elementCount(), 20);
        }
        const uint64_t before = SharedDrawingFaults().pathsLeftOut.load();
        const QImage drawn = PaintLayer(Decorations(cutOutline, &cutArea), 4);
        EXPECT_EQ(SharedDrawingFaults().pathsLeftOut.load(), before);
        EXPECT_GT(PaintedPixels(drawn, 300), kWidth / 2) << "the outline's top edge";
        EXPECT_GT(PaintedPixels(drawn, 800), 10) << "the pattern";
        if (far < 1e7) {
            EXPECT_EQ(DifferingPixels(drawn, PaintLayer(Decorations(outline, &area), 1)), 0);
        }
    }
    // Within reach, or holding a point that is not finite: as it was.
    const QPainterPath near = PathOf(WavyOutline(50));
    EXPECT_EQ(CutToReach(near, reach, true), near);
    const QPainterPath broken =
        PathOf(QPolygonF({QPointF(0, 0), QPointF(std::numeric_limits<double>::quiet_NaN(), 5), QPointF(9e9, 0)}));
    EXPECT_EQ(CutToReach(broken, reach, true).elementCount(), broken.elementCount());
}

// What a kernel call's body throws (a portrayal run's failure comes back to
// it) is answered as a failure code and counted by its kind.
TEST(DrawingFaults, AKernelCallThatThrowsAnswersAFailureCountedByKind) {
    struct Case {
        const char* name;
        void (*body)();
        HRESULT answer;
        win::FailureKind kind;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, win::FailureKind::OutOfMemory},
        {"system error", [] { throw std::system_error(std::make_error_code(std::errc::io_error)); }, E_FAIL,
         win::FailureKind::System},
        {"error", [] { throw std::runtime_error("portrayal"); }, E_FAIL, win::FailureKind::Standard},
        {"anything else", [] { throw 7; }, E_FAIL, win::FailureKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = SharedDrawingFaults().failedCalls.Count(c.kind);
        const uint64_t total = SharedDrawingFaults().failedCalls.Total();
        EXPECT_EQ(draw_support::Guarded([&]() -> HRESULT {
                      c.body();
                      return S_OK;
                  }),
                  c.answer);
        EXPECT_EQ(SharedDrawingFaults().failedCalls.Count(c.kind), before + 1);
        EXPECT_EQ(SharedDrawingFaults().failedCalls.Total(), total + 1);
    }
    const uint64_t total = SharedDrawingFaults().failedCalls.Total();
    EXPECT_EQ(draw_support::Guarded([] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(SharedDrawingFaults().failedCalls.Total(), total);
}

}  // namespace
}  // namespace chartkernel
