#include "platform/chartkernel/render/display_items.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/chartkernel/render/digest.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/sprite_cache.h"
#include "platform/chartkernel/render/style_marks.h"

namespace chartkernel {

namespace {

// Distance from a point to a segment.
double segmentDistance(const QPointF& p, const QPointF& a, const QPointF& b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

bool ringsHold(const QPointF* points, const uint32_t* parts, uint32_t partCount, const QPointF& p) {
    bool inside = false;
    uint32_t at = 0;
    for (uint32_t r = 0; r < partCount; ++r) {
        const uint32_t n = parts[r];
        for (uint32_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
            const QPointF& a = points[at + i];
            const QPointF& b = points[at + j];
            if ((a.y() > p.y()) != (b.y() > p.y()) &&
                p.x() < a.x() + (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()))
                inside = !inside;
        }
        at += n;
    }
    return inside;
}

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

// Whether every point of a path lies where a painter can take it: finite
// and within reach of any screen (beyond, a stroker may outline the whole
// line). The portrayal makes no other path: one means a fault upstream.
bool WithinPaintRange(const QPainterPath& path) {
    constexpr double kFar = 1e7;  // pixels
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || std::abs(e.x) > kFar || std::abs(e.y) > kFar) return false;
    }
    return true;
}

// Points of one shape made for the painter (rings joined, a line moved
// sideways): each painting thread has its own, kept from pass to pass.
std::vector<QPointF>& scratchPoints() {
    thread_local std::vector<QPointF> points;
    return points;
}

// How far beyond a strip's rows a fill's points are all kept (smoothing
// reaches a pixel or so past an edge).
constexpr double kFillRoom = 2.0;

// Where a sprite goes, on the pixel the painter rounds a point to. The
// painter cuts a sprite at a point between pixels by the point itself, so a
// clip across it would drop a row or column it otherwise draws.
QPoint wholePixel(const QPointF& at) { return QPoint(qRound(at.x()), qRound(at.y())); }

// All a light sector paints round its light: the legs, the arc and its outline.
QRectF sectorReach(const DisplayItem& item) {
    const double half = item.size * 1.3 + item.width + 2.0;
    return QRectF(item.at.x() - half, item.at.y() - half, 2 * half, 2 * half);
}

// Turns smoothing on or off only where it changes: each change makes the
// painter set its clip up again (a region of many rectangles, item after
// item) and its pen anew.
void Smooth(QPainter& p, bool on) {
    if (p.testRenderHint(QPainter::Antialiasing) != on) p.setRenderHint(QPainter::Antialiasing, on);
}

// Makes the region's pixels within `rows` transparent (the layers have an
// alpha channel). The image is detached before: the strips clear their own
// rows at once.
void ClearRows(QImage& image, const QRegion& region, const QRect& rows) {
    uchar* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    const int bytes = image.depth() / 8;
    for (const QRect& r : region.intersected(rows & image.rect()))
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memset(bits + y * stride + static_cast<qsizetype>(r.left()) * bytes, 0,
                        static_cast<size_t>(r.width()) * static_cast<size_t>(bytes));
}

// Pens and brushes of this thread's passes, made once per colour scheme:
// painting sets them without allocating.
class Styles {
public:
    static Styles& Of(ColourScheme scheme) {
        thread_local Styles styles;
        if (!styles.made_ || styles.scheme_ != scheme) styles.make(scheme);
        return styles;
    }
    // A one-pixel line of a colour and style.
    const QPen& Line(Colour colour, Qt::PenStyle style) const {
        return pens_[static_cast<size_t>(colour)][std::min<size_t>(static_cast<size_t>(style), kStyles - 1)];
    }
    const QBrush& Solid(Colour colour) const { return brushes_[static_cast<size_t>(colour)]; }
    // Set from here rather than from a style: a pen or brush made of a
    // style allocates each time.
    const QPen& NoLine() const { return noLine_; }
    const QBrush& NoFill() const { return noFill_; }

private:
    static constexpr size_t kStyles = 6;  // NoPen .. DashDotDotLine
    void make(ColourScheme scheme) {
        for (int c = 0; c < kColourTokenCount; ++c) {
            const QColor colour = ChartColour(scheme, static_cast<Colour>(c));
            brushes_[static_cast<size_t>(c)] = QBrush(colour);
            for (size_t s = 0; s < kStyles; ++s) {
                QPen pen(colour, 1.0, static_cast<Qt::PenStyle>(s), Qt::FlatCap, Qt::MiterJoin);
                pen.setCosmetic(true);
                pens_[static_cast<size_t>(c)][s] = pen;
            }
        }
        scheme_ = scheme;
        made_ = true;
    }
    std::array<std::array<QPen, kStyles>, kColourTokenCount> pens_;
    std::array<QBrush, kColourTokenCount> brushes_;
    QPen noLine_{Qt::NoPen};
    QBrush noFill_{Qt::NoBrush};
    ColourScheme scheme_ = ColourScheme::DayBright;
    bool made_ = false;
};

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

// How far ahead of a scan in paint order its items are asked for: they
// lie apart in memory.
constexpr size_t kAhead = 8;

// Asks for the whole of an item: it spans three cache lines, and the scans
// read fields of the second (a line's width and marks, a shape's parts),
// which asking for the first alone left them waiting for.
void PrefetchItem(const DisplayItem& item) {
    const char* at = reinterpret_cast<const char*>(&item);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + sizeof(DisplayItem) - 1);
}

// How many runs a scan over this many items is cut into, one per paint
// thread: the items are large, and reading them in paint order rather than
// in memory's is bound by the memory's delays, which threads side by side
// share out. Each run gathers into lists of its own and moves them into
// place at the end: the runs' lists lie side by side, and growing them in
// place had the threads fight over their cache lines.
size_t ScanRuns(size_t items) {
    constexpr size_t kRunItems = 20000;
    return items < 2 * kRunItems ? 1 : static_cast<size_t>(std::min(PaintWorkers::Shared().Helpers() + 1, 8));
}

// How many items one strip or more marked as painted: an overview's layer
// holds hundreds of thousands, and its strips as many marks each, so the
// marks are gone over in runs at once (as a scan of the items is), a block
// of items at a time.
size_t MarkedInAny(const std::vector<std::vector<uint8_t>>& marks, size_t items) {
    constexpr size_t kBlock = 4096;
    const size_t runs = ScanRuns(items);
    std::vector<size_t> counts(runs, 0);
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < runs; ++r)
        jobs.push_back([&, r] {
            const size_t from = items * r / runs, to = items * (r + 1) / runs;
            uint8_t any[kBlock];
            size_t count = 0;
            for (size_t at = from; at < to; at += kBlock) {
                const size_t n = std::min(kBlock, to - at);
                std::memset(any, 0, n);
                for (const std::vector<uint8_t>& strip : marks)
                    for (size_t i = 0; i < n; ++i) any[i] |= strip[at + i];
                for (size_t i = 0; i < n; ++i) count += any[i] != 0;
            }
            counts[r] = count;
        });
    PaintWorkers::Shared().Run(jobs);
    size_t total = 0;
    for (size_t count : counts) total += count;
    return total;
}

// The entries of `order` whose items `keep` takes, in their order.
template <class Keep>
std::vector<uint32_t> InOrderWhere(const std::vector<uint32_t>& order, const DisplayItems::ItemList& items, Keep keep) {
    const size_t runs = ScanRuns(order.size());
    std::vector<std::vector<uint32_t>> found(runs);
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < runs; ++r)
        jobs.push_back([&, r] {
            const size_t from = order.size() * r / runs, to = order.size() * (r + 1) / runs;
            std::vector<uint32_t> mine;  // moved in at the end (see ScanRuns)
            for (size_t i = from; i < to; ++i)
                if (keep(items[order[i]])) mine.push_back(order[i]);
            found[r] = std::move(mine);
        });
    PaintWorkers::Shared().Run(jobs);
    for (size_t r = 1; r < runs; ++r) found[0].insert(found[0].end(), found[r].begin(), found[r].end());
    return std::move(found[0]);
}

}  // namespace

// The points of an area a fill of `rows` needs, in `*out` (points of the
// painting thread): a run of three or more points all above the
// rows (with room), or all below, keeps only its ends. The edges between
// them lie beyond the rows and so does the one that joins the ends, while
// every edge that reaches the rows stays as it is: each row crosses the
// same edges and fills the same pixels, and the filler takes a strip's
// share of an area that spans the layer instead of all of it.
int WithinRows(const QPointF* points, int count, const QRect& rows, const QPointF** out) {
    const double above = rows.top() - kFillRoom, below = rows.bottom() + 1 + kFillRoom;
    auto side = [&](const QPointF& p) { return p.y() < above ? -1 : p.y() > below ? 1 : 0; };
    thread_local std::vector<QPointF> kept;
    kept.clear();
    for (int i = 0; i < count;) {
        const int s = side(points[i]);
        int j = i;
        if (s != 0)
            while (j + 1 < count && side(points[j + 1]) == s) ++j;
        kept.push_back(points[i]);
        if (j > i) kept.push_back(points[j]);
        i = j + 1;
    }
    *out = kept.data();
    return static_cast<int>(kept.size());
}

