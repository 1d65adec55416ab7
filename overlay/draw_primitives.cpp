#include "overlay/draw_primitives.h"

#include <QFontMetrics>
#include <QHash>
#include <QStaticText>

#include <cmath>
#include <unordered_map>

#include "overlay/raster_pixels.h"
#include "platform/geodesy/geodesy.h"

namespace overlay {

namespace {

QFont OverlayFont(double textScale) {
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSize(std::max(1, static_cast<int>(15 * textScale)));
    font.setBold(true);
    return font;
}

const QFont& SmallFont() {
    static const QFont font = [] {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSize(8);
        return f;
    }();
    return font;
}

// Text with its top-left corner at (x, y), as the canvas writes it.
void TextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), text);
}

// A VCL rectangle (far edges excluded) as a rounded box, corners 6 by 4.
void RoundBox(QPainter& p, int left, int top, int right, int bottom) {
    p.drawRoundedRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), 3, 2);
}

}  // namespace

int DrawTextBox(QPainter& p, int x, int y, const Background& background, const QString& text, const QColor& colour,
                bool fullHeight, double textScale) {
    p.setPen(QPen(colour, 1));
    if (background) p.setBrush(QBrush(*background, Qt::SolidPattern));
    p.setFont(OverlayFont(textScale));
    const QFontMetrics metrics(p.font());
    const int w = TextAdvance(text, p.font()), h = metrics.height();
    if (background) RoundBox(p, x, y + 2, x + w + 4, fullHeight ? y + h : y + h - 2);
    p.setBrush(Qt::NoBrush);
    TextAt(p, x + 2, y, text);
    return w;
}

int SmallTextWidth(const QString& text) { return QFontMetrics(SmallFont()).horizontalAdvance(text); }

namespace {

// The small labels (target names, every cycle) laid out once: a text's
// layout is kept until the cache grows past its bound and is emptied.
const QStaticText& SmallLabel(const QString& text) {
    static QHash<QString, QStaticText> cache;
    auto it = cache.find(text);
    if (it == cache.end()) {
        if (cache.size() > 4096) cache.clear();
        QStaticText label(text);
        label.setTextFormat(Qt::PlainText);
        label.setPerformanceHint(QStaticText::AggressiveCaching);
        label.prepare(QTransform(), SmallFont());
        it = cache.insert(text, label);
    }
    return *it;
}

}  // namespace

int DrawSmallTextBox(QPainter& p, int x, int y, const Background& background, const QString& text,
                     const QColor& colour) {
    SetPen(p, colour, 1);
    if (background) p.setBrush(QBrush(*background, Qt::SolidPattern));
    if (p.font() != SmallFont()) p.setFont(SmallFont());
    const QStaticText& label = SmallLabel(text);
    static const int h = QFontMetrics(SmallFont()).height();
    const int w = static_cast<int>(label.size().width());
    if (background) RoundBox(p, x, y, x + w + 4, y + h);
    p.setBrush(Qt::NoBrush);
    p.drawStaticText(x + 2, y, label);
    return w;
}

void DrawStyledLine(QPainter& p, const QColor& colour, int style, int x1, int y1, int x2, int y2, int width) {
    if (x1 == x2 && y1 == y2) return;
    Qt::PenStyle penStyle = p.pen().style();
    switch (style) {
        case kSolid: penStyle = Qt::SolidLine; break;
        case kDash: penStyle = Qt::DashLine; break;
        case kDot: penStyle = Qt::DotLine; break;
        case kDashDot: penStyle = Qt::DashDotLine; break;
        case kDashDotDot: penStyle = Qt::DashDotDotLine; break;
        default: break;
    }
    if (width == 1 || style == kSolid) {
        SetPen(p, colour, width, penStyle);
        p.drawLine(x1, y1, x2, y2);
    } else {
        // Wide patterned pens lose their pattern; parallel thin lines keep it.
        SetPen(p, colour, 1, penStyle);
        QLine lines[7];
        int n = 0;
        auto add = [&](int dx, int dy) { lines[n++] = QLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy); };
        add(0, 0);
        add(0, 1);
        add(1, 0);
        if (width > 2) {
            add(0, -1);
            add(-1, 0);
        }
        if (width > 3) {
            add(1, 1);
            add(1, -1);
        }
        p.drawLines(lines, n);
    }
    SetPen(p, colour, p.pen().width(), Qt::SolidLine);
}

