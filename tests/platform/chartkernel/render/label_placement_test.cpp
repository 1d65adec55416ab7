// Labels give way to the symbols and soundings that show, and to each
// other; symbols never give way to labels. Small scenes of one label and
// what lies near it, and the cut of a less detailed cell under a better one.

#include <gtest/gtest.h>

#include <QLineF>
#include <QPainterPath>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/render/sprite_cache.h"

namespace chartkernel {
namespace {

const QRectF kScene(0, 0, 400, 300);
// The better cell covers the scene's left half; the less detailed cell
// shows in the right half (its items carry this as their clip).
const QRectF kRightHalf(200, 0, 200, 300);

DisplayItem Label(QPointF at, uint32_t object, bool shiftable = false) {
    DisplayItem t;
    t.kind = ItemKind::Text;
    t.layer = 3;
    t.priority = 8;
    t.size = 12;
    t.textGroup = textgroup::kPositionNames;
    t.at = t.anchor = at;
    t.shiftable = shiftable;
    t.object = object;
    return t;
}

DisplayItem Mark(QPointF at, uint32_t object, SymbolKind kind = SymbolKind::Circle) {
    DisplayItem s;
    s.kind = ItemKind::Symbol;
    s.layer = 2;
    s.priority = 5;
    s.symbol = kind;
    s.size = 16;
    s.width = 2;
    s.angle1 = 0;
    s.angle2 = 90;
    s.at = at;
    s.object = object;
    return s;
}

DisplayItem Sounding(QPointF at, uint32_t object) {
    DisplayItem t = Label(at, object);
    t.textGroup = textgroup::kNone;
    return t;
}

// The words of the labels and soundings above.
ItemText WordsOf(const DisplayItem& t) {
    return {t.textGroup == textgroup::kNone ? QStringLiteral("12") : QStringLiteral("Harbour Name"), {}};
}

void AddTo(DisplayItems& items, const DisplayItem& item) {
    if (item.kind == ItemKind::Text)
        items.Add(item, WordsOf(item));
    else
        items.Add(item);
}

// Where the label's sprite goes unmoved (as placement measures it).
QRectF LabelBox(const DisplayItem& label) {
    return SpriteRect(TextSprite(label, WordsOf(label), ColourScheme::DayBright), label.at).adjusted(1.5, 1.5, -1.5, -1.5);
}

TEST(LabelPlacement, ALabelGivesWayToWhatShowsUnderIt) {
    enum class Expect { Unchanged, Moved, LeftOut };
    struct Case {
        const char* name;
        DisplayItem label;
        std::optional<DisplayItem> other;
        bool labelInRightHalf = false;  // the label's cell shows only there
        bool otherInRightHalf = false;
        Expect expect;
    };
    const QPointF middle(300, 150);
    auto thinned = [&] {
        DisplayItem s = Mark(middle + QPointF(0, 4), 2);
        s.placed = false;
        return s;
    };
    const Case cases[] = {
        {"clear of any symbol", Label(middle, 1), Mark(QPointF(40, 40), 2), false, false, Expect::Unchanged},
        {"on a symbol of another position", Label(middle, 1), Mark(middle + QPointF(0, 4), 2), false, false,
         Expect::LeftOut},
        {"an area's name on a symbol", Label(middle, 1, true), Mark(middle + QPointF(0, 4), 2), false, false,
         Expect::Moved},
        {"on a sounding", Label(middle, 1), Sounding(middle + QPointF(6, 2), 2), false, false, Expect::LeftOut},
        {"on the symbol it names (same position)", Label(middle, 1), Mark(middle, 2), false, false,
         Expect::Unchanged},
        {"on a light sector", Label(middle, 1), Mark(middle + QPointF(0, 4), 2, SymbolKind::LightSector), false,
         false, Expect::Unchanged},
        {"on a thinned symbol", Label(middle, 1), thinned(), false, false, Expect::Unchanged},
        {"on a symbol of a cell hidden there", Label(QPointF(100, 150), 1), Mark(QPointF(100, 154), 2), false, true,
         Expect::Unchanged},
        {"its cell hidden under it", Label(QPointF(100, 150), 1), std::nullopt, true, false, Expect::LeftOut},
        {"across its cell's edge", Label(QPointF(205, 150), 1), std::nullopt, true, false, Expect::LeftOut},
        {"an area's name across its cell's edge", Label(QPointF(205, 150), 1, true), std::nullopt, true, false,
         Expect::Moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayItems items;
        QPainterPath right;
        right.addRect(kRightHalf);
        const int16_t clip = items.AddClip(right);
        DisplayItem label = c.label;
        if (c.labelInRightHalf) label.clip = clip;
        const QRectF before = LabelBox(label);
        AddTo(items, label);
        QRectF symbolBox;
        if (c.other) {
            DisplayItem other = *c.other;
            if (c.otherInRightHalf) other.clip = clip;
            if (other.kind == ItemKind::Text)
                symbolBox = LabelBox(other);
            else if (other.symbol != SymbolKind::LightSector)
                symbolBox = SpriteRect(SymbolSprite(other, ColourScheme::DayBright), other.at);
            const bool near = QLineF(other.at, label.at).length() < 20;
            if (!symbolBox.isNull()) {
                ASSERT_EQ(before.intersects(symbolBox), near) << "the case sets up what it says";
            }
            AddTo(items, other);
        }
        items.PlaceLabels(kScene);
        const DisplayItem& placed = items.items().front();
        switch (c.expect) {
            case Expect::Unchanged:
                EXPECT_TRUE(placed.placed);
                EXPECT_EQ(items.TextOf(placed).shift, QPointF());
                EXPECT_EQ(placed.bounds, before);
                break;
            case Expect::Moved:
                ASSERT_TRUE(placed.placed);
                EXPECT_NE(items.TextOf(placed).shift, QPointF());
                EXPECT_EQ(placed.bounds, before.translated(items.TextOf(placed).shift));
                if (c.other) {
                    EXPECT_FALSE(placed.bounds.intersects(symbolBox.adjusted(1.5, 1.5, -1.5, -1.5)));
                }
                if (c.labelInRightHalf) {
                    EXPECT_TRUE(kRightHalf.contains(placed.bounds));
                }
                break;
            case Expect::LeftOut: EXPECT_FALSE(placed.placed); break;
        }
        // The symbol stays, whatever the label does.
        if (c.other && c.other->kind == ItemKind::Symbol) {
            EXPECT_EQ(items.items().back().placed, c.other->placed);
        }
    }
}

// A label meeting a mark by a sliver finer than a float's step gives way,
// on every side; one only touching it does not.
TEST(LabelPlacement, ALabelGivesWayToAMarkItMeetsByAHair) {
    const DisplayItem label = Label(QPointF(200.3, 150.7), 1);
    const QRectF box = LabelBox(label);
    const DisplayItem probe = Sounding(QPointF(250.1, 250.9), 2);
    const QRectF probeBox = LabelBox(probe);
    // Moves the sounding so that an edge of its box now at `edgeNow` lies
    // at `to`, level with the label across or below it along.
    auto soundingWith = [&](double edgeNow, double to, bool across) {
        DisplayItem s = probe;
        if (across)
            s.at = QPointF(s.at.x() + to - edgeNow, label.at.y());
        else
            s.at = QPointF(label.at.x(), s.at.y() + to - edgeNow);
        return s;
    };
    constexpr double kHair = 1e-9;
    struct Case {
        const char* name;
        DisplayItem sounding;
        bool meets;
    };
    const Case cases[] = {
        {"its left edge inside the label's right", soundingWith(probeBox.left(), box.right() - kHair, true), true},
        {"its right edge inside the label's left", soundingWith(probeBox.right(), box.left() + kHair, true), true},
        {"its top inside the label's bottom", soundingWith(probeBox.top(), box.bottom() - kHair, false), true},
        {"its bottom inside the label's top", soundingWith(probeBox.bottom(), box.top() + kHair, false), true},
        {"touching the label's right", soundingWith(probeBox.left(), box.right() + kHair, true), false},
        {"touching the label's top", soundingWith(probeBox.bottom(), box.top() - kHair, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DisplayItem& sounding = c.sounding;
        ASSERT_EQ(LabelBox(sounding).intersects(box), c.meets) << "the case sets up what it says";
        DisplayItems items;
        AddTo(items, label);
        AddTo(items, sounding);
        items.PlaceLabels(kScene);
        EXPECT_EQ(items.items().front().placed, !c.meets);
    }
}

// Over a crowded scene each label is placed just when it meets no mark and
// no label placed before it: the grid's cells find every mark near a label.
TEST(LabelPlacement, ACrowdedSceneIsPlacedAsLabelByLabelTestsWould) {
    DisplayItems items;
    std::vector<DisplayItem> labels, soundings;
    // Positions at fractions of a pixel, spread over the scene and its edges.
    uint32_t seed = 12345;
    auto next = [&](double range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24) * range;
    };
    for (uint32_t i = 0; i < 120; ++i) labels.push_back(Label(QPointF(next(440) - 20, next(340) - 20), i + 1));
    for (uint32_t i = 0; i < 40; ++i) soundings.push_back(Sounding(QPointF(next(440) - 20, next(340) - 20), 10000 + i));
    for (const DisplayItem& t : labels) AddTo(items, t);
    for (const DisplayItem& t : soundings) AddTo(items, t);
    items.PlaceLabels(kScene);
    std::vector<QRectF> placed;
    size_t byMark = 0, byLabel = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        const QRectF box = LabelBox(labels[i]);
        // The sounding at the label's own position is what it describes.
        bool clearOfMarks = true;
        for (const DisplayItem& s : soundings)
            clearOfMarks = clearOfMarks && !(LabelBox(s).intersects(box) && std::abs(s.at.x() - labels[i].at.x()) +
                                                                                std::abs(s.at.y() - labels[i].at.y()) > 3.0);
        bool clearOfLabels = true;
        for (const QRectF& other : placed) clearOfLabels = clearOfLabels && !other.intersects(box);
        const bool free = kScene.contains(box) && clearOfMarks && clearOfLabels;
        ASSERT_EQ(items.items()[i].placed, free) << "label " << i;
        if (free) placed.push_back(box);
        byMark += kScene.contains(box) && !clearOfMarks;
        byLabel += kScene.contains(box) && clearOfMarks && !clearOfLabels;
    }
    EXPECT_GE(placed.size(), 10u) << "the scene places some,";
    EXPECT_GE(byMark, 10u) << "leaves some out for a mark";
    EXPECT_GE(byLabel, 10u) << "and some for a label";
}

// Of two labels on one another the one a mariner needs first is placed:
// the earlier text group, then within a group the more important, then
// the one portrayed first. The order they come in decides nothing else.
TEST(LabelPlacement, OfTwoLabelsOnEachOtherTheOneThatMattersMoreIsPlaced) {
    struct Side {
        uint8_t group;
        float importance;
    };
    struct Case {
        const char* name;
        Side first, second;  // in the order portrayed
        bool firstPlaced;
    };
    const Case cases[] = {
        {"an earlier group, portrayed first", {textgroup::kLightDescription, 0}, {textgroup::kGeographicName, 9}, true},
        {"an earlier group, portrayed last", {textgroup::kGeographicName, 9}, {textgroup::kLightDescription, 0}, false},
        {"more important, portrayed last", {textgroup::kPositionNames, 1}, {textgroup::kPositionNames, 2}, false},
        {"more important, portrayed first", {textgroup::kPositionNames, 2}, {textgroup::kPositionNames, -3}, true},
        {"of negative importance", {textgroup::kPositionNames, -2}, {textgroup::kPositionNames, -1}, false},
        {"as important", {textgroup::kPositionNames, 5}, {textgroup::kPositionNames, 5}, true},
        {"noughts of either sign", {textgroup::kPositionNames, -0.0f}, {textgroup::kPositionNames, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayItems items;
        DisplayItem first = Label(QPointF(200, 150), 1);
        first.textGroup = c.first.group;
        first.importance = c.first.importance;
        DisplayItem second = Label(QPointF(204, 152), 2);
        second.textGroup = c.second.group;
        second.importance = c.second.importance;
        ASSERT_TRUE(LabelBox(first).intersects(LabelBox(second))) << "the case sets up what it says";
        AddTo(items, first);
        AddTo(items, second);
        items.PlaceLabels(kScene);
        EXPECT_EQ(items.items()[0].placed, c.firstPlaced);
        EXPECT_EQ(items.items()[1].placed, !c.firstPlaced);
    }
}

// Minor symbols piled at small scales are thinned, but one its cell's clip
// hides (under a better cell) is not seen and leaves out none that is.
TEST(LabelPlacement, AHiddenSymbolThinsNoneThatShows) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "the first one hidden" : "both seen");
        DisplayItems items;
        QPainterPath right;
        right.addRect(kRightHalf);
        const int16_t clip = items.AddClip(right);
        // Kept first: the higher priority.
        DisplayItem first = Mark(QPointF(100, 100), 1);
        first.priority = 6;
        first.thinnable = true;
        if (hidden) first.clip = clip;
        DisplayItem second = Mark(QPointF(102, 101), 2);
        second.thinnable = true;
        items.Add(first);
        items.Add(second);
        items.ThinSymbols();
        EXPECT_TRUE(items.items()[0].placed);
        EXPECT_EQ(items.items()[1].placed, hidden);
    }
}

// Labels are placed by their texts' measures, painted from their sprites:
// both must cover the same pixels, or a label would overlap what it gave
// way to.
TEST(LabelPlacement, ATextsMeasuresAreItsSprites) {
    struct Case {
        QString text, small;
        float size;
        bool bold;
        TextAlign align;
    } cases[] = {{"Harbour Name", {}, 12, false, TextAlign::Start},
                 {"Harbour Name", {}, 12, true, TextAlign::Centre},
                 {"12", "5", 10, false, TextAlign::Centre},
                 {"Fl(3)G.10s", {}, 17.4f, false, TextAlign::Start}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        DisplayItem t = Label({50, 50}, 1);
        t.size = c.size;
        t.bold = c.bold;
        t.align = c.align;
        const ItemText text{c.text, c.small};
        const TextBox& box = TextSpriteBox(t, text);
        const QSize size = box.size;
        const QPointF origin = box.origin;
        for (ColourScheme scheme : {ColourScheme::DayBright, ColourScheme::Night}) {
            const Sprite& sprite = TextSprite(t, text, scheme);
            EXPECT_EQ(sprite.image.size(), size);
            EXPECT_EQ(sprite.origin, origin);
        }
    }
}

}  // namespace
}  // namespace chartkernel
