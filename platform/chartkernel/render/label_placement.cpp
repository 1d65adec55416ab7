// Where a display list's texts go, and which minor symbols show where
// many crowd: labels placed in the order a mariner needs them, around
// their marks, none over another.

#include "platform/chartkernel/render/display_items.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/chartkernel/render/digest.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/sprite_cache.h"
#include "platform/chartkernel/render/style_marks.h"
#include "platform/chartkernel/render/item_painting_tools.h"

namespace chartkernel {

using namespace item_painting;

namespace {

// Placement order of the text groups: what a mariner needs first.
int groupRank(uint8_t group) {
    switch (group) {
        case textgroup::kImportant: return 0;
        case textgroup::kLightDescription: return 1;
        case textgroup::kPositionNames: return 2;
        case textgroup::kBerth: return 3;
        case textgroup::kContourLabel: return 4;
        case textgroup::kNote: return 5;
        case textgroup::kVariation: return 6;
        case textgroup::kCurrent: return 7;
        case textgroup::kHeight: return 8;
        case textgroup::kSeabed: return 9;
        case textgroup::kGeographicName: return 10;
        default: return 11;
    }
}

// A float's bits as an unsigned number in the float's order (noughts of
// either sign alike), so that keys of several parts sort as integers.
uint32_t OrderedBits(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value == 0.0f ? 0.0f : value);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// Where a clip region shows, by the cells of a coarse grid over its bounds
// (none, all, part of each): most boxes are answered by their cells, only
// those on the region's edge by the region itself.
class ClipCover {
public:
    explicit ClipCover(const QRegion& region) : region_(region), bounds_(region.boundingRect()) {
        if (bounds_.isEmpty()) return;
        columns_ = (bounds_.width() + kCell - 1) / kCell;
        rows_ = (bounds_.height() + kCell - 1) / kCell;
        std::vector<int64_t> area(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
        for (const QRect& r : region) {
            int c0, r0, c1, r1;
            cells(r, &c0, &r0, &c1, &r1);
            for (int y = r0; y <= r1; ++y)
                for (int x = c0; x <= c1; ++x) {
                    const QRect part = r & cell(x, y);
                    area[index(x, y)] += static_cast<int64_t>(part.width()) * part.height();
                }
        }
        state_.resize(area.size());
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < columns_; ++x) {
                const QRect c = cell(x, y);
                const int64_t a = area[index(x, y)];
                state_[index(x, y)] = a == 0 ? kNone : a == static_cast<int64_t>(c.width()) * c.height() ? kAll : kPart;
            }
    }
    // Whether any of the box shows.
    bool Meets(const QRect& box) const {
        const QRect within = box & bounds_;
        if (within.isEmpty()) return false;
        int c0, r0, c1, r1;
        cells(within, &c0, &r0, &c1, &r1);
        bool part = false;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
                const uint8_t s = state_[index(x, y)];
                if (s == kAll) return true;
                part |= s == kPart;
            }
        return part && region_.intersects(within);
    }
    // Whether all of the box shows.
    bool Holds(const QRect& box) const {
        if (box.isEmpty() || !bounds_.contains(box)) return false;
        int c0, r0, c1, r1;
        cells(box, &c0, &r0, &c1, &r1);
        bool part = false;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
                const uint8_t s = state_[index(x, y)];
                if (s == kNone) return false;
                part |= s == kPart;
            }
        return !part || QRegion(box).subtracted(region_).isEmpty();
    }

private:
    static constexpr int kCell = 32;
    static constexpr uint8_t kNone = 0, kAll = 1, kPart = 2;
    QRect cell(int x, int y) const {
        return QRect(bounds_.left() + x * kCell, bounds_.top() + y * kCell, kCell, kCell) & bounds_;
    }
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x); }
    // The cells a rectangle within the bounds reaches.
    void cells(const QRect& r, int* c0, int* r0, int* c1, int* r1) const {
        *c0 = std::clamp((r.left() - bounds_.left()) / kCell, 0, columns_ - 1);
        *c1 = std::clamp((r.right() - bounds_.left()) / kCell, 0, columns_ - 1);
        *r0 = std::clamp((r.top() - bounds_.top()) / kCell, 0, rows_ - 1);
        *r1 = std::clamp((r.bottom() - bounds_.top()) / kCell, 0, rows_ - 1);
    }
    QRegion region_;
    QRect bounds_;
    int columns_ = 0, rows_ = 0;
    std::vector<uint8_t> state_;
};

