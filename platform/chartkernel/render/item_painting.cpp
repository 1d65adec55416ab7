// Painting a display list's items with a painter: strokes, dashes and
// fills cut to the rows painted, symbols, texts, clips, and the pass over
// the whole list.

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

// Points of one shape made for the painter (rings joined, a line moved
// sideways): each painting thread has its own, kept from pass to pass.
std::vector<QPointF>& scratchPoints() {
    thread_local std::vector<QPointF> points;
    return points;
}

// How far beyond a strip's rows a fill's points are all kept (smoothing
// reaches a pixel or so past an edge).
constexpr double kFillRoom = 2.0;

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
    const QPointF* points = PointsOf(item);
    uint32_t at = 0;
    for (uint32_t r = 0; r < item.partCount; ++r) {
        const uint32_t size = parts_[item.firstPart + r];
        if (size >= 2) {
            const QPointF* pts = points + at;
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
            const QPointF* pts = PointsOf(item);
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
                const QPointF* points = PointsOf(item);
                uint32_t at = 0;
                for (uint32_t r = 0; r < item.partCount; ++r) {
                    const uint32_t size = parts_[item.firstPart + r];
                    PaintLineMarks(p, points + at, size, item.mark, styles.Line(item.colour, Qt::SolidLine),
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
            const ItemText& words = TextOf(item);
            const Sprite& s = TextSprite(item, words, scheme);
            p.drawImage(wholePixel(item.at + words.shift - s.origin), s.image);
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

}  // namespace chartkernel