QColor ChartColour(ColourScheme scheme, Colour token) {
    const Rgb c = SchemeColour(scheme, token);
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

void DisplayItems::Clear() {
    items_.clear();
    points_.clear();
    parts_.clear();
    paths_.clear();
    texts_.clear();
    order_.clear();
    objects_.clear();
    clips_.clear();
    clipRegions_.clear();
    databases_.clear();
    dataSets_.clear();
    drawnCells_.clear();
    thinned_.clear();
    safetyContour_ = -1.0;
    content_ = 0;
    sorted_ = true;
    placed_ = true;
    scene_ = QRectF();
}

void DisplayItems::MarkOverlay(size_t first) {
    for (size_t i = first; i < items_.size(); ++i) items_[i].overlay = true;
}

uint32_t DisplayItems::AddObject(const DrawnObject& object) {
    objects_.push_back(object);
    return static_cast<uint32_t>(objects_.size() - 1);
}

uint32_t DisplayItems::AddPath(QPainterPath path) {
    // The last defence: a path the scene could not place is left out, and
    // counted.
    if (!WithinPaintRange(path)) {
        SharedDrawingFaults().pathsLeftOut.fetch_add(1, std::memory_order_relaxed);
        path = QPainterPath();
    }
    paths_.push_back(std::move(path));
    return static_cast<uint32_t>(paths_.size() - 1);
}

void DisplayItems::AddDatabase(IUnknown* database) {
    if (!database) return;
    for (const auto& d : databases_)
        if (d.Get() == database) return;
    databases_.emplace_back(database);
}

void DisplayItems::LimitTo(size_t first, const QPainterPath& region) {
    int16_t whole = -1;
    std::vector<std::pair<int16_t, int16_t>> narrowed;  // existing clip -> clip within the region
    for (size_t i = first; i < items_.size(); ++i) {
        DisplayItem& item = items_[i];
        if (item.clip < 0) {
            if (whole < 0) whole = AddClip(region);
            item.clip = whole;
            continue;
        }
        auto it = std::find_if(narrowed.begin(), narrowed.end(), [&](const auto& p) { return p.first == item.clip; });
        if (it == narrowed.end()) {
            const int16_t clip = AddClip(clips_[static_cast<size_t>(item.clip)].intersected(region));
            it = narrowed.insert(narrowed.end(), {item.clip, clip});
        }
        item.clip = it->second;
    }
}

int16_t DisplayItems::AddClip(QPainterPath visible) {
    if (clips_.size() >= 32000) return -1;
    clipRegions_.clear();
    clips_.push_back(std::move(visible));
    return static_cast<int16_t>(clips_.size() - 1);
}

void DisplayItems::Add(DisplayItem item) {
    if (!items_.empty()) {
        const DisplayItem& last = items_.back();
        if (item.priority < last.priority || (item.priority == last.priority && item.layer < last.layer))
            sorted_ = false;
    }
    if (item.kind == ItemKind::Text) placed_ = false;
    items_.push_back(std::move(item));
    order_.push_back(static_cast<uint32_t>(items_.size() - 1));
}

void DisplayItems::Add(DisplayItem item, ItemText text) {
    item.text = static_cast<uint32_t>(texts_.size());
    texts_.push_back(std::move(text));
    Add(std::move(item));
}

bool DisplayItems::JoinLast(size_t from) {
    const size_t n = items_.size();
    if (n < 2 || n - 2 < from || order_.size() != n || order_.back() != n - 1) return false;
    const DisplayItem& last = items_[n - 1];
    DisplayItem& into = items_[n - 2];
    if (last.kind != into.kind || (last.kind != ItemKind::Stroke && last.kind != ItemKind::Fill)) return false;
    const auto look = [](const DisplayItem& i) {
        return std::tie(i.priority, i.layer, i.colour, i.hittable, i.overlay, i.clip, i.penStyle, i.width, i.mark,
                        i.pattern, i.size, i.magnification, i.textGroup, i.placed);
    };
    if (look(last) != look(into)) return false;
    if (into.first + into.count != last.first || into.firstPart + into.partCount != last.firstPart) return false;
    into.count += last.count;
    into.partCount += last.partCount;
    into.bounds |= last.bounds;
    if (last.object != into.object && last.object + 1 == objects_.size()) objects_.pop_back();
    items_.pop_back();
    order_.pop_back();
    return true;
}

const ItemText& DisplayItems::TextOf(const DisplayItem& item) const {
    static const ItemText none;
    return item.text < texts_.size() ? texts_[item.text] : none;
}

bool DisplayItems::holdsNoItems() const {
    return items_.empty() && objects_.empty() && points_.empty() && parts_.empty() && paths_.empty() &&
           clips_.empty() && texts_.empty();
}

void DisplayItems::TakeFrom(DisplayItems& other) {
    if (holdsNoItems()) {
        // Nothing here to follow (a pass's fresh list): the other's buffers
        // come whole, in their order, and this one's empty room goes back.
        items_.swap(other.items_);
        order_.swap(other.order_);
        sorted_ = other.sorted_;
        objects_.swap(other.objects_);
        points_.swap(other.points_);
        parts_.swap(other.parts_);
        paths_.swap(other.paths_);
        texts_.swap(other.texts_);
        clips_.swap(other.clips_);
        clipRegions_.swap(other.clipRegions_);
        drawnCells_.swap(other.drawnCells_);
        thinned_.swap(other.thinned_);
    } else {
        const auto objectBase = static_cast<uint32_t>(objects_.size());
        const auto clipBase = static_cast<int>(clips_.size());
        const auto pointBase = static_cast<uint32_t>(points_.size());
        const auto partBase = static_cast<uint32_t>(parts_.size());
        const auto pathBase = static_cast<uint32_t>(paths_.size());
        const auto textBase = static_cast<uint32_t>(texts_.size());
        objects_.insert(objects_.end(), other.objects_.begin(), other.objects_.end());
        points_.append(other.points_.begin(), other.points_.end());
        parts_.insert(parts_.end(), other.parts_.begin(), other.parts_.end());
        for (QPainterPath& p : other.paths_) paths_.push_back(std::move(p));
        for (ItemText& t : other.texts_) texts_.push_back(std::move(t));
        for (QPainterPath& c : other.clips_) clips_.push_back(std::move(c));
        clipRegions_.clear();
        const auto itemBase = static_cast<uint32_t>(items_.size());
        for (DrawnCell cell : other.drawnCells_) {
            cell.first += itemBase;
            cell.last += itemBase;
            drawnCells_.push_back(cell);
        }
        for (uint32_t t : other.thinned_) thinned_.push_back(t + itemBase);
        for (DisplayItem& item : other.items_) {
            item.object += objectBase;
            if (item.kind == ItemKind::PathFill || item.kind == ItemKind::PathStroke) {
                item.first += pathBase;
            } else {
                item.first += pointBase;
                item.firstPart += partBase;
            }
            if (item.text != DisplayItem::kNoText) item.text += textBase;
            if (item.clip >= 0) {
                const int clip = item.clip + clipBase;
                item.clip = clip < 32000 ? static_cast<int16_t>(clip) : int16_t{-1};
            }
            Add(std::move(item));
        }
    }
    for (const auto& d : other.databases_) AddDatabase(d.Get());
    for (DrawnDataSet& d : other.dataSets_) dataSets_.push_back(std::move(d));
    if (other.safetyContour_ >= 0) safetyContour_ = other.safetyContour_;
    if (other.content_) AddContent(other.content_);
    // The placement was made for the other list's scene; it stands.
    placed_ = other.placed_;
    placedFor_ = other.placedFor_;
    if (!other.scene_.isEmpty()) scene_ = other.scene_;
    other.Clear();
}

void DisplayItems::TakeRoomFrom(DisplayItems& other) {
    other.Clear();
    if (this == &other || !holdsNoItems() || !databases_.empty() || !dataSets_.empty() || content_ != 0) return;
    *this = std::move(other);
    other = DisplayItems();
}

void DisplayItems::TakePortrayed(DisplayItems& part) {
    const auto objectBase = static_cast<uint32_t>(objects_.size());
    const auto pointBase = static_cast<uint32_t>(points_.size());
    const auto partBase = static_cast<uint32_t>(parts_.size());
    const auto textBase = static_cast<uint32_t>(texts_.size());
    objects_.insert(objects_.end(), part.objects_.begin(), part.objects_.end());
    points_.append(part.points_.begin(), part.points_.end());
    parts_.insert(parts_.end(), part.parts_.begin(), part.parts_.end());
    for (ItemText& t : part.texts_) texts_.push_back(std::move(t));
    for (DisplayItem& item : part.items_) {
        item.object += objectBase;
        item.first += pointBase;
        item.firstPart += partBase;
        if (item.text != DisplayItem::kNoText) item.text += textBase;
        Add(std::move(item));
    }
    part.Clear();
}

void DisplayItems::AddKept(const std::vector<KeptPart>& parts) {
    // Where each list's items, objects, points and parts go.
    struct Base {
        size_t item = 0, object = 0, point = 0, part = 0, text = 0;
    };
    std::vector<Base> bases(parts.size() + 1);
    bases[0] = {items_.size(), objects_.size(), points_.size(), parts_.size(), texts_.size()};
    for (size_t k = 0; k < parts.size(); ++k) {
        const DisplayItems& kept = *parts[k].items;
        bases[k + 1] = {bases[k].item + kept.items_.size(), bases[k].object + kept.objects_.size(),
                        bases[k].point + kept.points_.size(), bases[k].part + kept.parts_.size(),
                        bases[k].text + kept.texts_.size()};
    }
    const Base& end = bases.back();
    if (end.item == bases[0].item && end.object == bases[0].object) return;
    // The lists in runs of about equal items, one per thread, each of some
    // thousands: the pass copies what it has taken in whenever it waits for
    // a cell, mostly tens of cells at a time, and a copy alone on the
    // drawing thread held up the whole pass.
    constexpr size_t kRunItems = 2048;
    const size_t total = end.item - bases[0].item;
    const size_t runs = std::clamp<size_t>(std::min(parts.size(), total / kRunItems), 1,
                                           static_cast<size_t>(PaintWorkers::Shared().Helpers()) + 1);
    std::vector<size_t> cuts{0};
    for (size_t k = 0; k < parts.size() && cuts.size() < runs; ++k)
        if (bases[k + 1].item - bases[0].item >= total * cuts.size() / runs) cuts.push_back(k + 1);
    while (cuts.size() <= runs) cuts.push_back(parts.size());
    cuts.back() = parts.size();
    const size_t orderBase = order_.size();
    // Whether each list's items keep the paint order, and whether it holds texts.
    std::vector<uint8_t> inOrder(parts.size(), 1), texts(parts.size(), 0);
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < runs; ++r)
        jobs.push_back([&, from = cuts[r], to = cuts[r + 1]] {
            for (size_t k = from; k < to; ++k) {
                const KeptPart& part = parts[k];
                const DisplayItems& kept = *part.items;
                const Base& base = bases[k];
                for (size_t o = 0; o < kept.objects_.size(); ++o) {
                    DrawnObject& object = objects_[base.object + o];
                    object = kept.objects_[o];
                    object.database = part.database;
                }
                const bool scaled = part.scale != 1.0;
                const bool moved = scaled || !part.shift.isNull();
                QPointF* points = points_.data() + base.point;
                if (scaled) {
                    for (size_t p = 0; p < kept.points_.size(); ++p)
                        points[p] = kept.points_[p] * part.scale + part.shift;
                } else {
                    for (size_t p = 0; p < kept.points_.size(); ++p)
                        points[p] = moved ? kept.points_[p] + part.shift : kept.points_[p];
                }
                std::copy(kept.parts_.begin(), kept.parts_.end(), parts_.begin() + static_cast<std::ptrdiff_t>(base.part));
                std::copy(kept.texts_.begin(), kept.texts_.end(), texts_.begin() + static_cast<std::ptrdiff_t>(base.text));
                const auto objectBase = static_cast<uint32_t>(base.object);
                const auto pointBase = static_cast<uint32_t>(base.point);
                const auto partBase = static_cast<uint32_t>(base.part);
                const auto textBase = static_cast<uint32_t>(base.text);
                bool ordered = true, text = false;
                for (size_t i = 0; i < kept.items_.size(); ++i) {
                    const DisplayItem& was = kept.items_[i];
                    if (i > 0) {
                        const DisplayItem& last = kept.items_[i - 1];
                        if (was.priority < last.priority || (was.priority == last.priority && was.layer < last.layer))
                            ordered = false;
                    }
                    text = text || was.kind == ItemKind::Text;
                    // Made here: the room was grown without making it.
                    DisplayItem& item = *::new (static_cast<void*>(items_.data() + base.item + i)) DisplayItem(was);
                    item.object += objectBase;
                    item.first += pointBase;
                    item.firstPart += partBase;
                    if (item.text != DisplayItem::kNoText) item.text += textBase;
                    item.clip = part.clip;
                    if (scaled) {
                        if (was.kind == ItemKind::Symbol || was.kind == ItemKind::Text) {
                            // A mark keeps its size and where it stands off its position.
                            const QPointF by = was.anchor * (part.scale - 1.0) + part.shift;
                            item.at += by;
                            item.anchor += by;
                            item.bounds.translate(by);
                        } else if (item.count > 0) {
                            // The points stretch; the bounds' room for the width does not.
                            double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
                            for (uint32_t k = was.first; k < was.first + was.count; ++k) {
                                const QPointF& p = kept.points_[k];
                                x0 = std::min(x0, p.x());
                                y0 = std::min(y0, p.y());
                                x1 = std::max(x1, p.x());
                                y1 = std::max(y1, p.y());
                            }
                            const QRectF b = was.bounds;
                            const QPointF from = QPointF(x0, y0) * part.scale + part.shift;
                            const QPointF to = QPointF(x1, y1) * part.scale + part.shift;
                            item.bounds = QRectF(QPointF(from.x() - (x0 - b.left()), from.y() - (y0 - b.top())),
                                                 QPointF(to.x() + (b.right() - x1), to.y() + (b.bottom() - y1)));
                        }
                    } else if (moved) {
                        // Lines and areas are their points alone; labels belong to a position.
                        if (was.kind == ItemKind::Symbol || was.kind == ItemKind::Text) {
                            item.at += part.shift;
                            item.anchor += part.shift;
                        }
                        item.bounds.translate(part.shift);
                    }
                    order_[orderBase + (base.item - bases[0].item) + i] = static_cast<uint32_t>(base.item + i);
                }
                inOrder[k] = ordered;
                texts[k] = text;
            }
        });
    // The room, made before any copy starts.
    items_.resize(end.item);
    order_.resize(orderBase + total);
    objects_.resize(end.object);
    points_.resize(end.point);
    parts_.resize(end.part);
    texts_.resize(end.text);
    PaintWorkers::Shared().Run(jobs);
    // The order and the labels, as adding the items one by one notes them.
    const DisplayItem* last = bases[0].item > 0 ? &items_[bases[0].item - 1] : nullptr;
    for (size_t k = 0; k < parts.size(); ++k) {
        const auto& kept = parts[k].items->items_;
        if (kept.empty()) continue;
        const DisplayItem& first = kept.front();
        if (!inOrder[k] ||
            (last && (first.priority < last->priority || (first.priority == last->priority && first.layer < last->layer))))
            sorted_ = false;
        if (texts[k]) placed_ = false;
        last = &kept.back();
    }
}

