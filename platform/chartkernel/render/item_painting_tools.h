#pragma once

// What the painting of a display list's items shares between its parts:
// pens and brushes per scheme, the clips' covers, the scans in paint
// order and the scratch of each painting thread.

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

namespace chartkernel::item_painting {

// Where a sprite goes, on the pixel the painter rounds a point to. The
// painter cuts a sprite at a point between pixels by the point itself, so a
// clip across it would drop a row or column it otherwise draws.
inline QPoint wholePixel(const QPointF& at) { return QPoint(qRound(at.x()), qRound(at.y())); }

// All a light sector paints round its light: the legs, the arc and its outline.
inline QRectF sectorReach(const DisplayItem& item) {
    const double half = item.size * 1.3 + item.width + 2.0;
    return QRectF(item.at.x() - half, item.at.y() - half, 2 * half, 2 * half);
}

// Turns smoothing on or off only where it changes: each change makes the
// painter set its clip up again (a region of many rectangles, item after
// item) and its pen anew.
inline void Smooth(QPainter& p, bool on) {
    if (p.testRenderHint(QPainter::Antialiasing) != on) p.setRenderHint(QPainter::Antialiasing, on);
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

// How many runs a scan over this many items is cut into, one per paint
// thread: the items are large, and reading them in paint order rather than
// in memory's is bound by the memory's delays, which threads side by side
// share out. Each run gathers into lists of its own and moves them into
// place at the end: the runs' lists lie side by side, and growing them in
// place had the threads fight over their cache lines.
inline size_t ScanRuns(size_t items) {
    constexpr size_t kRunItems = 20000;
    return items < 2 * kRunItems ? 1 : static_cast<size_t>(std::min(PaintWorkers::Shared().Helpers() + 1, 8));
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

// How far a smoothed one-pixel dashed line moves its dash pattern on over
// a segment, as the painter's line drawer counts it: the segment cut to the
// device's bounds (a pixel over on each side), its ends in 1/64 pixels
// (truncated), the length along its major axis; a segment outside the
// bounds or of no length moves nothing.
inline int dashAdvance(QPointF a, QPointF b, double xmin, double xmax, double ymin, double ymax) {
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

// Draws a smoothed one-pixel line, or only its segments that can touch the
// rows (`rows` not null): a segment draws the same pixels on its own as
// within the whole line, and a dashed line's run starts with the dash
// pattern where the whole line has it there (`pen` is the line's pen).
inline void drawLine(QPainter& p, const QPointF* pts, uint32_t size, const QRect* rows, const QPen& pen) {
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

}  // namespace chartkernel::item_painting