void SetPen(QPainter& p, const QColor& colour, int width, Qt::PenStyle style) {
    const QPen& current = p.pen();
    if (current.color() == colour && current.width() == width && current.style() == style) return;
    QPen pen(colour, width, style);
    p.setPen(pen);
}

namespace {

// Offsets of the one-pixel copies of a line `width` pixels wide.
int WideOffsets(int width, QPoint* out) {
    int n = 0;
    out[n++] = QPoint(0, 0);
    if (width <= 1) return n;
    out[n++] = QPoint(0, 1);
    out[n++] = QPoint(1, 0);
    if (width > 2) {
        out[n++] = QPoint(0, -1);
        out[n++] = QPoint(-1, 0);
    }
    if (width > 3) {
        out[n++] = QPoint(1, 1);
        out[n++] = QPoint(1, -1);
    }
    return n;
}

void ThinPen(QPainter& p) {
    if (p.pen().width() > 1) SetPen(p, p.pen().color(), 1, p.pen().style());
}

}  // namespace

void DrawWidePolyline(QPainter& p, const QPoint* points, int count, int width) {
    ThinPen(p);
    QPoint offsets[7];
    const int n = WideOffsets(width, offsets);
    if (p.pen().style() == Qt::SolidLine) {
        if (const Pixels image = DirectPixels(p)) {
            const QRgb colour = p.pen().color().rgb();
            for (int k = 0; k < n; ++k)
                for (int i = 0; i + 1 < count; ++i)
                    PixelLine(image, points[i].x() + offsets[k].x(), points[i].y() + offsets[k].y(),
                              points[i + 1].x() + offsets[k].x(), points[i + 1].y() + offsets[k].y(), colour);
            return;
        }
    }
    if (n == 1) {
        p.drawPolyline(points, count);
        return;
    }
    QPoint moved[16];
    std::vector<QPoint> heap;
    QPoint* buffer = moved;
    if (count > 16) {
        heap.resize(static_cast<std::size_t>(count));
        buffer = heap.data();
    }
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < count; ++i) buffer[i] = points[i] + offsets[k];
        p.drawPolyline(buffer, count);
    }
}

void DrawWideCircle(QPainter& p, QPoint centre, int radius, int width) {
    ThinPen(p);
    QPoint offsets[7];
    const int n = WideOffsets(width, offsets);
    if (p.pen().style() == Qt::SolidLine) {
        if (const Pixels image = DirectPixels(p)) {
            const QRgb colour = p.pen().color().rgb();
            for (int k = 0; k < n; ++k)
                PixelCircle(image, centre.x() + offsets[k].x(), centre.y() + offsets[k].y(), radius, colour);
            return;
        }
    }
    for (int k = 0; k < n; ++k) p.drawEllipse(centre + offsets[k], radius, radius);
}

bool SegmentsCross(QPointF p1, QPointF p2, QPointF p3, QPointF p4, QPointF* at) {
    const double d = (p2.x() - p1.x()) * (p4.y() - p3.y()) - (p2.y() - p1.y()) * (p4.x() - p3.x());
    if (d == 0) return false;
    const double t = ((p3.x() - p1.x()) * (p4.y() - p3.y()) - (p3.y() - p1.y()) * (p4.x() - p3.x())) / d;
    const double u = ((p3.x() - p1.x()) * (p2.y() - p1.y()) - (p3.y() - p1.y()) * (p2.x() - p1.x())) / d;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    if (at) *at = QPointF(p1.x() + t * (p2.x() - p1.x()), p1.y() + t * (p2.y() - p1.y()));
    return true;
}

bool ClipToMapRect(const QRect& r, QPoint a, QPoint b, QPoint* aOut, QPoint* bOut) {
    const int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    auto inside = [&](QPoint q) { return left <= q.x() && q.x() < right && top <= q.y() && q.y() < bottom; };
    const QPointF tl(left, top), tr(right, top), br(right, bottom), bl(left, bottom);
    auto cut = [&](QPoint from, QPoint to, const QPointF(*edges)[2], QPoint* out) {
        for (int k = 0; k < 4; ++k) {
            QPointF at;
            if (SegmentsCross(from, to, edges[k][0], edges[k][1], &at)) {
                *out = QPoint(static_cast<int>(at.x()), static_cast<int>(at.y()));
                return true;
            }
        }
        return false;
    };
    QPoint a2 = a, b2 = b;
    if (!inside(b)) {
        const QPointF edges[4][2] = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
        if (!cut(b, a, edges, &b2)) return false;
    }
    if (!inside(a)) {
        const QPointF edges[4][2] = {{bl, tl}, {br, bl}, {tr, br}, {tl, tr}};
        if (!cut(a, b, edges, &a2)) return false;
    }
    *aOut = a2;
    *bOut = b2;
    return true;
}

