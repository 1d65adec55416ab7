// A kept cell's points packed into 8 bytes each come into a pass where the
// same points unpacked would: within a thousandth of a pixel for a cell of
// an overview or a harbour view, and well under a pixel for one that spans
// tens of thousands of pixels (a berthing scale).

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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
            ASSERT_EQ(fromPacked.points().size(), fromPlain.points().size());
            for (size_t p = 0; p < fromPlain.points().size(); ++p) {
                EXPECT_NEAR(fromPacked.points()[p].x(), fromPlain.points()[p].x(), c.tolerance) << p;
                EXPECT_NEAR(fromPacked.points()[p].y(), fromPlain.points()[p].y(), c.tolerance) << p;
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

// A packed list handed on whole (a portrayal's part, a pass's list) gives
// its points back unpacked, for painting and picks.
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
        EXPECT_FALSE(into.PointsPacked());
        ASSERT_EQ(into.points().size(), plain.points().size());
        for (size_t p = 0; p < plain.points().size(); ++p) {
            EXPECT_NEAR(into.points()[p].x(), plain.points()[p].x(), 1e-3);
            EXPECT_NEAR(into.points()[p].y(), plain.points()[p].y(), 1e-3);
        }
    }
}

}  // namespace
}  // namespace chartkernel