void DisplayItems::Room::Add(const DisplayItems& list) {
    items += list.items_.size();
    objects += list.objects_.size();
    points += list.points_.size();
    parts += list.parts_.size();
    texts += list.texts_.size();
}

void DisplayItems::Room::Add(const Room& other) {
    items += other.items;
    objects += other.objects;
    points += other.points;
    parts += other.parts;
    texts += other.texts;
}

DisplayItems::Room DisplayItems::Room::Times(double share) const {
    auto times = [share](size_t n) { return static_cast<size_t>(std::ceil(static_cast<double>(n) * share)); };
    return {times(items), times(objects), times(points), times(parts), times(texts)};
}

void DisplayItems::Reserve(const Room& more) {
    // Only ever grown: the room kept from pass to pass stays. An eighth
    // more takes the pass's own items after them without doubling it all.
    auto grow = [](auto& list, size_t more) {
        const size_t need = list.size() + more;
        if (need > list.capacity()) list.reserve(need + need / 8 + 1024);
    };
    grow(items_, more.items);
    grow(order_, more.items);
    grow(objects_, more.objects);
    grow(points_, more.points);
    grow(parts_, more.parts);
    grow(texts_, more.texts);
}

QRectF DisplayItems::reachOf(const DisplayItem& item) const {
    auto around = [](const QPointF& at, double half) { return QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half); };
    auto pointsOf = [this](const DisplayItem& item) {
        QRectF box;
        for (uint32_t i = item.first; i < item.first + item.count && i < points_.size(); ++i)
            box |= QRectF(points_[i], QSizeF(0, 0)).adjusted(-0.5, -0.5, 0.5, 0.5);
        return box;
    };
    QRectF box;
    if (item.overlay) return box;
    switch (item.kind) {
        case ItemKind::Text: return box;
        case ItemKind::Fill:
        case ItemKind::Stroke: {
            // As far as the layer painting looks for them (marks along a
            // line, its width), with room.
            const double margin = item.kind == ItemKind::Fill ? 2.0 : 16.0 + item.width + item.size;
            box = (item.bounds.isNull() ? pointsOf(item) : item.bounds).adjusted(-margin, -margin, margin, margin);
            break;
        }
        case ItemKind::PathFill:
        case ItemKind::PathStroke: {
            const double margin = item.width + 2.0;
            if (item.first < paths_.size())
                box = paths_[item.first].controlPointRect().adjusted(-margin, -margin, margin, margin);
            break;
        }
        case ItemKind::Symbol:
            if (item.symbol == SymbolKind::LightSector) {
                box = sectorReach(item);
            } else {
                // A sprite is cut from a canvas of this half size round its point.
                const double size = std::round(item.size * 2.0) / 2.0;
                box = around(item.at, std::ceil(std::max(size, 4.0) * 2.0) + 9.0);
            }
            box |= item.bounds;
            break;
    }
    return box;
}

QRectF DisplayItems::PaintReach(size_t first, size_t last) const {
    QRectF reach;
    for (size_t i = first; i < last && i < items_.size(); ++i) reach |= reachOf(items_[i]);
    return reach;
}

DisplayItems::ScalableReach DisplayItems::ReachAtScale() const {
    ScalableReach out;
    // A mark's position is a box of no size, which QRectF's union leaves out.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const DisplayItem& item : items_) {
        const QRectF box = reachOf(item);
        if (box.isNull()) continue;
        // A symbol's sprite stands where it stood off its position (the
        // anchor), which stretches with the chart.
        const bool mark = item.kind == ItemKind::Symbol;
        const QRectF at = mark ? QRectF(item.anchor, QSizeF(0, 0)) : item.bounds.normalized();
        x0 = std::min(x0, at.left());
        y0 = std::min(y0, at.top());
        x1 = std::max(x1, at.right());
        y1 = std::max(y1, at.bottom());
        // A line's or area's bounds hold its width besides its points:
        // that part does not stretch either.
        const double own = mark ? 0.0 : item.width + 1.0;
        out.margin = std::max({out.margin, at.left() - box.left() + own, box.right() - at.right() + own,
                               at.top() - box.top() + own, box.bottom() - at.bottom() + own});
    }
    if (x0 <= x1)
        out.core = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    else
        out.margin = -1.0;
    return out;
}