// The covers of a list's clips, each made when first asked for; null for an
// item without a clip (it shows wherever it is drawn).
template <class RegionOf>
class ClipCovers {
public:
    ClipCovers(size_t clips, RegionOf regionOf) : covers_(clips), regionOf_(std::move(regionOf)) {}
    const ClipCover* Of(int16_t clip) {
        if (clip < 0 || static_cast<size_t>(clip) >= covers_.size()) return nullptr;
        auto& cover = covers_[static_cast<size_t>(clip)];
        if (!cover) cover = std::make_unique<ClipCover>(regionOf_(clip));
        return cover.get();
    }
    // Whether any of a box shows within its item's clip.
    bool Meets(int16_t clip, const QRectF& box) {
        const ClipCover* cover = Of(clip);
        return !cover || cover->Meets(box.toAlignedRect());
    }

private:
    std::vector<std::unique_ptr<ClipCover>> covers_;
    RegionOf regionOf_;
};

// Whether an item other than a text is a mark labels keep clear of (when
// it shows in the scene).
bool MayKeepClearOf(const DisplayItem& t) {
    return t.kind == ItemKind::Symbol && t.symbol != SymbolKind::LightSector && t.placed && !t.overlay;
}

// Where a symbol labels keep clear of is drawn (not its pick area).
QRectF MarkBox(const DisplayItem& symbol) {
    return SpriteRect(SymbolSprite(symbol, ColourScheme::DayBright), symbol.at).adjusted(1.5, 1.5, -1.5, -1.5);
}

// At or above the next float above a float edge: a coordinate rounded
// down to that edge lies below it.
double Inward(float edge) { return edge + std::abs(static_cast<double>(edge)) * 2.4e-7 + 1e-30; }

// The nearest float at or below, and at or above, a coordinate.
float FloatBelow(double v) {
    const float f = static_cast<float>(v);
    return f > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}
float FloatAbove(double v) {
    const float f = static_cast<float>(v);
    return f < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

}  // namespace

DisplayItems::Placement& DisplayItems::placementRoom() {
    thread_local Placement room;
    return room;
}

void DisplayItems::Placement::LetGoOfSpareRoom() {
    // The room follows what a placement needs: an overview's tens of
    // megabytes go once the view is of a harbour. Not before: a few wheel
    // steps in at an overview need a quarter of the room, and the step out
    // again made it afresh, page by page (half of that step's placement).
    auto trim = [](auto& list) {
        constexpr size_t kSmallBytes = size_t{1} << 20;
        if (list.capacity() * sizeof(list[0]) > kSmallBytes && list.size() * 16 < list.capacity()) list.shrink_to_fit();
    };
    trim(labels);
    trim(order);
    trim(found);
    trim(marks);
}