namespace {

// Leg labels repeat ("090T", "12.0kn" on many legs): each text is laid out
// once per font and drawn from its layout after that.
struct PreparedLabel {
    QStaticText text;
    int advance = 0;
};

const PreparedLabel& Prepared(const QString& text, const QFont& font) {
    static thread_local std::unordered_map<QString, PreparedLabel> cache;
    if (cache.size() > 512) cache.clear();
    const QString key = font.key() + QChar(0x1F) + text;
    auto [it, inserted] = cache.try_emplace(key);
    if (inserted) {
        it->second.text.setText(text);
        it->second.text.setTextFormat(Qt::PlainText);
        it->second.text.prepare(QTransform(), font);
        it->second.advance = QFontMetrics(font).horizontalAdvance(text);
    }
    return it->second;
}

}  // namespace

int TextAdvance(const QString& text, const QFont& font) { return Prepared(text, font).advance; }

bool DrawLegLabel(OverlayCanvas& c, const QString& first, const QString& second, bool record, bool always,
                  double course, QPoint a, QPoint b) {
    if (!always && std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()) < 200) return false;
    if (course < 0) course += 360;
    QPoint a2, b2;
    if (!ClipToMapRect(c.measures.mapRect, a, b, &a2, &b2)) return false;
    QFont font = c.p.font();
    font.setPointSize(std::max(1, c.measures.OverlayPointSize()));
    c.p.setFont(font);
    const int d = ((course > 90 && course < 180) || course > 270) ? -15 : 15;
    const int mx = (a2.x() + b2.x()) / 2, my = (a2.y() + b2.y()) / 2;
    QPoint anchor1(mx - 25, my - d), anchor2(mx + 25, my + d);
    const QColor ninfo = c.colours.Of(Token::NINFO);
    c.p.setPen(QPen(ninfo, c.p.pen().width()));
    const QFontMetrics metrics(c.p.font());
    int hw = 0, hh = 0;
    if (!first.isEmpty()) {
        const PreparedLabel& label = Prepared(first, c.p.font());
        hw = label.advance / 2;
        hh = metrics.height() / 2;
        if (hw > 25) anchor1.rx() -= hw - 25;
        if (hh > 15) anchor1.ry() -= hh - 15;
        c.p.drawStaticText(anchor1.x() - hw, anchor1.y() - hh, label.text);
    }
    if (record && c.infoLabels) c.infoLabels->push_back({first.toStdString(), anchor1.x(), anchor1.y()});
    if (!second.isEmpty()) {
        const PreparedLabel& label = Prepared(second, c.p.font());
        hw = label.advance / 2;
        hh = metrics.height() / 2;
        if (hw > 25) anchor2.rx() += hw - 25;
        if (hh > 15) anchor2.ry() += hh - 15;
        c.p.drawStaticText(anchor2.x() - hw, anchor2.y() - hh, label.text);
        if (record && c.infoLabels) c.infoLabels->push_back({second.toStdString(), anchor2.x(), anchor2.y()});
    }
    return true;
}

void DrawDirectionArrows(QPainter& p, int count, double direction, int x, int y, double chartRotation,
                         double textScale) {
    double angle = direction + M_PI / 2;
    if (count == 9) {
        count = 1;
    } else if (chartRotation != 0) {
        angle -= deg2rad(chartRotation);
    }
    const double length = static_cast<int>(15 * textScale);
    for (int k = 0; k < count; ++k) {
        const QPoint arms[3] = {
            QPoint(x + static_cast<int>(length * std::cos(angle - 0.7)),
                   y + static_cast<int>(length * std::sin(angle - 0.7))),
            QPoint(x, y),
            QPoint(x + static_cast<int>(length * std::cos(angle + 0.7)),
                   y + static_cast<int>(length * std::sin(angle + 0.7))),
        };
        p.drawPolyline(arms, 3);
        x = static_cast<int>(x + 8 * std::cos(angle));
        y = static_cast<int>(y + 8 * std::sin(angle));
    }
}

}  // namespace overlay