QRectF DisplayItems::ScalableReach::At(double scale, const QPointF& shift) const {
    if (margin < 0) return {};
    const QRectF moved(core.topLeft() * scale + shift, core.bottomRight() * scale + shift);
    return moved.normalized().adjusted(-margin, -margin, margin, margin);
}

void DisplayItems::SealDrawnCells() {
    if (drawnCells_.empty() || thinned_.empty()) return;
    std::vector<uint32_t> thinned = thinned_;
    std::sort(thinned.begin(), thinned.end());
    for (DrawnCell& cell : drawnCells_) {
        auto from = std::lower_bound(thinned.begin(), thinned.end(), cell.first);
        auto to = std::lower_bound(from, thinned.end(), cell.last);
        if (from == to) continue;
        Digest d;
        d.Mix(cell.look);
        for (auto t = from; t != to; ++t) d.Mix(*t - cell.first);
        cell.look = d.Value();
    }
}

size_t DisplayItems::Bytes() const {
    size_t bytes = sizeof(*this) + items_.capacity() * sizeof(DisplayItem) + order_.capacity() * sizeof(uint32_t) +
                   objects_.capacity() * sizeof(DrawnObject) + points_.capacity() * sizeof(QPointF) +
                   parts_.capacity() * sizeof(uint32_t);
    // Texts counted whole, though copies of one share its characters.
    bytes += texts_.capacity() * sizeof(ItemText);
    for (const ItemText& t : texts_) bytes += static_cast<size_t>(t.text.capacity() + t.small.capacity()) * sizeof(QChar);
    return bytes;
}

void DisplayItems::ShrinkToFit() {
    items_.shrink_to_fit();
    order_.shrink_to_fit();
    objects_.shrink_to_fit();
    points_.shrink_to_fit();
    parts_.shrink_to_fit();
    texts_.shrink_to_fit();
}

void DisplayItems::sortIfNeeded() const {
    if (sorted_) return;
    if (countingSort()) {
        sorted_ = true;
        return;
    }
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const DisplayItem& x = items_[a];
        const DisplayItem& y = items_[b];
        if (x.priority != y.priority) return x.priority < y.priority;
        if (x.layer != y.layer) return x.layer < y.layer;
        // Few clip changes (each one costs); the unclipped, most detailed
        // cell last, as it was drawn.
        if (x.clip != y.clip) return x.clip > y.clip;
        return a < b;
    });
    sorted_ = true;
}

bool DisplayItems::countingSort() const {
    // The order above as a count of each (priority, layer, clip) and the
    // items placed by ascending index: a pass over hundreds of kept cells
    // holds hundreds of thousands of items, which the comparison sort took
    // much of the pass to order. Their keys are read and the items placed
    // in runs of their indices at once, each run's items after those of the
    // runs before it in each key.
    constexpr uint32_t kPriorities = 10, kLayers = 4;
    const size_t n = items_.size();
    const auto clipSlots = static_cast<uint32_t>(clips_.size()) + 1;  // -1 (none) last
    if (order_.size() != n || n >= UINT32_MAX || clipSlots > 4096) return false;
    const size_t buckets = static_cast<size_t>(kPriorities * kLayers * clipSlots);
    const size_t runs = ScanRuns(n);
    std::vector<uint32_t> keys(n);
    std::vector<std::vector<uint32_t>> starts(runs, std::vector<uint32_t>(buckets, 0));
    std::vector<uint8_t> keyed(runs, 1);
    auto runOf = [&](size_t r) { return std::pair{n * r / runs, n * (r + 1) / runs}; };
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < runs; ++r)
        jobs.push_back([&, r] {
            std::vector<uint32_t>& count = starts[r];
            const auto [from, to] = runOf(r);
            for (size_t i = from; i < to; ++i) {
                const DisplayItem& item = items_[i];
                if (item.priority >= kPriorities || item.layer >= kLayers || item.clip < -1 ||
                    item.clip >= static_cast<int>(clipSlots) - 1) {
                    keyed[r] = 0;
                    return;
                }
                const auto clipRank = static_cast<uint32_t>(static_cast<int>(clipSlots) - 2 - item.clip);
                const uint32_t key = (item.priority * kLayers + item.layer) * clipSlots + clipRank;
                keys[i] = key;
                ++count[key];
            }
        });
    PaintWorkers::Shared().Run(jobs);
    if (std::find(keyed.begin(), keyed.end(), uint8_t{0}) != keyed.end()) return false;
    // Each run's counts become where its items of each key start.
    uint32_t at = 0;
    for (size_t b = 0; b < buckets; ++b)
        for (size_t r = 0; r < runs; ++r) {
            const uint32_t count = starts[r][b];
            starts[r][b] = at;
            at += count;
        }
    for (size_t r = 0; r < runs; ++r)
        jobs[r] = [&, r] {
            std::vector<uint32_t>& next = starts[r];
            const auto [from, to] = runOf(r);
            for (size_t i = from; i < to; ++i) order_[next[keys[i]]++] = static_cast<uint32_t>(i);
        };
    PaintWorkers::Shared().Run(jobs);
    return true;
}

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
    auto cellRange = [&](const QRectF& r, int* c0, int* r0, int* c1, int* r1) {
        *c0 = std::clamp(static_cast<int>((r.left() - scene.left()) / kCell), 0, columns - 1);
        *c1 = std::clamp(static_cast<int>((r.right() - scene.left()) / kCell), 0, columns - 1);
        *r0 = std::clamp(static_cast<int>((r.top() - scene.top()) / kCell), 0, rows - 1);
        *r1 = std::clamp(static_cast<int>((r.bottom() - scene.top()) / kCell), 0, rows - 1);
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
    // Every label is a text: room for all of them at once, not grown by halves.
    labels.reserve(texts_.size());
    order.reserve(texts_.size());
    for (uint32_t i = 0; i < items_.size(); ++i) {
        DisplayItem& t = self.items_[i];
        QRectF box;
        if (t.kind == ItemKind::Text) {
            const TextBox& sprite = TextSpriteBox(t, TextOf(t));
            t.bounds = QRectF(t.at - sprite.origin, QSizeF(sprite.size)).adjusted(1.5, 1.5, -1.5, -1.5);
            t.shift = QPointF();
            t.placed = true;
            if (t.textGroup != textgroup::kNone) {
                order.emplace_back(static_cast<uint64_t>(groupRank(t.textGroup)) << 32 | ~OrderedBits(t.importance),
                                   static_cast<uint32_t>(labels.size()));
                labels.push_back({t.bounds, t.anchor, QPointF(), t.object, i, t.clip, t.shiftable, true});
                continue;
            }
            if (!t.overlay) box = t.bounds;
        } else if (t.kind == ItemKind::Symbol && t.symbol != SymbolKind::LightSector && t.placed && !t.overlay) {
            box = SpriteRect(SymbolSprite(t, ColourScheme::DayBright), t.at).adjusted(1.5, 1.5, -1.5, -1.5);
        }
        if (box.isEmpty() || !box.intersects(scene) || !covers.Meets(t.clip, box)) continue;
        found.push_back({box, t.at, t.object});
    }
    std::sort(order.begin(), order.end());

    // The marks by grid cell, each cell's side by side.
    auto& markStart = placement.markStart;
    markStart.assign(cells + 1, 0);
    for (const Placement::Mark& m : found) {
        int c0, r0, c1, r1;
        cellRange(m.box, &c0, &r0, &c1, &r1);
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
            cellRange(m.box, &c0, &r0, &c1, &r1);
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
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
                const size_t cell = static_cast<size_t>(y * columns + x);
                for (const QRectF& other : grid[cell])
                    if (other.intersects(r)) return false;
                // The symbols at the label's own position (its buoy, topmark,
                // light) are what it describes: it is set beside them.
                for (uint32_t k = markStart[cell]; k < markStart[cell + 1]; ++k) {
                    const Placement::Mark& m = marks[k];
                    if (m.object != t.object && m.box.intersects(r) &&
                        std::abs(m.at.x() - t.anchor.x()) + std::abs(m.at.y() - t.anchor.y()) > 3.0)
                        return false;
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
        item.shift = t.shift;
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

namespace {

// How far a smoothed one-pixel dashed line moves its dash pattern on over
// a segment, as the painter's line drawer counts it: the segment cut to the
// device's bounds (a pixel over on each side), its ends in 1/64 pixels
// (truncated), the length along its major axis; a segment outside the
// bounds or of no length moves nothing.
int dashAdvance(QPointF a, QPointF b, double xmin, double xmax, double ymin, double ymax) {
    double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    if (x1 < xmin) {
        if (x2 <= xmin) return 0;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax) return 0;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin) return 0;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax) return 0;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    const int dx = std::abs(static_cast<int>(x2 * 64.) - static_cast<int>(x1 * 64.));
    const int dy = std::abs(static_cast<int>(y2 * 64.) - static_cast<int>(y1 * 64.));
    return dx < dy ? dy : dx;
}

// A copy of a path with data of its own, for one painting. A painter paints
// a path through a form of it that Qt makes inside the path's shared data
// on first use, without a lock: strips painting one path at once replaced
// that form under each other, and a strip then stroked freed memory
// (garbage lines for minutes, or a crash). Copies of a path share its data
// as well: what another thread paints of it is kept apart too.
QPainterPath OwnCopy(const QPainterPath& path) {
    QPainterPath own;
    own.addPath(path);  // the elements copied into new data
    own.setFillRule(path.fillRule());
    return own;
}

// Draws a smoothed one-pixel line, or only its segments that can touch the
// rows (`rows` not null): a segment draws the same pixels on its own as
// within the whole line, and a dashed line's run starts with the dash
// pattern where the whole line has it there (`pen` is the line's pen).
void drawLine(QPainter& p, const QPointF* pts, uint32_t size, const QRect* rows, const QPen& pen) {
    if (!rows) {
        p.drawPolyline(pts, static_cast<int>(size));
        return;
    }
    const bool dashed = pen.style() != Qt::SolidLine;
    int patternLength = 0;
    if (dashed)
        for (const qreal dash : pen.dashPattern()) patternLength += static_cast<int>(std::max(1., dash * 64.));
    const QPaintDevice* device = p.device();
    const double xmax = device->width() + 1.0, ymax = device->height() + 1.0;
    int phase = 0;  // the dash pattern's place where segment i starts
    // A smoothed line touches the rows of its ends and one on either side.
    const double top = rows->top() - 2.0, bottom = rows->bottom() + 2.0;
    uint32_t start = 0;
    int startPhase = 0;
    bool inRun = false;
    auto drawRun = [&](uint32_t end) {
        if (dashed) {
            QPen runPen = pen;
            runPen.setDashOffset(startPhase / 64.0);
            p.setPen(runPen);
        }
        p.drawPolyline(pts + start, static_cast<int>(end - start + 1));
    };
    for (uint32_t i = 0; i + 1 < size; ++i) {
        const double y0 = pts[i].y(), y1 = pts[i + 1].y();
        const bool touches = std::max(y0, y1) >= top && std::min(y0, y1) <= bottom;
        if (touches && !inRun) {
            start = i;
            startPhase = phase;
            inRun = true;
        } else if (!touches && inRun) {
            drawRun(i);
            inRun = false;
        }
        if (dashed && patternLength > 0)
            phase = (phase + dashAdvance(pts[i], pts[i + 1], -1.0, xmax, -1.0, ymax)) % patternLength;
    }
    if (inRun) drawRun(size - 1);
    if (dashed) p.setPen(pen);
}

// Thin solid lines of one colour painted one after another go to the
// painter a run of segments at once: a smoothed one-pixel segment draws
// the same pixels whether it comes alone, within its line or among others
// (it carries nothing on to the next), and a call costs an overview's many
// short lines more than their pixels. A segment of no length stays on its
// own (as a line it would be a dot), and the run is painted before
// anything else is, so each pixel is laid over in the same order.
class LineRun {
public:
    explicit LineRun(QPainter& painter) : painter_(painter), lines_(runLines()) { lines_.clear(); }
    LineRun(const LineRun&) = delete;
    LineRun& operator=(const LineRun&) = delete;

    // Takes an item's segments that can reach `rows` (all when null);
    // false, and nothing taken, for an item that is not such a line.
    bool Take(const DisplayItem& item, const QPen& pen, const QBrush& noFill, const QPointF* points,
              const uint32_t* parts, const QRect* rows) {
        if (item.kind != ItemKind::Stroke || item.width > 1.4f || item.penStyle != Qt::SolidLine ||
            item.mark != LineMark::None)
            return false;
        if (pen_ != &pen) {
            Flush();
            pen_ = &pen;
            noFill_ = &noFill;
        }
        // As drawLine draws a strip's rows: a smoothed line touches the rows
        // of its ends and one on either side.
        const double top = rows ? rows->top() - 2.0 : 0.0, bottom = rows ? rows->bottom() + 2.0 : 0.0;
        uint32_t at = 0;
        for (uint32_t r = 0; r < item.partCount; ++r) {
            const uint32_t size = parts[r];
            if (size > kLongLine) {
                // A long line costs one call drawn whole, a run of segments
                // one for every few.
                Flush();
                setUp();
                drawLine(painter_, points + at, size, rows, pen);
                at += size;
                continue;
            }
            for (uint32_t i = 0; i + 1 < size; ++i) {
                const QPointF& a = points[at + i];
                const QPointF& b = points[at + i + 1];
                if (rows && (std::max(a.y(), b.y()) < top || std::min(a.y(), b.y()) > bottom)) continue;
                if (std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()) >= 1.0 / 64) {
                    lines_.emplace_back(a, b);
                } else {
                    Flush();
                    setUp();
                    painter_.drawPolyline(&points[at + i], 2);
                }
            }
            at += size;
        }
        return true;
    }
    void Flush() {
        if (lines_.empty()) return;
        setUp();
        painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
        lines_.clear();
    }

private:
    // The points of a line drawn whole rather than in the run: the painter
    // takes a run's segments a few at a time.
    static constexpr uint32_t kLongLine = 16;
    // The painter as a line item sets it.
    void setUp() {
        painter_.setPen(*pen_);
        painter_.setBrush(*noFill_);
        Smooth(painter_, true);
    }
    static std::vector<QLineF>& runLines() {
        thread_local std::vector<QLineF> lines;
        return lines;
    }
    QPainter& painter_;
    std::vector<QLineF>& lines_;
    const QPen* pen_ = nullptr;
    const QBrush* noFill_ = nullptr;
};

}  // namespace

