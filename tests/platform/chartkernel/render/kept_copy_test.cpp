// Kept lists copied into a pass at once, on the paint workers, give the
// list that copying them one at a time gives: the same items, objects and
// geometry, the same paint order and picks, the same labels placed.

#include <gtest/gtest.h>

#include <cstring>

#include <QImage>
#include <QPainter>
#include <memory>
#include <random>
#include <vector>

#include "platform/chartkernel/render/display_items.h"
#include "tests/platform/chartkernel/render/chart_pass.h"
#include "tests/support/page_faults.h"

namespace chartkernel {
namespace {

using testsupport::MinorFaults;

// A list painted on a white 512-pixel square.
QImage Painted(const DisplayItems& list) {
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    list.Paint(painter, ColourScheme::DayBright);
    return image;
}

// A cell's list as a portrayal makes it: areas, lines, symbols and labels
// round `centre`, in paint order unless `shuffled`.
std::unique_ptr<DisplayItems> MadeList(std::mt19937& random, size_t count, QPointF centre, bool shuffled) {
    auto list = std::make_unique<DisplayItems>();
    std::uniform_real_distribution<double> near(-40.0, 40.0);
    for (size_t i = 0; i < count; ++i) {
        DrawnObject object;
        object.classCode = static_cast<uint16_t>(i % 400);
        object.object.Data1 = static_cast<uint32_t>(random());
        DisplayItem item;
        item.object = list->AddObject(object);
        const size_t step = shuffled ? random() % 40 : i * 40 / count;
        item.priority = static_cast<uint8_t>(step / 4);
        item.layer = static_cast<uint8_t>(step % 4);
        const QPointF at = centre + QPointF(near(random), near(random));
        switch (item.layer) {
            case 0:
            case 1: {
                item.kind = item.layer == 0 ? ItemKind::Fill : ItemKind::Stroke;
                item.colour = item.layer == 0 ? Colour::DEPMS : Colour::CHBLK;
                item.first = static_cast<uint32_t>(list->points().size());
                for (QPointF p : {QPointF(-3, -3), QPointF(3, -3), QPointF(3, 3), QPointF(-3, 3)})
                    list->points().push_back(at + p);
                item.count = 4;
                item.firstPart = static_cast<uint32_t>(list->parts().size());
                list->parts().push_back(4);
                item.partCount = 1;
                item.bounds = QRectF(at - QPointF(3, 3), QSizeF(6, 6));
                break;
            }
            case 2:
                item.kind = ItemKind::Symbol;
                item.symbol = SymbolKind::Circle;
                item.size = 4.0f;
                item.at = at;
                item.bounds = QRectF(at - QPointF(4, 4), QSizeF(8, 8));
                break;
            default:
                item.kind = ItemKind::Text;
                item.size = 9.0f;
                item.textGroup = i % 2 ? textgroup::kGeographicName : textgroup::kNone;
                item.importance = static_cast<float>(i % 13);
                item.at = item.anchor = at;
                break;
        }
        if (item.kind == ItemKind::Text)
            list->Add(item, {QString::number(i % 97), {}});
        else
            list->Add(item);
    }
    return list;
}

struct Kept {
    size_t items;
    QPointF centre, shift;
    bool shuffled;
    bool clipped;
};

TEST(KeptCopy, ListsCopiedAtOnceGiveTheListCopiedOneAtATime) {
    const struct Case {
        const char* name;
        bool itemsBefore;  // the pass holds items of its own before the kept ones
        std::vector<Kept> kept;
    } cases[] = {
        // Enough items to be copied on several threads.
        {"many in order", false,
         {{9000, {100, 100}, {}, false, false}, {12000, {300, 120}, {5.5, -2.25}, false, true},
          {0, {}, {}, false, false}, {15000, {200, 300}, {}, false, false}, {11000, {420, 380}, {-7, 3}, false, true},
          {8000, {120, 420}, {}, false, false}}},
        {"after items of its own, one out of order", true,
         {{20000, {150, 150}, {}, false, false}, {16000, {350, 250}, {1, 1}, true, true},
          {14000, {250, 400}, {}, false, false}}},
        {"a few", true, {{300, {200, 200}, {2, 0}, false, true}, {200, {260, 260}, {}, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        std::vector<std::unique_ptr<DisplayItems>> lists;
        for (const Kept& k : c.kept) lists.push_back(MadeList(random, k.items, k.centre, k.shuffled));
        const std::unique_ptr<DisplayItems> own = MadeList(random, c.itemsBefore ? 500 : 0, {250, 250}, false);
        DisplayItems atOnce, oneByOne;
        QPainterPath left;
        left.addRect(0, 0, 256, 512);
        for (DisplayItems* pass : {&atOnce, &oneByOne}) {
            pass->SetScene(QRectF(0, 0, 512, 512));
            pass->AddClip(left);
            if (c.itemsBefore) pass->AddKept({DisplayItems::KeptPart{own.get(), {}, -1, 1}});
        }
        std::vector<DisplayItems::KeptPart> parts;
        for (size_t k = 0; k < lists.size(); ++k) {
            const Kept& kept = c.kept[k];
            const DisplayItems::KeptPart part{lists[k].get(), kept.shift, static_cast<int16_t>(kept.clipped ? 0 : -1),
                                              static_cast<uintptr_t>(k + 2)};
            parts.push_back(part);
            oneByOne.AddKept({part});
        }
        atOnce.AddKept(parts);
        EXPECT_EQ(testing::FirstDifference(atOnce, oneByOne), "");
        // The paint order and the placement of the labels follow.
        for (const QPointF at : {QPointF(100, 100), QPointF(303, 118), QPointF(250, 400), QPointF(200, 200)}) {
            const auto a = atOnce.HitTest(at, 3.0), b = oneByOne.HitTest(at, 3.0);
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].object, b[i].object);
        }
        EXPECT_TRUE(Painted(atOnce) == Painted(oneByOne));
    }
}

// The room for the lists a pass will copy in, counted before the copies,
// is made once: the copies that follow, in several runs, move nothing and
// the list is not doubled, and it gives the list the copies alone give.
TEST(KeptCopy, TheRoomCountedBeforeTheCopiesIsMadeOnce) {
    std::mt19937 random(5);
    std::vector<std::unique_ptr<DisplayItems>> lists;
    for (size_t k = 0; k < 6; ++k)
        lists.push_back(MadeList(random, 3000 + 1000 * k, QPointF(60.0 + 60.0 * k, 200), false));
    DisplayItems reserved, grown;
    DisplayItems::Room room;
    for (const auto& list : lists) room.AddKept(*list);
    reserved.Reserve(room);
    const DisplayItem* items = reserved.items().data();
    const QPointF* points = reserved.points().data();
    for (size_t k = 0; k < lists.size(); ++k)
        for (DisplayItems* pass : {&reserved, &grown})
            pass->AddKept({DisplayItems::KeptPart{lists[k].get(), {}, -1, 1}});
    EXPECT_EQ(reserved.items().data(), items);
    EXPECT_EQ(reserved.points().data(), points);
    EXPECT_EQ(reserved.items().size(), room.items);
    EXPECT_LT(reserved.items().capacity(), room.items * 5 / 4 + 1024);
    EXPECT_EQ(testing::FirstDifference(reserved, grown), "");
    // A smaller room later keeps the room made.
    const size_t capacity = reserved.items().capacity();
    reserved.Clear();
    reserved.Reserve(DisplayItems::Room{10, 10, 10, 10, 0});
    EXPECT_EQ(reserved.items().capacity(), capacity);
}

// A pass's list whose room the last pass held grows past it in place: the
// pages of the items the last pass filled are filled again, not let go for
// fresh ones (a final picture of 2 000 cells grows from some 400 000 items
// to 500 000, and took all of them from memory touched for the first time).
// The sanitizer's heap copies on realloc.
#if defined(__SANITIZE_ADDRESS__)
TEST(KeptCopy, AListGrownPastItsRoomFillsTheItemsPagesItHeld) { GTEST_SKIP() << "the sanitizer's realloc copies"; }
#else
TEST(KeptCopy, AListGrownPastItsRoomFillsTheItemsPagesItHeld) {
    std::mt19937 random(9);
    const auto kept = MadeList(random, 4000, QPointF(200, 200), false);
    DisplayItems::Room room;
    room.Add(*kept);
    // About 60 MB of items, as a pass fills them.
    const size_t copies = (size_t{60} << 20) / (sizeof(DisplayItem) * room.items) + 1;
    auto fill = [&](DisplayItems& pass) {
        for (size_t k = 0; k < copies; ++k) pass.AddKept({DisplayItems::KeptPart{kept.get(), {}, -1, 1}});
    };
    DisplayItems pass;
    pass.Reserve(room.Times(static_cast<double>(copies)));
    fill(pass);
    const DisplayItems once = [&] {
        DisplayItems list;
        fill(list);
        return list;
    }();
    // The next pass: its room as the last one left it, grown for more.
    pass.Clear();
    pass.Reserve(room.Times(static_cast<double>(2 * copies)));
    const long before = MinorFaults();
    fill(pass);
    const long faults = MinorFaults() - before;
    const long itemPages = static_cast<long>(pass.items().size() * sizeof(DisplayItem) / 4096);
    EXPECT_LT(faults, itemPages / 2) << "the refilled list touched " << faults << " pages, its items " << itemPages;
    EXPECT_EQ(testing::FirstDifference(pass, once), "");
}
#endif

// A kept list copied at another scale: the line's points and bounds
// stretch, a symbol raised off its position (a topmark over its buoy)
// keeps its size and its offset, and everything paints within the reach
// the list tells for that stretch.
TEST(KeptCopy, AListCopiedStretchedPaintsWithinTheReachItTellsForIt) {
    DisplayItems kept;
    DisplayItem line;
    line.kind = ItemKind::Stroke;
    line.layer = 1;
    line.width = 2.0f;
    line.first = 0;
    for (QPointF p : {QPointF(100, 100), QPointF(140, 100), QPointF(140, 160)}) kept.points().push_back(p);
    line.count = 3;
    kept.parts().push_back(3);
    line.partCount = 1;
    line.bounds = QRectF(QPointF(98, 98), QPointF(142, 162));
    kept.Add(line);
    DisplayItem topmark;
    topmark.kind = ItemKind::Symbol;
    topmark.symbol = SymbolKind::Glyph;
    topmark.layer = 2;
    topmark.size = 4.0f;
    topmark.anchor = QPointF(100, 100);
    topmark.at = QPointF(100, 85);  // raised above the buoy
    topmark.bounds = QRectF(QPointF(94, 79), QSizeF(12, 12));
    kept.Add(topmark);
    const DisplayItems::ScalableReach reach = kept.ReachAtScale();
    for (const double scale : {0.55, 1.8}) {
        SCOPED_TRACE(scale);
        const QPointF shift(-30.0, 12.5);
        DisplayItems pass;
        pass.AddKept({DisplayItems::KeptPart{&kept, shift, -1, 1, scale}});
        ASSERT_EQ(pass.items().size(), 2u);
        const DisplayItem& stretchedLine = pass.items()[0];
        EXPECT_EQ(pass.PointOf(stretchedLine, 2), QPointF(140, 160) * scale + shift);
        // The width's room round the points stays as it was.
        EXPECT_DOUBLE_EQ(stretchedLine.bounds.left(), 100 * scale + shift.x() - 2);
        EXPECT_DOUBLE_EQ(stretchedLine.bounds.bottom(), 160 * scale + shift.y() + 2);
        const DisplayItem& stretchedMark = pass.items()[1];
        EXPECT_EQ(stretchedMark.anchor, QPointF(100, 100) * scale + shift);
        EXPECT_EQ(stretchedMark.at, stretchedMark.anchor + QPointF(0, -15));
        EXPECT_EQ(stretchedMark.bounds.size(), QSizeF(12, 12));
        EXPECT_TRUE(reach.At(scale, shift).contains(pass.PaintReach(0, 2)));
    }
}

// A pass refers to a kept list's objects rather than copying them, and
// holds their block as long as it lasts: the items room may let go of the
// cell, grow it or make it again, and the list shown still names each
// item's object, of the database of the part it came in, as a pass made
// from an untouched copy of the cell does. A kept list that itself refers
// to another's objects hands them on under its own part's database.
TEST(KeptCopy, APassNamesTheKeptObjectsItRefersToWhateverBecomesOfTheKeptList) {
    enum class Then { LetGo, Grown, Cleared, ReferredOn };
    const struct Case {
        const char* name;
        Then then;
    } cases[] = {
        {"the kept cell let go", Then::LetGo},
        {"the kept cell grown by another's items", Then::Grown},
        {"the kept cell cleared and made again", Then::Cleared},
        {"a kept list referring to the cell, both let go", Then::ReferredOn},
    };
    constexpr uintptr_t kDatabase = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(3);
        auto kept = std::make_unique<DisplayItems>(*MadeList(random, 6000, {200, 200}, false));
        const DisplayItems untouched = *kept;
        std::unique_ptr<DisplayItems> between;
        DisplayItems pass, copied;
        if (c.then == Then::ReferredOn) {
            between = std::make_unique<DisplayItems>();
            between->AddKept({DisplayItems::KeptPart{kept.get(), {3, -2}, -1, 5}});
            pass.AddKept({DisplayItems::KeptPart{between.get(), {}, -1, kDatabase}});
        } else {
            pass.AddKept({DisplayItems::KeptPart{kept.get(), {3, -2}, -1, kDatabase}});
        }
        copied.AddKept({DisplayItems::KeptPart{&untouched, {3, -2}, -1, kDatabase}});
        switch (c.then) {
            case Then::LetGo: kept.reset(); break;
            case Then::Grown: kept->TakeFrom(*MadeList(random, 4000, {100, 300}, true)); break;
            case Then::Cleared:
                kept->Clear();
                *kept = *MadeList(random, 5000, {300, 100}, true);
                break;
            case Then::ReferredOn:
                kept.reset();
                between.reset();
                break;
        }
        // The list shown takes a pass's own items first, then the kept ones.
        DisplayItems shown, shownCopied;
        for (DisplayItems* into : {&shown, &shownCopied}) {
            std::mt19937 own(9);
            into->TakeFrom(*MadeList(own, 300, {250, 250}, false));
        }
        shown.TakeFrom(pass);
        shownCopied.TakeFrom(copied);
        EXPECT_EQ(testing::FirstDifference(shown, shownCopied), "");
        ASSERT_EQ(shown.ObjectCount(), 300u + untouched.ObjectCount());
        const std::vector<DrawnObject> all = shown.Objects();
        for (size_t o = 0; o < untouched.ObjectCount(); ++o) {
            EXPECT_EQ(all[300 + o].object, untouched.ObjectOf(static_cast<uint32_t>(o)).object);
            EXPECT_EQ(all[300 + o].database, kDatabase);
        }
        int hits = 0;
        for (int y = 150; y < 260; y += 9)
            for (int x = 150; x < 260; x += 9) {
                const auto found = shown.HitTest(QPointF(x, y), 2.0), was = shownCopied.HitTest(QPointF(x, y), 2.0);
                ASSERT_EQ(found.size(), was.size()) << x << "," << y;
                for (size_t k = 0; k < found.size(); ++k) {
                    EXPECT_EQ(found[k].object, was[k].object);
                    EXPECT_EQ(found[k].classCode, was[k].classCode);
                    EXPECT_EQ(found[k].database, was[k].database);
                }
                hits += static_cast<int>(found.size());
            }
        EXPECT_GT(hits, 0) << "the picks found nothing to compare";
        EXPECT_TRUE(Painted(shown) == Painted(shownCopied));
    }
}

}  // namespace
}  // namespace chartkernel
