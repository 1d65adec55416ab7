// The symbols of the display items: buoys and beacons in their colours with
// their topmarks, light flares and sectors, dangers, and the drawn glyphs.

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/render/symbol_glyphs.h"

namespace chartkernel {

namespace {

QPen outlinePen(ColourScheme scheme, double width = 1.0) {
    QPen pen(ChartColour(scheme, Colour::CHBLK), width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Point on a circle at a screen bearing (degrees clockwise from up).
QPointF onCircle(const QPointF& c, double r, double bearingDeg) {
    const double a = bearingDeg * std::numbers::pi / 180.0;
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

// A symbol body filled in horizontal bands of the item's colours.
void fillBanded(QPainter& p, const QPainterPath& body, const DisplayItem& item, ColourScheme scheme) {
    const int n = std::max<int>(1, item.colourCount);
    if (n == 1) {
        p.fillPath(body, ChartColour(scheme, item.colourCount ? item.colours[0] : Colour::CHGRD));
    } else {
        const QRectF b = body.boundingRect();
        for (int i = 0; i < n; ++i) {
            QPainterPath band;
            if (item.verticalBands) {
                const double w = b.width() / n;
                band.addRect(QRectF(b.left() + i * w, b.top() - 1, w + 0.5, b.height() + 2));
            } else {
                const double h = b.height() / n;
                band.addRect(QRectF(b.left() - 1, b.top() + i * h, b.width() + 2, h + 0.5));
            }
            p.fillPath(body.intersected(band), ChartColour(scheme, item.colours[static_cast<size_t>(i)]));
        }
    }
    p.strokePath(body, outlinePen(scheme));
}

// A topmark whose lowest point is at `bottom`.
void paintTopmark(QPainter& p, uint8_t kind, QPointF bottom, double s, ColourScheme scheme) {
    if (kind == kNoTopmark) return;
    const QColor ink = ChartColour(scheme, Colour::CHBLK);
    p.setPen(QPen(ink, 1.0));
    p.setBrush(ink);
    const double h = s * 0.22;  // one cone or ball
    const double w = s * 0.14;
    auto coneUp = [&](double base) {
        p.drawPolygon(QPolygonF({{bottom.x() - w, base}, {bottom.x() + w, base}, {bottom.x(), base - h}}));
    };
    auto coneDown = [&](double top) {
        p.drawPolygon(QPolygonF({{bottom.x() - w, top}, {bottom.x() + w, top}, {bottom.x(), top + h}}));
    };
    const double y = bottom.y() - s * 0.05;
    switch (kind) {
        case kTopmarkNorth:
            coneUp(y);
            coneUp(y - h - 1);
            break;
        case kTopmarkSouth:
            coneDown(y - 2 * h - 1);
            coneDown(y - h);
            break;
        case kTopmarkEast:
            coneDown(y - h);
            coneUp(y - h - 1);
            break;
        case kTopmarkWest:
            coneUp(y);
            coneDown(y - 2 * h - 1);
            break;
        case kTopmarkTwoBalls:
            p.drawEllipse(QPointF(bottom.x(), y - w), w * 0.8, w * 0.8);
            p.drawEllipse(QPointF(bottom.x(), y - 3 * w), w * 0.8, w * 0.8);
            break;
        case kTopmarkBall: p.drawEllipse(QPointF(bottom.x(), y - w), w, w); break;
        case kTopmarkCross:
            p.setPen(QPen(ink, 1.8));
            p.drawLine(QPointF(bottom.x() - w, y - 2 * w), QPointF(bottom.x() + w, y));
            p.drawLine(QPointF(bottom.x() - w, y), QPointF(bottom.x() + w, y - 2 * w));
            break;
        case kTopmarkCan: p.drawRect(QRectF(bottom.x() - w * 0.8, y - h, w * 1.6, h)); break;
        case kTopmarkCone: coneUp(y); break;
        default: break;
    }
}

void paintBuoy(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size;  // overall height
    const QPointF c = item.at;
    const double base = c.y() - s * 0.12;
    QPainterPath body;
    switch (item.shape) {
        case 1:  // conical
            body.addPolygon(QPolygonF({{c.x() - s * 0.35, base}, {c.x() + s * 0.35, base}, {c.x(), base - s * 0.8}}));
            break;
        case 2:  // can
        case 6:  // barrel
            body.addRect(QRectF(c.x() - s * 0.32, base - s * 0.55, s * 0.64, s * 0.55));
            break;
        case 3:  // spherical
            body.addEllipse(QPointF(c.x(), base - s * 0.32), s * 0.32, s * 0.32);
            break;
        case 5:  // spar
            body.addRect(QRectF(c.x() - s * 0.08, base - s * 0.85, s * 0.16, s * 0.85));
            break;
        default:  // pillar and others
            body.addPolygon(QPolygonF({{c.x() - s * 0.3, base},
                                       {c.x() + s * 0.3, base},
                                       {c.x() + s * 0.12, base - s * 0.85},
                                       {c.x() - s * 0.12, base - s * 0.85}}));
            break;
    }
    body.closeSubpath();
    fillBanded(p, body, item, scheme);
    paintTopmark(p, item.topmark, QPointF(c.x(), body.boundingRect().top()), s, scheme);
    // Waterline and the position circle.
    p.setPen(outlinePen(scheme));
    p.drawLine(QPointF(c.x() - s * 0.45, base), QPointF(c.x() + s * 0.45, base));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.07, s * 0.07);
}

void paintBeacon(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size;
    const QPointF c = item.at;
    QPainterPath body;
    // Towers and lattice beacons stand wider than stakes and poles.
    const double half = (item.shape == 3 || item.shape == 4) ? s * 0.2 : s * 0.1;
    body.addRect(QRectF(c.x() - half, c.y() - s, 2 * half, s * 0.9));
    fillBanded(p, body, item, scheme);
    paintTopmark(p, item.topmark, QPointF(c.x(), c.y() - s), s, scheme);
    p.setPen(outlinePen(scheme, 1.5));
    p.drawLine(QPointF(c.x() - s * 0.3, c.y()), QPointF(c.x() + s * 0.3, c.y()));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.07, s * 0.07);
}

void paintFlare(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    // A tear drop hanging from the light towards the lower right.
    const double s = item.size;
    p.save();
    p.translate(item.at);
    p.rotate(135.0);
    QPainterPath drop;
    drop.moveTo(0, 0);
    drop.cubicTo(QPointF(s * 0.35, -s * 0.45), QPointF(s * 0.2, -s), QPointF(0, -s));
    drop.cubicTo(QPointF(-s * 0.2, -s), QPointF(-s * 0.35, -s * 0.45), QPointF(0, 0));
    p.fillPath(drop, ChartColour(scheme, item.colour));
    p.strokePath(drop, outlinePen(scheme, 0.8));
    p.restore();
}

void paintSector(QPainter& p, const DisplayItem& item, ColourScheme scheme, const QRect* rows) {
    const QPointF c = item.at;
    const double r = item.size;
    double a1 = item.angle1;
    double a2 = item.angle2;
    while (a2 <= a1) a2 += 360.0;
    // Legs, dashed, a quarter longer than the arc radius.
    QPen leg(ChartColour(scheme, Colour::CHBLK), 1.0, Qt::DashLine);
    p.setPen(leg);
    p.drawLine(c, onCircle(c, r * 1.25, a1));
    p.drawLine(c, onCircle(c, r * 1.25, a2));
    // The arc as the band it covers, outlined in black: filled as a
    // polygon, not stroked (the stroker's joins cost more than the fill).
    const int steps = std::max(4, static_cast<int>((a2 - a1) / 3.0));
    std::array<double, 2 * 121> sines;  // sine and cosine of each step's bearing
    const int n = std::min(steps, 120);
    for (int i = 0; i <= n; ++i) {
        const double a = (a1 + (a2 - a1) * i / n) * std::numbers::pi / 180.0;
        sines[2 * i] = std::sin(a);
        sines[2 * i + 1] = std::cos(a);
    }
    auto band = [&](double width) {
        QPolygonF ring;
        ring.reserve(2 * (n + 1));
        const double outer = r + width / 2, inner = r - width / 2;
        for (int i = 0; i <= n; ++i) ring << QPointF(c.x() + outer * sines[2 * i], c.y() - outer * sines[2 * i + 1]);
        for (int i = n; i >= 0; --i) ring << QPointF(c.x() + inner * sines[2 * i], c.y() - inner * sines[2 * i + 1]);
        return ring;
    };
    // A strip fills only its rows' share of the band: the filler sweeps
    // every row a polygon spans, whatever the clip.
    auto fill = [&](const QPolygonF& ring) {
        if (!rows) return p.drawPolygon(ring);
        const QPointF* points = nullptr;
        const int n = WithinRows(ring.constData(), static_cast<int>(ring.size()), *rows, &points);
        p.drawPolygon(points, n);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(ChartColour(scheme, Colour::CHBLK));
    fill(band(item.width + 2.0));
    p.setBrush(ChartColour(scheme, item.colour));
    fill(band(item.width));
}

void paintIsolatedDanger(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double r = item.size * 0.5;
    const QPointF c = item.at;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ChartColour(scheme, Colour::ISDNG), 2.0));
    p.drawEllipse(c, r, r);
    const double d = r * 0.6;
    p.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
    p.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
}

void paintWreck(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size * 0.5;
    const QPointF c = item.at;
    p.setPen(QPen(ChartColour(scheme, item.colour), 1.5));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    for (double dx : {-0.5, 0.0, 0.5}) {
        p.drawLine(QPointF(c.x() + dx * s, c.y() - s * 0.45), QPointF(c.x() + dx * s, c.y() + s * 0.45));
    }
}

void paintWreckHull(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size * 0.5;
    const QPointF c = item.at;
    QPainterPath hull;
    hull.moveTo(c.x() - s, c.y() - s * 0.2);
    hull.lineTo(c.x() + s, c.y() - s * 0.2);
    hull.lineTo(c.x() + s * 0.6, c.y() + s * 0.35);
    hull.lineTo(c.x() - s * 0.6, c.y() + s * 0.35);
    hull.closeSubpath();
    p.fillPath(hull, ChartColour(scheme, Colour::CHBLK));
}

void paintRock(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size * 0.5;
    const QPointF c = item.at;
    p.setPen(QPen(ChartColour(scheme, item.colour), 1.5));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
    p.setPen(QPen(ChartColour(scheme, item.colour), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (double a : {45.0, 135.0, 225.0, 315.0}) p.drawPoint(onCircle(c, s * 0.6, a));
}

void paintObstruction(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double r = item.size * 0.5;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ChartColour(scheme, item.colour), 1.2, Qt::DotLine));
    p.drawEllipse(item.at, r, r);
}

void paintLandmark(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size * 0.5;
    const QPointF c = item.at;
    p.setPen(QPen(ChartColour(scheme, item.colour), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.35, s * 0.35);
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() - s * 0.35, c.y()));
    p.drawLine(QPointF(c.x() + s * 0.35, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s * 1.6), QPointF(c.x(), c.y() - s * 0.35));
}

void paintCircle(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    p.setPen(QPen(ChartColour(scheme, item.colour), std::max(1.2f, item.width), item.penStyle));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(item.at, item.size * 0.5, item.size * 0.5);
}

void paintIslet(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    p.setPen(QPen(ChartColour(scheme, Colour::CSTLN), 1.0));
    p.setBrush(ChartColour(scheme, Colour::LANDA));
    p.drawEllipse(item.at, item.size * 0.5, item.size * 0.35);
}

void paintQuestion(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    QFont f;
    f.setPixelSize(std::max(6, static_cast<int>(item.size)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(ChartColour(scheme, Colour::CHMGD));
    const QRectF box(item.at.x() - item.size, item.at.y() - item.size, item.size * 2, item.size * 2);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

void PaintSymbol(QPainter& p, const DisplayItem& item, ColourScheme scheme, const QRect* rows) {
    switch (item.symbol) {
        case SymbolKind::Buoy: paintBuoy(p, item, scheme); break;
        case SymbolKind::Beacon: paintBeacon(p, item, scheme); break;
        case SymbolKind::LightFlare: paintFlare(p, item, scheme); break;
        case SymbolKind::LightSector: paintSector(p, item, scheme, rows); break;
        case SymbolKind::IsolatedDanger: paintIsolatedDanger(p, item, scheme); break;
        case SymbolKind::Wreck: paintWreck(p, item, scheme); break;
        case SymbolKind::WreckHull: paintWreckHull(p, item, scheme); break;
        case SymbolKind::Rock: paintRock(p, item, scheme); break;
        case SymbolKind::Obstruction: paintObstruction(p, item, scheme); break;
        case SymbolKind::Landmark: paintLandmark(p, item, scheme); break;
        case SymbolKind::Circle: paintCircle(p, item, scheme); break;
        case SymbolKind::Islet: paintIslet(p, item, scheme); break;
        case SymbolKind::Question: paintQuestion(p, item, scheme); break;
        case SymbolKind::Glyph:
            if (item.shape == kGlyphDaymark && item.colourCount > 0) {
                // A daymark's board in its own colours.
                DisplayItem board = item;
                const double mm = item.size;
                QPainterPath body;
                body.addRect(QRectF(item.at.x() - 1.1 * mm, item.at.y() - 2.6 * mm, 2.2 * mm, 2.0 * mm));
                fillBanded(p, body, board, scheme);
                p.setPen(QPen(ChartColour(scheme, Colour::CHBLK), std::max(1.0, 0.3 * mm)));
                p.drawLine(item.at, item.at - QPointF(0, 0.6 * mm));
            } else if (item.shape == kGlyphTopmark) {
                paintTopmark(p, static_cast<uint8_t>(item.topmark), item.at, item.size * 5.0, scheme);
            } else {
                PaintGlyph(p, static_cast<Glyph>(item.shape), item.at, item.size, item.angle1,
                           ChartColour(scheme, item.colour), static_cast<int>(scheme));
            }
            break;
        case SymbolKind::None: break;
    }
}

}  // namespace chartkernel