void DisplayItems::strokeParts(QPainter& p, const DisplayItem& item, const QPen& pen, const QRect* rows) const {
    // Lines of a pixel or so are drawn as they are; wider ones as crisp
    // one-pixel lines side by side, which is many times cheaper than
    // outlining a wide pen along thousands of vertices and keeps the line's
    // own colour across its width.
    const int strands = item.width <= 1.4f ? 1 : static_cast<int>(std::lround(item.width));
    // The unsmoothed strands carry on from segment to segment (a pixel is
    // left out or put in where two meet): they are drawn whole.
    if (strands > 1) rows = nullptr;
    Smooth(p, strands == 1);
    // The strands either side of the middle, a pair at a time: the farthest
    // pair first, left then right.
    thread_local std::vector<std::vector<QPointF>> sides;
    const int pairs = strands / 2;
    if (sides.size() < static_cast<size_t>(2 * pairs)) sides.resize(static_cast<size_t>(2 * pairs));
    uint32_t at = item.first;
    for (uint32_t r = 0; r < item.partCount; ++r) {
        const uint32_t size = parts_[item.firstPart + r];
        if (size >= 2) {
            const QPointF* pts = &points_[at];
            if (strands == 1) {
                drawLine(p, pts, size, rows, pen);
            } else {
                for (int k = 0; k < pairs; ++k)
                    OffsetPolylines(pts, size, (strands - 1) / 2.0 - k, &sides[static_cast<size_t>(2 * k)],
                                    &sides[static_cast<size_t>(2 * k + 1)]);
                // From the right to the left, as offsets -(n-1)/2 .. (n-1)/2.
                // The strands of a single segment go to the painter at once:
                // each is drawn as on its own (a drawn line carries on to the
                // next only its direction, which the strands share), and a
                // call costs an overview's many short lines more than their
                // pixels. Not one of no length: as a line it is a dot, as a
                // polyline nothing.
                const bool apart =
                    size == 2 && std::abs(pts[1].x() - pts[0].x()) + std::abs(pts[1].y() - pts[0].y()) >= 1.0 / 64;
                thread_local std::vector<QLineF> segments;
                segments.clear();
                for (int s = 0; s < strands; ++s) {
                    const double offset = s - (strands - 1) / 2.0;
                    const QPointF* strand = pts;
                    if (offset < 0)
                        strand = sides[static_cast<size_t>(2 * s + 1)].data();
                    else if (offset > 0)
                        strand = sides[static_cast<size_t>(2 * (strands - 1 - s))].data();
                    if (apart)
                        segments.emplace_back(strand[0], strand[1]);
                    else
                        p.drawPolyline(strand, static_cast<int>(size));
                }
                if (!segments.empty()) p.drawLines(segments.data(), static_cast<int>(segments.size()));
            }
        }
        at += size;
    }
}

