// A kept cell's points packed into 8 bytes each come into a pass where the
// same points unpacked would: within a thousandth of a pixel for a cell of
// an overview or a harbour view, and well under a pixel for one that spans
// tens of thousands of pixels (a berthing scale).

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/chartkernel/render/display_items.h"

namespace chartkernel {
namespace {

// A cell's list of `lines` lines of 4 points each, anywhere in `extent`
// from `corner`, with points in fractions of a pixel.
DisplayItems LinesIn(QPointF corner, double extent, int lines) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> within(0.0, extent);
    DisplayItems list;
    for (int l = 0; l < lines; ++l) {
        DisplayItem item;
        item.kind = ItemKind::Stroke;
        item.layer = 1;
        item.first = static_cast<uint32_t>(list.points().size());
        const QPointF at = corner + QPointF(within(random), within(random));
        for (QPointF p : {QPointF(0, 0), QPointF(0.37, 0.11), QPointF(2.9, -1.3), QPointF(5.013, 4.2)})
            list.points().push_back(at + p);
        item.count = 4;
        item.firstPart = static_cast<uint32_t>(list.parts().size());
        list.parts().push_back(4);
        item.partCount = 1;
        item.bounds = QRectF(at - QPointF(1, 3), QSizeF(7, 9));
        list.Add(item);
    }
    return list;
}

TEST(PackedPoints, AKeptCellsPointsComeWhereTheyWereAtAnyStretch) {
    struct Case {
        const char* view;
        QPointF corner;
        double extent;
        double tolerance;  // pixels
    };
    const Case cases[] = {
        {"overview: a cell of a few pixels far from the scene's origin", {-1800.25, 2950.5}, 12.0, 1e-3},
        {"harbour: a cell across a scene", {40.0, -300.0}, 3000.0, 1e-3},
        {"berthing: a cell of tens of thousands of pixels", {-20000.0, -15000.0}, 40000.0, 1e-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const DisplayItems plain = LinesIn(c.corner, c.extent, 50);
        DisplayItems packed = LinesIn(c.corner, c.extent, 50);
        const size_t bytesBefore = packed.Bytes();
        packed.PackPoints();
        EXPECT_TRUE(packed.PointsPacked());
        EXPECT_TRUE(packed.points().empty()) << "the 16-byte points are let go";
        EXPECT_LT(packed.Bytes(), bytesBefore);
        for (const double scale : {1.0, 0.55, 1.8}) {
            SCOPED_TRACE(scale);
            const QPointF shift(-30.25, 712.5);
            DisplayItems fromPlain, fromPacked;
            fromPlain.AddKept({DisplayItems::KeptPart{&plain, shift, -1, 1, scale}});
            fromPacked.AddKept({DisplayItems::KeptPart{&packed, shift, -1, 1, scale}});
            // The pass keeps them packed, and reads them where they were.
            EXPECT_TRUE(fromPacked.points().empty());
            EXPECT_EQ(fromPacked.PackedPointCount(), fromPlain.points().size());
            ASSERT_EQ(fromPacked.items().size(), fromPlain.items().size());
            for (size_t i = 0; i < fromPlain.items().size(); ++i) {
                const DisplayItem& x = fromPlain.items()[i];
                const DisplayItem& y = fromPacked.items()[i];
                ASSERT_EQ(y.count, x.count);
                for (uint32_t k = 0; k < x.count; ++k) {
                    EXPECT_NEAR(fromPacked.PointOf(y, k).x(), fromPlain.PointOf(x, k).x(), c.tolerance) << i;
                    EXPECT_NEAR(fromPacked.PointOf(y, k).y(), fromPlain.PointOf(x, k).y(), c.tolerance) << i;
                    EXPECT_EQ(fromPacked.PointsOf(y)[k], fromPacked.PointOf(y, k));
                }
            }
            // The stretched bounds come from the points too.
            for (size_t i = 0; i < fromPlain.items().size(); ++i) {
                const QRectF a = fromPlain.items()[i].bounds, b = fromPacked.items()[i].bounds;
                EXPECT_NEAR(a.left(), b.left(), c.tolerance);
                EXPECT_NEAR(a.bottom(), b.bottom(), c.tolerance);
            }
        }
    }
}

// A packed list handed on whole keeps its points where they were: a
// portrayal's part unpacked, a pass's list as it is.
TEST(PackedPoints, APackedListHandedOnPaintsFromItsPoints) {
    for (const bool portrayed : {false, true}) {
        SCOPED_TRACE(portrayed ? "TakePortrayed" : "TakeFrom");
        const DisplayItems plain = LinesIn({100.0, 200.0}, 500.0, 5);
        DisplayItems packed = LinesIn({100.0, 200.0}, 500.0, 5);
        packed.PackPoints();
        DisplayItems into;
        if (portrayed)
            into.TakePortrayed(packed);
        else
            into.TakeFrom(packed);
        EXPECT_EQ(into.PointsPacked(), !portrayed);
        ASSERT_EQ(into.items().size(), plain.items().size());
        for (size_t i = 0; i < plain.items().size(); ++i)
            for (uint32_t k = 0; k < plain.items()[i].count; ++k) {
                EXPECT_NEAR(into.PointOf(into.items()[i], k).x(), plain.PointOf(plain.items()[i], k).x(), 1e-3);
                EXPECT_NEAR(into.PointOf(into.items()[i], k).y(), plain.PointOf(plain.items()[i], k).y(), 1e-3);
            }
    }
}

// A cell's areas (two rings each) and lines of every way a line is painted
// (thin, wide, dashed, with marks along it), anywhere in `extent` from
// `corner`, kept packed as the items room keeps them.
DisplayItems KeptCellIn(QPointF corner, double extent) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> within(0.0, extent), step(-40.0, 40.0);
    DisplayItems list;
    auto add = [&](ItemKind kind, uint8_t priority, std::vector<std::vector<QPointF>> parts, auto&& look) {
        DisplayItem item;
        item.kind = kind;
        item.priority = priority;
        item.layer = kind == ItemKind::Fill ? 0 : 1;
        item.object = list.AddObject({GUID{}, GUID{}, static_cast<uint16_t>(list.ObjectCount()), 0});
        item.first = static_cast<uint32_t>(list.points().size());
        item.firstPart = static_cast<uint32_t>(list.parts().size());
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto& part : parts) {
            for (const QPointF& p : part) {
                list.points().push_back(p);
                x0 = std::min(x0, p.x());
                y0 = std::min(y0, p.y());
                x1 = std::max(x1, p.x());
                y1 = std::max(y1, p.y());
            }
            list.parts().push_back(static_cast<uint32_t>(part.size()));
        }
        item.count = static_cast<uint32_t>(list.points().size()) - item.first;
        item.partCount = static_cast<uint32_t>(parts.size());
        look(item);
        const double half = item.width / 2 + 1;
        item.bounds = QRectF(QPointF(x0, y0), QPointF(x1, y1)).adjusted(-half, -half, half, half);
        list.Add(item);
    };
    auto walk = [&](QPointF at, int n) {
        std::vector<QPointF> line{at};
        for (int k = 1; k < n; ++k) line.push_back(line.back() + QPointF(step(random), step(random)));
        return line;
    };
    // Areas and lines across the cell's middle, on the scene at any stretch.
    const QPointF mid = corner + QPointF(extent / 2, extent / 2);
    for (int b = 1; b <= 3; ++b) {
        const double r = extent / 7 * b;
        std::vector<QPointF> ring;
        for (int k = 0; k < 7; ++k)
            ring.push_back(mid + QPointF(r * std::cos(k * 0.9 + b), r * 0.8 * std::sin(k * 0.9 + b)));
        add(ItemKind::Fill, 0, {ring}, [&](DisplayItem& item) { item.colour = b % 2 ? Colour::DEPVS : Colour::DEPDW; });
        const std::vector<QPointF> across{mid - QPointF(r, r * 0.31), mid + QPointF(r * 0.2, 0.7),
                                          mid + QPointF(r, r * 0.67)};
        add(ItemKind::Stroke, 3, {across}, [&](DisplayItem& item) {
            item.colour = Colour::CHGRD;
            item.width = static_cast<float>(b);
            item.penStyle = b == 2 ? Qt::DashLine : Qt::SolidLine;
        });
    }
    for (int a = 0; a < 12; ++a) {
        const QPointF at = corner + QPointF(within(random), within(random));
        const double r = 8 + a * 3.3;
        add(ItemKind::Fill, 1, {{at, at + QPointF(r, 0.25), at + QPointF(r, r), at + QPointF(0.5, r)},
                                {at + QPointF(2, 2), at + QPointF(4.5, 2.2), at + QPointF(3, 5.1)}},
            [&](DisplayItem& item) { item.colour = a % 2 ? Colour::DEPMS : Colour::LANDA; });
    }
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::SolidLine, Qt::DashLine};
    const LineMark marks[] = {LineMark::None, LineMark::None, LineMark::None, LineMark::Cable};
    for (int l = 0; l < 24; ++l) {
        const QPointF at = corner + QPointF(within(random), within(random));
        add(ItemKind::Stroke, 4, {walk(at, 3 + l % 5), walk(at + QPointF(7.3, 1.1), 2)}, [&](DisplayItem& item) {
            item.colour = Colour::CHBLK;
            item.width = l % 3 == 1 ? 3.0f : 1.0f;
            item.penStyle = styles[l % 3];
            item.mark = marks[l % 4];
            item.size = 6.0f;
        });
    }
    list.PackPoints();
    return list;
}

