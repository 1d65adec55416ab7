// The chart layer painted in strips on the paint workers: the items that
// meet the region picked per strip, the strips cut to balance the work, each
// painted into its rows of the layer.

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
#include "platform/chartkernel/render/item_painting_tools.h"

namespace chartkernel {

using namespace item_painting;

namespace {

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
            lines.Take(item, styles.Line(item.colour, item.penStyle), styles.NoFill(), PointsOf(item),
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
                    if (soon.kind == ItemKind::Fill || soon.kind == ItemKind::Stroke) {
                        if (soon.pointRun == DisplayItem::kOwnPoints) {
                            if (soon.first < points_.size()) __builtin_prefetch(points_.data() + soon.first);
                        } else if (const PackedRun& run = runs_[soon.pointRun]; soon.first < packedHeld(run)) {
                            __builtin_prefetch(packedOf(run) + soon.first);
                        }
                    }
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

}  // namespace chartkernel