void DisplayItems::paintItem(QPainter& p, const DisplayItem& item, ColourScheme scheme, const QRect* rows) const {
    const Styles& styles = Styles::Of(scheme);
    switch (item.kind) {
        case ItemKind::Fill: {
            if (item.partCount == 0) return;
            const QPointF* pts = &points_[item.first];
            const QPointF* fillPoints = pts;
            int n = static_cast<int>(item.count);
            if (item.partCount > 1) {
                // Rings joined through their first points: the joins run
                // there and back, so even-odd filling cancels them.
                std::vector<QPointF>& scratch = scratchPoints();
                scratch.clear();
                uint32_t at = 0;
                for (uint32_t r = 0; r < item.partCount; ++r) {
                    const uint32_t size = parts_[item.firstPart + r];
                    scratch.insert(scratch.end(), pts + at, pts + at + size);
                    scratch.push_back(pts[at]);
                    if (r > 0) scratch.push_back(pts[0]);
                    at += size;
                }
                fillPoints = scratch.data();
                n = static_cast<int>(scratch.size());
            }
            if (rows && (item.bounds.top() < rows->top() - kFillRoom || item.bounds.bottom() > rows->bottom() + kFillRoom))
                n = WithinRows(fillPoints, n, *rows, &fillPoints);
            p.setPen(styles.NoLine());
            if (item.pattern == AreaPattern::None)
                p.setBrush(styles.Solid(item.colour));
            else
                p.setBrush(PatternBrush(item.pattern, ChartColour(scheme, item.colour), item.size));
            // Fills meet edge to edge without smoothing, so no seams show
            // between neighbouring areas. The next item sets the smoothing
            // it needs: a run of fills keeps it off.
            Smooth(p, false);
            p.drawPolygon(fillPoints, n, Qt::OddEvenFill);
            return;
        }
        case ItemKind::Stroke: {
            const QPen& pen = styles.Line(item.colour, item.penStyle);
            p.setPen(pen);
            p.setBrush(styles.NoFill());
            strokeParts(p, item, pen, rows);
            if (item.mark != LineMark::None) {
                Smooth(p, true);
                uint32_t at = item.first;
                for (uint32_t r = 0; r < item.partCount; ++r) {
                    const uint32_t size = parts_[item.firstPart + r];
                    PaintLineMarks(p, &points_[at], size, item.mark, styles.Line(item.colour, Qt::SolidLine),
                                   item.size, rows);
                    at += size;
                }
            }
            return;
        }
        case ItemKind::PathFill: {
            Smooth(p, true);
            const QColor c = ChartColour(scheme, item.colour);
            p.fillPath(OwnCopy(paths_[item.first]),
                       item.pattern == AreaPattern::None ? QBrush(c) : PatternBrush(item.pattern, c, item.size));
            return;
        }
        case ItemKind::PathStroke:
            Smooth(p, true);
            p.strokePath(OwnCopy(paths_[item.first]),
                         QPen(ChartColour(scheme, item.colour), item.width, item.penStyle));
            return;
        case ItemKind::Text: {
            if (!item.placed) return;
            Smooth(p, true);
            const Sprite& s = TextSprite(item, TextOf(item), scheme);
            p.drawImage(wholePixel(item.at + item.shift - s.origin), s.image);
            return;
        }
        case ItemKind::Symbol:
            if (!item.placed) return;  // thinned out
            Smooth(p, true);
            if (item.symbol == SymbolKind::LightSector) {
                PaintSymbol(p, item, scheme, rows);
            } else {
                const Sprite& s = SymbolSprite(item, scheme);
                p.drawImage(wholePixel(item.at - s.origin), s.image);
            }
            return;
    }
}

const QRegion& DisplayItems::clipRegion(int16_t clip) const {
    // A clip as pixel rectangles, made once per pass: the painter clips to
    // rectangles far faster than to a path it must fill first.
    if (clipRegions_.size() < clips_.size()) clipRegions_.resize(clips_.size());
    auto& region = clipRegions_[static_cast<size_t>(clip)];
    if (!region) {
        const QPainterPath& path = clips_[static_cast<size_t>(clip)];
        region = QRegion(path.toFillPolygon().toPolygon(), path.fillRule());
    }
    return *region;
}

