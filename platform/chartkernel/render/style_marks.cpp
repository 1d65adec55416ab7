#include "platform/chartkernel/render/style_marks.h"

#include "platform/chartkernel/render/scene_geometry.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <unordered_map>

namespace chartkernel {

namespace {

QImage patternTile(AreaPattern pattern, const QColor& colour, double mm) {
    const int size = std::max(
        6, static_cast<int>(std::lround(
               pattern == AreaPattern::Vertical ? 2.0 * mm : (pattern == AreaPattern::Dots ? 2.5 * mm : 4.0 * mm))));
    QImage tile(size, size, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    // Line patterns stay crisp, in the pattern's own colour.
    p.setRenderHint(QPainter::Antialiasing,
                    pattern == AreaPattern::Dots || pattern == AreaPattern::Reeds || pattern == AreaPattern::Farm);
    p.setPen(QPen(colour, std::max(1.0, 0.15 * mm)));
    p.setBrush(colour);
    const double s = size;
    switch (pattern) {
        case AreaPattern::Dots:
            p.drawEllipse(QPointF(s / 2, s / 2), std::max(0.6, 0.12 * mm), std::max(0.6, 0.12 * mm));
            break;
        case AreaPattern::Hatch: p.drawLine(QPointF(0, s), QPointF(s, 0)); break;
        case AreaPattern::CrossHatch:
            p.drawLine(QPointF(0, s), QPointF(s, 0));
            p.drawLine(QPointF(0, 0), QPointF(s, s));
            break;
        case AreaPattern::Vertical: p.drawLine(QPointF(s / 2, 0), QPointF(s / 2, s)); break;
        case AreaPattern::Reeds:
            p.drawLine(QPointF(s * 0.3, s * 0.7), QPointF(s * 0.3, s * 0.4));
            p.drawLine(QPointF(s * 0.2, s * 0.5), QPointF(s * 0.3, s * 0.7));
            p.drawLine(QPointF(s * 0.4, s * 0.5), QPointF(s * 0.3, s * 0.7));
            break;
        case AreaPattern::Farm:
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(s * 0.25, s * 0.3, s * 0.5, s * 0.4));
            break;
        case AreaPattern::Stipple:
            p.drawPoint(QPointF(s * 0.25, s * 0.25));
            p.drawPoint(QPointF(s * 0.75, s * 0.75));
            break;
        case AreaPattern::None: break;
    }
    return tile;
}

struct BrushKey {
    uint8_t pattern;
    QRgb colour;
    int16_t mm4;
    bool operator==(const BrushKey&) const = default;
};
struct BrushKeyHash {
    size_t operator()(const BrushKey& k) const {
        return (size_t{k.pattern} << 40) ^ (size_t{k.colour} << 8) ^ size_t(k.mm4);
    }
};

QPointF unitAlong(const QPointF& a, const QPointF& b) {
    const double len = VectorLength(b.x() - a.x(), b.y() - a.y());
    return len > 0 ? QPointF((b.x() - a.x()) / len, (b.y() - a.y()) / len) : QPointF(1, 0);
}

void mark(QPainter& p, LineMark kind, const QPointF& at, const QPointF& along, double mm) {
    const QPointF across(-along.y(), along.x());
    const double h = 0.8 * mm;
    switch (kind) {
        case LineMark::Tee: p.drawLine(at, at + across * h); break;
        case LineMark::Cross:
            p.drawLine(at - (along + across) * h * 0.6, at + (along + across) * h * 0.6);
            p.drawLine(at - (along - across) * h * 0.6, at + (along - across) * h * 0.6);
            break;
        case LineMark::Rail: p.drawLine(at - across * h * 0.6, at + across * h * 0.6); break;
        case LineMark::Arrow:
            p.drawLine(at, at - along * h + across * h * 0.6);
            p.drawLine(at, at - along * h - across * h * 0.6);
            break;
        case LineMark::Pipe: p.drawEllipse(at + across * h * 0.5, h * 0.4, h * 0.4); break;
        case LineMark::Cable: {
            const QPointF pts[] = {at - along * h, at - along * h * 0.5 + across * h * 0.5, at,
                                   at + along * h * 0.5 - across * h * 0.5, at + along * h};
            p.drawPolyline(pts, 5);
            break;
        }
        case LineMark::Anchor:
            p.drawLine(at, at + across * h * 1.2);
            p.drawLine(at + across * h * 1.2 - along * h * 0.5, at + across * h * 1.2 + along * h * 0.5);
            break;
        case LineMark::Fish: {
            const QPointF pts[] = {at - along * h * 0.7 + across * h * 0.4, at,
                                   at - along * h * 0.7 - across * h * 0.4};
            p.drawPolyline(pts, 3);
            break;
        }
        case LineMark::None: break;
    }
}

}  // namespace

QBrush PatternBrush(AreaPattern pattern, const QColor& colour, float pixelsPerMm) {
    thread_local std::unordered_map<BrushKey, QBrush, BrushKeyHash> brushes;
    const BrushKey key{static_cast<uint8_t>(pattern), colour.rgba(),
                       static_cast<int16_t>(std::clamp(std::lround(pixelsPerMm * 4.0f), 4l, 400l))};
    auto it = brushes.find(key);
    if (it != brushes.end()) return it->second;
    if (brushes.size() > 256) brushes.clear();
    return brushes.emplace(key, QBrush(patternTile(pattern, colour, key.mm4 / 4.0))).first->second;
}

void OffsetPolylines(const QPointF* points, uint32_t count, double offset, std::vector<QPointF>* left,
                     std::vector<QPointF>* right) {
    left->resize(count);
    right->resize(count);
    if (count < 2) return;
    auto normal = [&](uint32_t i) {
        const double dx = points[i + 1].x() - points[i].x(), dy = points[i + 1].y() - points[i].y();
        const double len = VectorLength(dx, dy);
        return len > 0 ? QPointF(dy / len, -dx / len) : QPointF(0, 0);
    };
    // Each point's move, taken to the left and to the right.
    auto put = [&](uint32_t i, const QPointF& move) {
        (*left)[i] = points[i] + move;
        (*right)[i] = points[i] - move;
    };
    QPointF previous = normal(0);
    put(0, previous * offset);
    for (uint32_t i = 1; i + 1 < count; ++i) {
        const QPointF next = normal(i);
        QPointF m = previous + next;
        const double len = VectorLength(m.x(), m.y());
        if (len < 0.5) {
            // A sharp turn keeps the plain normal rather than a long spike.
            put(i, next * offset);
        } else {
            m /= len;
            const double cosHalf = m.x() * next.x() + m.y() * next.y();
            put(i, m * (offset / std::max(cosHalf, 0.5)));
        }
        previous = next;
    }
    put(count - 1, previous * offset);
}

void PaintLineMarks(QPainter& p, const QPointF* points, uint32_t count, LineMark kind, const QPen& pen,
                    float pixelsPerMm, const QRect* rows) {
    if (count < 2 || kind == LineMark::None) return;
    const double mm = std::max(2.0f, pixelsPerMm);
    const double spacing = 8.0 * mm;
    // A mark reaches 1.3 of its height from its point; with the pen and
    // the smoothing, twice that and a few pixels is room to spare.
    const double reach = 2.0 * 0.8 * mm + 3.0;
    const double top = rows ? rows->top() - reach : 0.0, bottom = rows ? rows->bottom() + 1 + reach : 0.0;
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    double untilNext = spacing / 2;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const QPointF a = points[i], b = points[i + 1];
        const double len = VectorLength(b.x() - a.x(), b.y() - a.y());
        const QPointF along = unitAlong(a, b);
        double walked = 0;
        while (walked + untilNext <= len) {
            walked += untilNext;
            const QPointF at = a + along * walked;
            if (!rows || (at.y() >= top && at.y() <= bottom)) mark(p, kind, at, along, mm);
            untilNext = spacing;
        }
        untilNext -= len - walked;
    }
}

}  // namespace chartkernel