// What a pass paints and picks of a kept cell whose points stay packed
// equals what it painted and picked from them unpacked into 16 bytes a
// point, to the pixel: at an overview, a harbour and a berthing scale, on
// the layer whole and in strips, through the pass's list handed on to the
// list shown.
TEST(PackedPoints, APassPaintsAndPicksAKeptCellsPackedPointsAsItDidUnpacked) {
    struct Case {
        const char* view;
        QPointF corner;
        double extent;
        double scale;
    };
    const Case cases[] = {
        {"overview: a cell far from the scene's origin, shrunk", {-1800.25, 2950.5}, 500.0, 0.55},
        {"harbour: a cell across the scene", {40.0, 20.0}, 380.0, 1.0},
        {"berthing: a cell of tens of thousands of pixels, stretched", {-20000.0, -15000.0}, 40000.0, 1.8},
    };
    constexpr int kWidth = 400, kHeight = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const DisplayItems kept = KeptCellIn(c.corner, c.extent);
        // The cell's middle on the scene's, off whole pixels.
        const QPointF shift =
            QPointF(kWidth / 2 + 0.25, kHeight / 2 + 0.75) - (c.corner + QPointF(c.extent / 2, c.extent / 2)) * c.scale;
        DisplayItems pass, unpacked;
        pass.AddKept({DisplayItems::KeptPart{&kept, shift, -1, 1, c.scale}});
        unpacked.AddKept({DisplayItems::KeptPart{&kept, shift, -1, 1, c.scale}});
        unpacked.UnpackPoints();
        EXPECT_TRUE(pass.points().empty()) << "no point unpacked into the pass";
        EXPECT_EQ(pass.PackedPointCount(), kept.PackedPointCount());
        EXPECT_LT(pass.Bytes(), unpacked.Bytes());
        // The list shown takes the pass's (as the view hands it on).
        DisplayItems shown;
        shown.TakeFrom(pass);
        EXPECT_TRUE(shown.PointsPacked());
        ASSERT_EQ(shown.items().size(), unpacked.items().size());
        EXPECT_EQ(shown.PaintReach(0, shown.items().size()), unpacked.PaintReach(0, unpacked.items().size()));
        for (const int strips : {1, 3}) {
            SCOPED_TRACE(strips);
            QImage a(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied), b = a;
            const QRegion whole(0, 0, kWidth, kHeight);
            EXPECT_EQ(shown.PaintChartLayer(a, ColourScheme::DayBright, whole, QPoint(), strips),
                      unpacked.PaintChartLayer(b, ColourScheme::DayBright, whole, QPoint(), strips));
            EXPECT_TRUE(a == b) << "the layer differs";
        }
        QImage a(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied), b = a;
        a.fill(Qt::white);
        b.fill(Qt::white);
        {
            QPainter pa(&a), pb(&b);
            shown.Paint(pa, ColourScheme::Dusk);
            unpacked.Paint(pb, ColourScheme::Dusk);
        }
        EXPECT_TRUE(a == b) << "the scene differs";
        QImage blank(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        EXPECT_FALSE(a == blank) << "nothing painted to compare";
        int hits = 0;
        for (int y = 0; y < kHeight; y += 7)
            for (int x = 0; x < kWidth; x += 7) {
                const auto found = shown.HitTest(QPointF(x, y), 3.0);
                const auto was = unpacked.HitTest(QPointF(x, y), 3.0);
                ASSERT_EQ(found.size(), was.size()) << x << "," << y;
                for (size_t k = 0; k < found.size(); ++k) EXPECT_EQ(found[k].classCode, was[k].classCode);
                hits += static_cast<int>(found.size());
            }
        EXPECT_GT(hits, 0) << "the picks found nothing to compare";
    }
}