void DisplayItems::beginScenePass(QPainter& painter) const {
    sortIfNeeded();
    painter.save();
    painter.resetTransform();
    const QRectF device(QPointF(0, 0), QSizeF(painter.device() ? painter.device()->width() : 0,
                                              painter.device() ? painter.device()->height() : 0));
    PlaceLabels(scene_.isEmpty() ? device : scene_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void DisplayItems::paintClipped(QPainter& painter, const DisplayItem& item, ColourScheme scheme, int16_t* clip) const {
    // The clip changes only when an item's does: setting it costs more than the items.
    if (item.clip != *clip) {
        *clip = item.clip;
        if (*clip >= 0 && static_cast<size_t>(*clip) < clips_.size())
            painter.setClipRegion(clipRegion(*clip));
        else
            painter.setClipping(false);
    }
    paintItem(painter, item, scheme);
}

void DisplayItems::paintLabels(QPainter& painter, ColourScheme scheme, int16_t* clip) const {
    for (uint32_t index : order_) {
        const DisplayItem& item = items_[index];
        if (item.kind == ItemKind::Text && item.placed) paintClipped(painter, item, scheme, clip);
    }
}

void DisplayItems::Paint(QPainter& painter, ColourScheme scheme, const std::function<void(int32_t)>& onStage) const {
    beginScenePass(painter);
    size_t i = 0;
    int16_t clip = -1;
    for (int priority = 0; priority <= 9; ++priority) {
        if (onStage) {
            Smooth(painter, true);  // the stage's painter as the pass set it up
            painter.setClipping(false);
            clip = -1;
            painter.save();
            onStage(StageOfPriority(priority));
            painter.restore();
        }
        for (; i < order_.size() && items_[order_[i]].priority <= priority; ++i) {
            const DisplayItem& item = items_[order_[i]];
            if (item.kind == ItemKind::Text) continue;  // texts go over everything
            paintClipped(painter, item, scheme, &clip);
        }
    }
    paintLabels(painter, scheme, &clip);
    painter.restore();
}

namespace {

// An item's bounds in whole pixels, cut to what whole pixels can reach: a
// shape far off the scene, or one the scene could not place (bounds not a
// number, taken as reaching everywhere), would overflow the sizes and rows
// worked out from them. The sums are those of the aligned rectangle of a
// rectangle of the cut corners (its far edges its corner plus its size),
// done here: a pass does it for each of hundreds of thousands of items.
constexpr double kReach = 1 << 24;
QRect AlignedWithinReach(const QRectF& bounds) {
    auto cut = [](double v, double unknown) { return std::isnan(v) ? unknown : std::clamp(v, -kReach, kReach); };
    const double x0 = cut(bounds.left(), -kReach), y0 = cut(bounds.top(), -kReach);
    const double x1 = cut(bounds.right(), kReach), y1 = cut(bounds.bottom(), kReach);
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    const int right = static_cast<int>(std::ceil(x0 + (x1 - x0))), bottom = static_cast<int>(std::ceil(y0 + (y1 - y0)));
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

DisplayItems::LayerItems DisplayItems::layerItems(const QRect& bounds, bool clips) const {
    // About what painting costs along the rows: a fill its pixels and its
    // edges, a line its points, a symbol a little, each spread over the
    // rows of its bounds. Strips of equal height would leave the threads of
    // the sea waiting for the one of the coast.
    const int top = bounds.top(), rows = std::max(0, bounds.height());
    auto loadOf = [&](const DisplayItem& item) {
        const double height = std::max(1.0, item.bounds.height());
        const double width = std::clamp(item.bounds.width(), 1.0, static_cast<double>(bounds.width()));
        switch (item.kind) {
            case ItemKind::Fill: return width + 20.0 * item.count / height;
            case ItemKind::Stroke: return 40.0 * item.count / height;
            case ItemKind::PathFill: return 3.0 * width;
            default: return 200.0 / height;
        }
    };
    const size_t runs = ScanRuns(order_.size());
    LayerItems found;
    found.runs.resize(runs);
    std::vector<std::vector<double>> steps(runs, std::vector<double>(static_cast<size_t>(rows) + 1, 0.0));
    std::vector<std::vector<uint8_t>> clipUse(runs);
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < runs; ++r) {
        jobs.push_back([&, r] {
            const size_t from = order_.size() * r / runs, to = order_.size() * (r + 1) / runs;
            std::vector<LayerItem> run;  // moved in at the end (see ScanRuns)
            std::vector<double>& step = steps[r];
            std::vector<uint8_t>& used = clipUse[r];
            if (clips) used.assign(clips_.size(), 0);
            run.reserve(to - from);
            for (size_t i = from; i < to; ++i) {
                if (i + kAhead < to) PrefetchItem(items_[order_[i + kAhead]]);
                const uint32_t index = order_[i];
                const DisplayItem& item = items_[index];
                if (clips && item.clip >= 0 && static_cast<size_t>(item.clip) < clips_.size())
                    used[static_cast<size_t>(item.clip)] = 1;
                if (item.kind == ItemKind::Text || item.overlay) continue;
                const bool bounded = !item.bounds.isNull();
                const QRect box = bounded ? AlignedWithinReach(item.bounds) : QRect();
                if (bounded && !bounds.intersects(box)) continue;
                // Only the shapes' bounds hold all they paint (with room
                // for the marks along a line, and for a line's width and
                // smoothing beside its points); a symbol's may not.
                const bool shape = (item.kind == ItemKind::Fill || item.kind == ItemKind::Stroke) && bounded;
                const int margin = item.kind != ItemKind::Stroke  ? 2
                                   : item.mark != LineMark::None ? 16
                                                                 : static_cast<int>(std::ceil(item.width / 2)) + 2;
                LayerItem& layerItem = run.emplace_back();
                layerItem.index = index;
                layerItem.box = box;
                layerItem.reach = shape ? box.adjusted(-margin, -margin, margin, margin) : QRect();
                layerItem.load = 0.0f;
                layerItem.bounded = bounded;
                layerItem.shape = shape;
                if (!bounded) continue;
                const double perRow = loadOf(item);
                layerItem.load = static_cast<float>(perRow);
                // The rows of floor(top) .. ceil(bottom), as the box has them.
                const int rowFrom = std::clamp(box.top() - top, 0, rows);
                const int rowTo = std::clamp(box.top() + box.height() + 1 - top, 0, rows);
                if (rowTo <= rowFrom) continue;
                step[static_cast<size_t>(rowFrom)] += perRow;
                step[static_cast<size_t>(rowTo)] -= perRow;
            }
            found.runs[r] = std::move(run);
        });
    }
    PaintWorkers::Shared().Run(jobs);
    found.step = std::move(steps[0]);
    for (size_t r = 1; r < runs; ++r)
        for (size_t y = 0; y < found.step.size(); ++y) found.step[y] += steps[r][y];
    for (const auto& run : found.runs) found.size += run.size();
    if (clips) {
        // Made here, each on one thread: the strips and the label placement
        // beside them only read them.
        if (clipRegions_.size() < clips_.size()) clipRegions_.resize(clips_.size());
        std::vector<int16_t> missing;
        for (size_t c = 0; c < clips_.size(); ++c) {
            bool used = false;
            for (const auto& u : clipUse) used = used || u[c];
            if (used && !clipRegions_[c]) missing.push_back(static_cast<int16_t>(c));
        }
        std::vector<std::function<void()>> make;
        const size_t parts = std::min<size_t>(runs, missing.size());
        for (size_t p = 0; p < parts; ++p)
            make.push_back([&, p] {
                for (size_t m = p; m < missing.size(); m += parts) clipRegion(missing[m]);
            });
        PaintWorkers::Shared().Run(make);
    }
    return found;
}

std::vector<int> DisplayItems::balancedCuts(const QRect& bounds, int strips, const LayerItems& items) const {
    const int top = bounds.top(), rows = bounds.height();
    std::vector<double> load(static_cast<size_t>(rows));
    double running = 0.0, total = 0.0;
    for (int y = 0; y < rows; ++y) {
        running += items.step[static_cast<size_t>(y)];
        load[static_cast<size_t>(y)] = std::max(0.0, running) + 1.0;  // clearing the row
        total += load[static_cast<size_t>(y)];
    }
    std::vector<int> cuts{top};
    double sum = 0.0;
    for (int y = 0; y < rows && static_cast<int>(cuts.size()) < strips; ++y) {
        sum += load[static_cast<size_t>(y)];
        if (sum >= total * static_cast<double>(cuts.size()) / strips) cuts.push_back(top + y + 1);
    }
    while (static_cast<int>(cuts.size()) <= strips) cuts.push_back(top + rows);
    cuts.back() = top + rows;
    return cuts;
}

struct DisplayItems::LayerStrip {
    QRect rows;
    QPainter* fills = nullptr;  // over the whole layer
    // Over the rows alone, in the layer's coordinates; it takes the clip
    // only when a path is painted (few are).
    QPainter* paths = nullptr;
    // Of each run of the region's items, the places of those that may paint
    // in the rows (stripPicks).
    const std::vector<std::vector<uint32_t>>* picks = nullptr;
};

std::vector<std::vector<std::vector<uint32_t>>> DisplayItems::stripPicks(const LayerItems& items,
                                                                         const std::vector<QRect>& rows,
                                                                         ColourScheme scheme) const {
    // Sorted out once rather than by each strip going over every item of
    // the region: a full layer of an overview holds hundreds of thousands.
    const size_t runs = items.runs.size();
    std::vector<std::vector<std::vector<uint32_t>>> picks(rows.size(), std::vector<std::vector<uint32_t>>(runs));
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < runs; ++r)
        jobs.push_back([&, r] {
            const std::vector<LayerItem>& run = items.runs[r];
            std::vector<std::vector<uint32_t>> mine(rows.size());  // moved in at the end (see ScanRuns)
            for (auto& pick : mine) pick.reserve(run.size() / rows.size() + 16);
            for (uint32_t at = 0; at < run.size(); ++at) {
                const LayerItem& item = run[at];
                // A shape wholly in other rows is another strip's (the
                // strips' rows cover the layer, so one of them counts it).
                if (!item.shape) {
                    const DisplayItem& drawn = items_[item.index];
                    if (drawn.kind == ItemKind::Symbol) {
                        // A strip paints a symbol's sprite alone, or a light
                        // sector's share, only where it meets the strip's
                        // rows: it goes to those strips. One thinned out (not
                        // placed) or meeting none goes to one strip all the
                        // same, which counts it painted as a single painter
                        // would. An overview showing every object holds
                        // hundreds of thousands, and every strip looked up
                        // every sprite and filled every sector's arc.
                        bool taken = false;
                        if (drawn.placed) {
                            QRect reach;
                            if (drawn.symbol == SymbolKind::LightSector) {
                                reach = AlignedWithinReach(sectorReach(drawn));
                            } else {
                                const Sprite& sprite = SymbolSprite(drawn, scheme);
                                reach = QRect(wholePixel(drawn.at - sprite.origin), sprite.image.size());
                            }
                            for (size_t s = 0; s < rows.size(); ++s)
                                if (!rows[s].isEmpty() && reach.intersects(rows[s])) {
                                    mine[s].push_back(at);
                                    taken = true;
                                }
                        }
                        for (size_t s = 0; s < rows.size() && !taken; ++s)
                            if (!rows[s].isEmpty()) {
                                mine[s].push_back(at);
                                taken = true;
                            }
                        continue;
                    }
                    // What else may paint anywhere: each strip sees to its own rows.
                    for (auto& pick : mine) pick.push_back(at);
                    continue;
                }
                // A shape's reach is its box with room on every side, the
                // rows are whole: plain bounds meet as the rectangles
                // intersect (one of no size is left to the rectangle's test).
                const QRect& reach = item.reach;
                const bool plain = reach.width() > 0 && reach.height() > 0;
                for (size_t s = 0; s < rows.size(); ++s) {
                    const QRect& within = rows[s];
                    if (within.isEmpty()) continue;
                    if (plain ? reach.left() <= within.right() && reach.right() >= within.left() &&
                                    reach.top() <= within.bottom() && reach.bottom() >= within.top()
                              : reach.intersects(within))
                        mine[s].push_back(at);
                }
            }
            for (size_t s = 0; s < rows.size(); ++s) picks[s][r] = std::move(mine[s]);
        });
    PaintWorkers::Shared().Run(jobs);
    return picks;
}

size_t DisplayItems::PaintChartLayer(QImage& layer, ColourScheme scheme, const QRegion& region,
                                     const QPoint& patternOrigin, int strips) const {
    sortIfNeeded();
    if (region.isEmpty() || layer.isNull()) return 0;
    uchar* bits = layer.bits();  // detached here, once
    const QRect bounds = region.boundingRect();
    // A strip of rows costs each shape crossing it its set-up again: only a
    // large region (a fresh layer), or one many items meet (the strip a pan
    // over an overview of many cells uncovers), is worth splitting.
    constexpr int64_t kSplitPixels = 400 * 400;
    constexpr size_t kSplitItems = 2000;
    constexpr int kStripRows = 64;
    int64_t area = 0;
    for (const QRect& r : region) area += static_cast<int64_t>(r.width()) * r.height();
    // The chart's items that may paint in the region, in paint order: a
    // pan's strips go over these alone, not over every cell of an overview.
    const bool split = strips > 1 || (strips <= 0 && area >= kSplitPixels);
    const LayerItems meeting = layerItems(bounds, split);
    // The labels are placed beside the strips, from the start. Many labels
    // take a thread of their own: an overview with every object shown has
    // a hundred thousand, as long to place as a strip takes to paint (about
    // a microsecond each), and a thread given to them pays once they take a
    // seventh of a strip's time. Few go first, and their thread takes a
    // strip after them.
    constexpr size_t kLabelsForAThread = 10000;
    const QRectF labelScene = scene_.isEmpty() ? QRectF(layer.rect()) : scene_;
    const bool placing = !placed_ || placedFor_ != labelScene;
    if (strips <= 0) {
        const int threads = PaintWorkers::Shared().Helpers() + 1;
        const bool ownThread = placing && texts_.size() >= kLabelsForAThread;
        strips = area >= kSplitPixels || meeting.size >= kSplitItems ? std::max(1, threads - (ownThread ? 1 : 0)) : 1;
    }
    strips = std::clamp(strips, 1, std::max(1, bounds.height() / kStripRows));
    if (strips == 1) {
        std::vector<uint8_t> painted(items_.size(), 0);
        ClearRows(layer, region, bounds);
        QPainter painter(&layer);
        paintLayerPart(painter, nullptr, meeting, scheme, region, patternOrigin, &painted);
        return static_cast<size_t>(std::count(painted.begin(), painted.end(), uint8_t{1}));
    } else {
        if (!split) {
            // The clips as rectangles are made here: the strips and the
            // label placement beside them only read them.
            if (clipRegions_.size() < clips_.size()) clipRegions_.resize(clips_.size());
            for (const DisplayItem& item : items_)
                if (item.clip >= 0 && static_cast<size_t>(item.clip) < clips_.size()) clipRegion(item.clip);
        }
        // A device takes one painter at a time: each strip paints through
        // images of its own over the layer's pixels, clipped to its rows.
        // Lines and fills go through two that span the whole layer, as the
        // single painter does, so a line is cut at the layer's edges alike
        // and draws the same pixels (each keeps its own pen, brush and
        // smoothing). Paths go through one of only the strip's rows, so
        // the smoothed filler sweeps only them (a fill's pixels do not
        // depend on the device); the plain filler sweeps only the clip's.
        const int width = layer.width(), height = layer.height();
        const qsizetype stride = layer.bytesPerLine();
        const QImage::Format format = layer.format();
        std::vector<std::vector<uint8_t>> marks(static_cast<size_t>(strips), std::vector<uint8_t>(items_.size(), 0));
        std::vector<std::function<void()>> jobs;
        if (placing) jobs.push_back([this, labelScene] { PlaceLabels(labelScene); });
        const std::vector<int> cuts = balancedCuts(bounds, strips, meeting);
        std::vector<QRect> stripRows;
        for (int s = 0; s < strips; ++s) {
            const int top = cuts[static_cast<size_t>(s)], bottom = cuts[static_cast<size_t>(s) + 1];
            const QRect rows = bottom <= top ? QRect() : QRect(0, top, width, bottom - top);
            // Rows the region does not reach are painted by no strip.
            stripRows.push_back(region.intersects(rows) ? rows : QRect());
        }
        const auto picks = stripPicks(meeting, stripRows, scheme);
        for (int s = 0; s < strips; ++s) {
            const QRect rows = stripRows[static_cast<size_t>(s)];
            if (rows.isEmpty()) continue;
            const int top = rows.top();
            jobs.push_back([=, this, &marks, &layer, &region, &meeting, &picks] {
                ClearRows(layer, region, rows);
                QImage whole(bits, width, height, stride, format);
                QImage wholeForFills(bits, width, height, stride, format);
                QImage band(bits + static_cast<qsizetype>(top) * stride, width, rows.height(), stride, format);
                QPainter painter(&whole);
                QPainter fills(&wholeForFills);
                QPainter paths(&band);
                paths.translate(0, -top);
                const LayerStrip strip{rows, &fills, &paths, &picks[static_cast<size_t>(s)]};
                paintLayerPart(painter, &strip, meeting, scheme, region, patternOrigin, &marks[static_cast<size_t>(s)]);
            });
        }
        // The labels go over the scene after the layer (the strips pass
        // texts over, and placement changes only the texts).
        PaintWorkers::Shared().Run(jobs);
        return MarkedInAny(marks, items_.size());
    }
}

void DisplayItems::paintLayerPart(QPainter& painter, const LayerStrip* strip, const LayerItems& items,
                                  ColourScheme scheme, const QRegion& region, const QPoint& patternOrigin,
                                  std::vector<uint8_t>* painted) const {
    for (QPainter* p : {&painter, strip ? strip->fills : nullptr, strip ? strip->paths : nullptr}) {
        if (!p) continue;
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setBrushOrigin(patternOrigin);
    }
    // Where the items of the current clip can show: the items of a cell
    // mostly under better data lie wholly outside it and are passed over.
    // The painter takes an item's clip only when the item reaches the rows
    // and the region: a strip sets up only the clips of its own cells.
    int16_t clip = -2;
    QRegion showing = region;
    QRect showingBounds = region.boundingRect();
    const QRect regionBounds = showingBounds;
    const Styles& styles = Styles::Of(scheme);
    LineRun lines(painter);
    QRegion within;         // a strip's clip
    int16_t pathsClip = -2;  // the one its paths' painter has
    // An item that may paint in the rows.
    auto paintOne = [&](const LayerItem& layerItem) {
        const QRect& box = layerItem.reach;
        const QRect& aligned = layerItem.box;
        if (layerItem.bounded && (!regionBounds.intersects(aligned) || !region.intersects(aligned))) return;
        const uint32_t index = layerItem.index;
        const DisplayItem& item = items_[index];
        if (item.clip != clip) {
            lines.Flush();  // within the clip they were taken in
            clip = item.clip;
            showing = clip >= 0 && static_cast<size_t>(clip) < clips_.size() ? region.intersected(clipRegion(clip))
                                                                             : region;
            showingBounds = showing.boundingRect();
            if (strip) {
                within = showing.intersected(strip->rows);
                painter.setClipRegion(within);
                strip->fills->setClipRegion(within);
            } else {
                painter.setClipRegion(showing);
            }
        }
        if (layerItem.shape && (!showingBounds.intersects(box) || !showing.intersects(box))) return;
        // Counted as a single painter paints it, whichever strips it reaches.
        (*painted)[index] = 1;
        if (item.kind == ItemKind::Stroke &&
            lines.Take(item, styles.Line(item.colour, item.penStyle), styles.NoFill(), points_.data() + item.first,
                       parts_.data() + item.firstPart, strip ? &strip->rows : nullptr))
            return;
        lines.Flush();
        if (!strip) {
            paintItem(painter, item, scheme);
        } else if (item.kind == ItemKind::Fill) {
            paintItem(*strip->fills, item, scheme, &strip->rows);
        } else if (item.kind == ItemKind::PathFill) {
            if (pathsClip != clip) {
                pathsClip = clip;
                strip->paths->setClipRegion(within);
            }
            paintItem(*strip->paths, item, scheme);
        } else if (item.kind == ItemKind::Symbol && item.symbol != SymbolKind::LightSector) {
            if (item.placed) {
                const Sprite& sprite = SymbolSprite(item, scheme);
                if (QRect(wholePixel(item.at - sprite.origin), sprite.image.size()).intersects(strip->rows)) {
                    Smooth(painter, true);
                    painter.drawImage(wholePixel(item.at - sprite.origin), sprite.image);
                }
            }
        } else {
            paintItem(painter, item, scheme, &strip->rows);
        }
    };
    if (strip) {
        for (size_t r = 0; r < items.runs.size(); ++r) {
            const std::vector<LayerItem>& run = items.runs[r];
            const std::vector<uint32_t>& picked = (*strip->picks)[r];
            for (size_t k = 0; k < picked.size(); ++k) {
                // The items lie apart in memory, in paint order: each is
                // asked for a few ahead of its turn.
                if (k + kAhead < picked.size()) PrefetchItem(items_[run[picked[k + kAhead]].index]);
                if (k + kAhead / 2 < picked.size()) {
                    // Its points too, once the item is at hand.
                    const DisplayItem& soon = items_[run[picked[k + kAhead / 2]].index];
                    if ((soon.kind == ItemKind::Fill || soon.kind == ItemKind::Stroke) && soon.first < points_.size())
                        __builtin_prefetch(points_.data() + soon.first);
                }
                paintOne(run[picked[k]]);
            }
        }
    } else {
        for (const auto& run : items.runs)
            for (const LayerItem& layerItem : run) paintOne(layerItem);
    }
    lines.Flush();
}

void DisplayItems::PaintOverlaysAndLabels(QPainter& painter, ColourScheme scheme) const {
    beginScenePass(painter);
    int16_t clip = -1;
    // The overlays, then the labels placed, each in paint order: a few
    // among all the items.
    const std::vector<uint32_t> over = InOrderWhere(order_, items_, [](const DisplayItem& item) {
        return item.kind == ItemKind::Text ? item.placed : item.overlay;
    });
    for (uint32_t index : over)
        if (items_[index].kind != ItemKind::Text) paintClipped(painter, items_[index], scheme, &clip);
    for (uint32_t index : over)
        if (items_[index].kind == ItemKind::Text) paintClipped(painter, items_[index], scheme, &clip);
    painter.restore();
}

std::vector<DrawnObject> DisplayItems::HitTest(const QPointF& point, double radius) const {
    sortIfNeeded();
    std::vector<DrawnObject> out;
    std::vector<uint32_t> seen;
    const QRectF probe(point.x() - radius, point.y() - radius, radius * 2, radius * 2);
    auto hit = [&](const DisplayItem& it) {
        if (!it.hittable) return false;
        // What a clip hides there is not under the point.
        if (it.clip >= 0 && static_cast<size_t>(it.clip) < clips_.size() &&
            !clips_[static_cast<size_t>(it.clip)].contains(point))
            return false;
        switch (it.kind) {
            case ItemKind::Fill: {
                if (!it.bounds.intersects(probe)) return false;
                if (ringsHold(&points_[it.first], &parts_[it.firstPart], it.partCount, point)) return true;
                uint32_t at = it.first;
                for (uint32_t r = 0; r < it.partCount; ++r) {
                    const uint32_t n = parts_[it.firstPart + r];
                    for (uint32_t k = 0; k < n; ++k)
                        if (segmentDistance(point, points_[at + k], points_[at + (k + 1) % n]) <= radius) return true;
                    at += n;
                }
                return false;
            }
            case ItemKind::Stroke: {
                if (!it.bounds.intersects(probe)) return false;
                const double reach = radius + std::max<double>(it.width, 1.0) / 2.0;
                uint32_t at = it.first;
                for (uint32_t r = 0; r < it.partCount; ++r) {
                    const uint32_t n = parts_[it.firstPart + r];
                    for (uint32_t k = 0; k + 1 < n; ++k)
                        if (segmentDistance(point, points_[at + k], points_[at + k + 1]) <= reach) return true;
                    at += n;
                }
                return false;
            }
            case ItemKind::PathFill: return paths_[it.first].intersects(probe);
            case ItemKind::PathStroke: return it.bounds.intersects(probe);
            case ItemKind::Text: return it.placed && it.bounds.intersects(probe);
            case ItemKind::Symbol: return it.placed && it.bounds.intersects(probe);
        }
        return false;
    };
    if (!placed_ && (!scene_.isEmpty() || !placedFor_.isEmpty())) PlaceLabels(!scene_.isEmpty() ? scene_ : placedFor_);
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const DisplayItem& item = items_[*it];
        if (!hit(item)) continue;
        if (std::find(seen.begin(), seen.end(), item.object) != seen.end()) continue;
        seen.push_back(item.object);
        if (item.object < objects_.size()) out.push_back(objects_[item.object]);
    }
    return out;
}

size_t DisplayItems::QuestionMarks() const {
    return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](const DisplayItem& i) {
        return i.kind == ItemKind::Symbol && i.symbol == SymbolKind::Question;
    }));
}

}  // namespace chartkernel