void DisplayItems::PlaceLabels(const QRectF& scene) const {
    if (placed_ && placedFor_ == scene) return;
    auto& self = const_cast<DisplayItems&>(*this);
    Placement& placement = placementRoom();
    // The grid of the scene for the overlap tests. Its cells are about a
    // label's height: an overview of hundreds of cells with every sounding
    // shown puts thousands of marks in each of a coarser grid's cells, which
    // every label then went through (three fifths of such a redraw). A scene
    // larger than a screen (a print) takes larger cells: at most 256 a side.
    const double kCell = std::max(16.0, std::max(scene.width(), scene.height()) / 256.0);
    const int columns = std::clamp(static_cast<int>(std::ceil(scene.width() / kCell)), 1, 256);
    const int rows = std::clamp(static_cast<int>(std::ceil(scene.height() / kCell)), 1, 256);
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    auto cellsOf = [&](double left, double top, double right, double bottom, int* c0, int* r0, int* c1, int* r1) {
        *c0 = std::clamp(static_cast<int>((left - scene.left()) / kCell), 0, columns - 1);
        *c1 = std::clamp(static_cast<int>((right - scene.left()) / kCell), 0, columns - 1);
        *r0 = std::clamp(static_cast<int>((top - scene.top()) / kCell), 0, rows - 1);
        *r1 = std::clamp(static_cast<int>((bottom - scene.top()) / kCell), 0, rows - 1);
    };
    auto cellRange = [&](const QRectF& r, int* c0, int* r0, int* c1, int* r1) {
        cellsOf(r.left(), r.top(), r.right(), r.bottom(), c0, r0, c1, r1);
    };
    // A mark's box, rounded outwards, reaches every cell its own box does.
    auto markCells = [&](const Placement::Mark& m, int* c0, int* r0, int* c1, int* r1) {
        cellsOf(m.left, m.top, m.right, m.bottom, c0, r0, c1, r1);
    };
    // Where each cell shows: a symbol or label of a less detailed cell under
    // a better one is cut away there. It keeps nothing clear, and a label
    // goes only wholly where its cell shows, or its text would be cut.
    ClipCovers covers(clips_.size(), [this](int16_t clip) -> const QRegion& { return clipRegion(clip); });

    // One walk over the items, in memory's order: every text gets its scene
    // rectangle from its sprite's measures, and the labels and the marks
    // they keep clear of are noted apart. An overview's list holds half a
    // million items; placing from them in the labels' order went after each
    // one's bounds all over the memory. The marks are the point symbols (as
    // drawn, not their pick area) and the soundings: a label over them would
    // hide a depth or a mark. The light sectors reach far and are drawn thin;
    // texts go over them.
    auto& labels = placement.labels;
    labels.clear();
    // The placement order's keys: what a mariner needs first; within a
    // group the more important, then as they come.
    auto& order = placement.order;
    order.clear();
    auto& found = placement.found;
    found.clear();
    // Room for all of them at once, not grown by halves: a list grown so
    // holds up to twice what it needs, and both the old and the new room at
    // its last step. Most texts of an overview are soundings, marks rather
    // than labels.
    {
        size_t labelCount = 0, markCount = 0;
        for (const DisplayItem& t : items_) {
            if (t.kind == ItemKind::Text) {
                if (t.textGroup != textgroup::kNone) ++labelCount;
                else if (!t.overlay) ++markCount;
            } else if (MayKeepClearOf(t)) {
                ++markCount;
            }
        }
        labels.reserve(labelCount);
        order.reserve(labelCount);
        found.reserve(markCount);
    }
    for (uint32_t i = 0; i < items_.size(); ++i) {
        DisplayItem& t = self.items_[i];
        QRectF box;
        if (t.kind == ItemKind::Text) {
            const TextBox& sprite = TextSpriteBox(t, TextOf(t));
            t.bounds = QRectF(t.at - sprite.origin, QSizeF(sprite.size)).adjusted(1.5, 1.5, -1.5, -1.5);
            if (t.text < texts_.size()) self.texts_[t.text].shift = QPointF();
            t.placed = true;
            if (t.textGroup != textgroup::kNone) {
                order.emplace_back(static_cast<uint64_t>(groupRank(t.textGroup)) << 32 | ~OrderedBits(t.importance),
                                   static_cast<uint32_t>(labels.size()));
                labels.push_back({t.bounds, t.anchor, QPointF(), t.object, i, t.clip, t.shiftable, true});
                continue;
            }
            if (!t.overlay) box = t.bounds;
        } else if (MayKeepClearOf(t)) {
            box = MarkBox(t);
        }
        if (box.isEmpty() || !box.intersects(scene) || !covers.Meets(t.clip, box)) continue;
        found.push_back({FloatBelow(box.left()), FloatBelow(box.top()), FloatAbove(box.right()),
                         FloatAbove(box.bottom()), static_cast<float>(t.at.x()), static_cast<float>(t.at.y()), i,
                         t.object});
    }
    std::sort(order.begin(), order.end());

    // The marks by grid cell, each cell's side by side.
    auto& markStart = placement.markStart;
    markStart.assign(cells + 1, 0);
    for (const Placement::Mark& m : found) {
        int c0, r0, c1, r1;
        markCells(m, &c0, &r0, &c1, &r1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) ++markStart[static_cast<size_t>(y * columns + x) + 1];
    }
    for (size_t c = 0; c < cells; ++c) markStart[c + 1] += markStart[c];
    auto& marks = placement.marks;
    // Room to spare: a step out needs a few more marks than the last, and
    // room grown for them is made afresh (a page fault every few dozen).
    if (markStart[cells] > marks.capacity()) marks.reserve(markStart[cells] + markStart[cells] / 4);
    marks.resize(markStart[cells]);
    {
        std::vector<uint32_t> next(markStart.begin(), markStart.end() - 1);
        for (const Placement::Mark& m : found) {
            int c0, r0, c1, r1;
            markCells(m, &c0, &r0, &c1, &r1);
            for (int y = r0; y <= r1; ++y)
                for (int x = c0; x <= c1; ++x) marks[next[static_cast<size_t>(y * columns + x)]++] = m;
        }
    }
    // The placed labels' rectangles, in the same grid.
    auto& grid = placement.grid;
    grid.resize(cells);
    for (auto& cell : grid) cell.clear();
    auto isFree = [&](const Placement::Label& t, const QRectF& r) {
        int c0, r0, c1, r1;
        cellRange(r, &c0, &r0, &c1, &r1);
        const QRectF n = r.normalized();
        const double left = n.left(), top = n.top(), right = n.right(), bottom = n.bottom();
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
                const size_t cell = static_cast<size_t>(y * columns + x);
                for (const QRectF& other : grid[cell])
                    if (other.intersects(r)) return false;
                // The symbols at the label's own position (its buoy, topmark,
                // light) are what it describes: it is set beside them.
                for (uint32_t k = markStart[cell]; k < markStart[cell + 1]; ++k) {
                    // Boxes that meet share some of each side's span; those
                    // rounded outwards do the more.
                    const Placement::Mark& near = marks[k];
                    if (near.object == t.object ||
                        !(near.left < right && left < near.right && near.top < bottom && top < near.bottom))
                        continue;
                    // Within 3 pixels of the label's anchor by far or beyond
                    // them by far as its place stands, else as the item's.
                    const double away = std::abs(near.x - t.anchor.x()) + std::abs(near.y - t.anchor.y());
                    const double slack = 1e-6 * (1.0 + std::abs(near.x) + std::abs(near.y));
                    if (away <= 3.0 - slack) continue;
                    const DisplayItem& m = items_[near.item];
                    if (!(away > 3.0 + slack) &&
                        !(std::abs(m.at.x() - t.anchor.x()) + std::abs(m.at.y() - t.anchor.y()) > 3.0))
                        continue;
                    // The box within a float's step inside the rounded one
                    // meets the label: so does its own, else ask the item.
                    if (left < right && top < bottom && Inward(near.left) <= right && left <= -Inward(-near.right) &&
                        Inward(near.top) <= bottom && top <= -Inward(-near.bottom))
                        return false;
                    if ((m.kind == ItemKind::Text ? m.bounds : MarkBox(m)).intersects(r)) return false;
                }
            }
        return true;
    };
    auto fits = [&](const Placement::Label& t, const QRectF& r) {
        if (!scene.contains(r)) return false;
        const ClipCover* cover = covers.Of(t.clip);
        return !cover || cover->Holds(r.toAlignedRect());
    };
    for (const auto& [key, k] : order) {
        Placement::Label& t = labels[k];
        QRectF r = t.bounds;
        bool free = fits(t, r) && isFree(t, r);
        if (!free && t.shiftable) {
            // An area's name may move a little within the area.
            const double dx = r.width() / 2, dy = r.height();
            for (const QPointF shift : {QPointF(0, -dy), QPointF(0, dy), QPointF(-dx, 0), QPointF(dx, 0)}) {
                const QRectF moved = r.translated(shift);
                if (fits(t, moved) && isFree(t, moved)) {
                    t.shift = shift;
                    t.bounds = r = moved;
                    free = true;
                    break;
                }
            }
        }
        t.placed = free;
        if (!free) continue;
        int c0, r0, c1, r1;
        cellRange(r, &c0, &r0, &c1, &r1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) grid[static_cast<size_t>(y * columns + x)].push_back(r);
    }
    // Back into the items, in memory's order.
    for (const Placement::Label& t : labels) {
        DisplayItem& item = self.items_[t.index];
        item.placed = t.placed;
        if (item.text < texts_.size()) self.texts_[item.text].shift = t.shift;
        item.bounds = t.bounds;
    }
    placement.LetGoOfSpareRoom();
    placed_ = true;
    placedFor_ = scene;
}