// A pass refers to a kept cell's packed points in the kept list's block
// rather than copying them, and holds the block as long as it lasts: the
// items room may let go of the cell, or make it again, while the list
// shown still paints and picks it. Handed on into a list that holds
// packed items of its own, both keep their points.
TEST(PackedPoints, APassHoldsTheKeptPointsItReadsWhateverBecomesOfTheKeptList) {
    enum class Then { LetGo, Grown, Cleared };
    struct Case {
        const char* view;
        QPointF corner;
        double extent;
        double scale;
        Then then;
    };
    const Case cases[] = {
        {"overview, the kept cell let go", {-1800.25, 2950.5}, 500.0, 0.55, Then::LetGo},
        {"harbour, the kept cell grown by another's items", {40.0, 20.0}, 380.0, 1.0, Then::Grown},
        {"berthing, the kept cell cleared and made again", {-20000.0, -15000.0}, 40000.0, 1.8, Then::Cleared},
    };
    constexpr int kWidth = 400, kHeight = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        auto kept = std::make_unique<DisplayItems>(KeptCellIn(c.corner, c.extent));
        const QPointF shift =
            QPointF(kWidth / 2 + 0.25, kHeight / 2 + 0.75) - (c.corner + QPointF(c.extent / 2, c.extent / 2)) * c.scale;
        // What the pass held before: the kept points copied into its own.
        DisplayItems copied;
        copied.AddKept({DisplayItems::KeptPart{kept.get(), shift, -1, 1, c.scale}});
        copied.UnpackPoints();
        DisplayItems pass;
        pass.AddKept({DisplayItems::KeptPart{kept.get(), shift, -1, 1, c.scale}});
        const size_t keptPointBytes = kept->PackedPointCount() * sizeof(DisplayItems::PackedPoint);
        const size_t copiedBesidesPoints = copied.Bytes() - copied.points().capacity() * sizeof(QPointF);
        EXPECT_LT(pass.Bytes(), copiedBesidesPoints + keptPointBytes / 2) << "the pass copied the kept points";
        switch (c.then) {
            case Then::LetGo: kept.reset(); break;
            case Then::Grown: {
                DisplayItems more = LinesIn({0.0, 0.0}, 9000.0, 4000);
                more.PackPoints();
                kept->TakeFrom(more);
                break;
            }
            case Then::Cleared:
                kept->Clear();
                *kept = KeptCellIn(c.corner + QPointF(33.0, -17.0), c.extent);
                break;
        }
        DisplayItems own = LinesIn({5.0, 7.0}, 390.0, 30), ownCopied = own;
        own.PackPoints();
        ownCopied.PackPoints();
        DisplayItems shown, shownCopied;
        shown.TakeFrom(own);
        shown.TakeFrom(pass);
        shownCopied.TakeFrom(ownCopied);
        shownCopied.TakeFrom(copied);
        EXPECT_EQ(testing::FirstDifference(shown, shownCopied), "");
        QImage a(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied), b = a;
        const QRegion whole(0, 0, kWidth, kHeight);
        shown.PaintChartLayer(a, ColourScheme::DayBright, whole, QPoint(), 3);
        shownCopied.PaintChartLayer(b, ColourScheme::DayBright, whole, QPoint(), 3);
        EXPECT_TRUE(a == b) << "the layer differs";
        for (int y = 0; y < kHeight; y += 11)
            for (int x = 0; x < kWidth; x += 11) {
                const auto found = shown.HitTest(QPointF(x, y), 3.0), was = shownCopied.HitTest(QPointF(x, y), 3.0);
                ASSERT_EQ(found.size(), was.size()) << x << "," << y;
                for (size_t k = 0; k < found.size(); ++k) EXPECT_EQ(found[k].classCode, was[k].classCode);
            }
    }
}

}  // namespace
}  // namespace chartkernel