void DisplayItems::ThinSymbols() {
    sortIfNeeded();
    thinned_.clear();
    std::vector<QRectF> kept;
    constexpr double kCell = 32.0;
    std::unordered_map<int64_t, std::vector<uint32_t>> cells;
    auto key = [](int x, int y) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y); };
    ClipCovers covers(clips_.size(), [this](int16_t clip) -> const QRegion& { return clipRegion(clip); });
    // The few thinnable symbols among all items, topmost first.
    const std::vector<uint32_t> thinnable = InOrderWhere(order_, items_, [](const DisplayItem& item) {
        return item.kind == ItemKind::Symbol && item.thinnable && !item.overlay;
    });
    for (auto it = thinnable.rbegin(); it != thinnable.rend(); ++it) {
        DisplayItem& item = items_[*it];
        item.placed = true;
        const QRectF box = SpriteRect(SymbolSprite(item, ColourScheme::DayBright), item.at);
        // One under a better cell is not seen: it leaves out nothing seen.
        if (!covers.Meets(item.clip, box)) continue;
        // Piled: it lies mostly on a kept one (their middles closer than half
        // the larger one's width and height).
        const int cx = static_cast<int>(std::floor(item.at.x() / kCell)), cy = static_cast<int>(std::floor(item.at.y() / kCell));
        bool piled = false;
        for (int y = cy - 1; y <= cy + 1 && !piled; ++y)
            for (int x = cx - 1; x <= cx + 1 && !piled; ++x) {
                const auto found = cells.find(key(x, y));
                if (found == cells.end()) continue;
                for (uint32_t k : found->second) {
                    const QRectF& other = kept[k];
                    const double reachX = std::max(other.width(), box.width()) / 2;
                    const double reachY = std::max(other.height(), box.height()) / 2;
                    if (std::abs(other.center().x() - box.center().x()) < reachX &&
                        std::abs(other.center().y() - box.center().y()) < reachY) {
                        piled = true;
                        break;
                    }
                }
            }
        if (piled) {
            item.placed = false;
            thinned_.push_back(*it);
            continue;
        }
        cells[key(cx, cy)].push_back(static_cast<uint32_t>(kept.size()));
        kept.push_back(box);
    }
    placed_ = false;  // the labels' marks changed
}

}  // namespace chartkernel
