#include "overlay/chart_layer_drawings.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "overlay/draw_primitives.h"

namespace overlay {

void DrawAnchorSymbol(QPainter* p, QPoint centre, int32_t density) {
    if (!p) return;
    p->save();
    const double a = density * 0.001;
    const int x = centre.x(), y = centre.y();
    QPen pen = p->pen();
    pen.setWidth(std::max(2, static_cast<int>(0.6 * a)));
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    const int c = std::max(3, static_cast<int>(0.9 * a)), d = static_cast<int>(3 * a), s = static_cast<int>(2.2 * a);
    const int g = static_cast<int>(0.9 * a) + 1, y0 = y - (c + static_cast<int>(0.8 * a));
    const int e = static_cast<int>(3.9 * a) + 2 * c;
    // The arms: the lower part of the circle around (x, y0), from the
    // direction of (x - 3e, y0 + 5e) counter-clockwise to that of (x + 3e, y0 + 5e).
    const double start = std::atan2(-5.0 * e, -3.0 * e) * 180 / M_PI, end = std::atan2(-5.0 * e, 3.0 * e) * 180 / M_PI;
    double span = end - start;
    if (span < 0) span += 360;
    p->drawArc(QRect(x - e, y0 - e, 2 * e, 2 * e), static_cast<int>(start * 16), static_cast<int>(span * 16));
    p->drawEllipse(QRect(QPoint(x - c, y - c), QPoint(x + c - 1, y + c - 1)));
    p->drawLine(x, y + c, x, y + c + d);
    p->drawLine(x, y - c, x, y - c - d);
    p->drawLine(x - s - 1, y + g - c - d, x + s, y + g - c - d);
    p->restore();
}

void DrawNorthArrow(OverlayCanvas& c) {
    static constexpr double kPoints[6][2] = {{7, 0}, {32, 90}, {7, 180}, {7, 0}, {32, 270}, {42, 270}};
    QPoint pts[6];
    for (int k = 0; k < 6; ++k) {
        const double a = deg2rad(kPoints[k][1] - c.measures.chartRotation);
        pts[k] = QPoint(static_cast<int>(std::cos(a) * kPoints[k][0] + 0.5) + 50,
                        static_cast<int>(std::sin(a) * kPoints[k][0] + 0.5) + 50);
    }
    QPainter& p = c.p;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(c.colours.Of(Token::UINFB));
    p.drawPolygon(pts, 5);
    pts[1] = pts[4];
    p.setBrush(c.colours.Of(Token::DNGHL));
    p.drawPolygon(pts, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(c.colours.Of(Token::NINFO));
    p.drawText(QPoint(pts[5].x() - 5, pts[5].y() - 9 + QFontMetrics(p.font()).ascent()), QStringLiteral("N"));
}

void DrawPickedPositionCross(OverlayCanvas& c, QPoint at) {
    c.p.setPen(QPen(c.colours.Of(Token::DNGHL), 1));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawLine(at.x() - 20, at.y(), at.x() + 20, at.y());
    c.p.drawLine(at.x(), at.y() - 20, at.x(), at.y() + 20);
    c.p.drawEllipse(at, 10, 10);
    c.dirty.AddAround(at.x(), at.y(), 22);
}

QRect DrawDepthUnitBox(OverlayCanvas& c, int right, int bottom) {
    const QString text = QStringLiteral("meter");
    // The overlay label font, as the box draws with it.
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSize(std::max(1, static_cast<int>(15 * c.measures.textScale)));
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int w = TextAdvance(text, font), h = metrics.height();
    const int x = right - w - 11, y = bottom - h - 6;
    // On the scheme's user-interface background: a light box would glare at night.
    const int width = DrawTextBox(c.p, x, y, c.colours.Of(Token::UIBCK), text, c.colours.Of(Token::SNDG2), true,
                                  c.measures.textScale);
    c.dirty.Add(x - 4, y - 2, x + width + 4, y + h + 6);
    return QRect(x, y, width, h + 4);
}

bool DrawTargetTrails(OverlayCanvas& c, std::span<const shell::Arpa_typ> targets, const TrailSettings& s,
                      const TargetFilter& shown) {
    if (!shown) return false;
    QPainter& p = c.p;
    const QColor arpat = c.colours.Of(Token::ARPAT);
    const int slotCount = std::min<int>(2000, static_cast<int>(targets.size()));
    for (int i = 0; i < slotCount; ++i) {
        const shell::Arpa_typ& t = targets[static_cast<std::size_t>(i)];
        if (t.slotInUse == -1 || t.kind == 3 || t.kind == 7 || t.kind == 8 || s.replay) continue;
        if (t.kind == 4 && t.ais.navStatus == 109) continue;
        if (!shown(i, true)) continue;
        // An activated target has its trail.
        const bool on = t.active != 0;
        const bool trail =
            (t.kind < 4 && on && ((s.arpa1 && t.slotInUse < 3000) || (s.arpa2 && t.slotInUse >= 3000))) ||
            (t.kind == 4 && s.ais && on);
        if (!trail) continue;
        if (s.dots <= 0) continue;
        const int n = std::clamp<int>(t.historyCount, 0, shell::kTargetHistoryPoints);
        const QColor colour = s.int1 ? c.colours.Target(t.colour) : arpat;
        p.setPen(QPen(colour, 1));
        p.setBrush(colour);
        QPolygon line;
        int drawn = 0;
        for (int k = n - 1; k >= 1 && drawn < s.dots; --k, ++drawn) {
            const QPoint q = c.ToScreen(GeoPoint{t.history[k][0], t.history[k][1]});
            // The filled 5-pixel disc of (x - 3, y - 3) to (x + 2, y + 2) as two
            // rectangles: every active target has its dots in every pass.
            p.fillRect(q.x() - 2, q.y() - 3, 3, 5, colour);
            p.fillRect(q.x() - 3, q.y() - 2, 5, 3, colour);
            line << q;
        }
        if (s.trackLine && s.int1) {
            p.setPen(QPen(colour, 2));
            if (line.size() >= 2) p.drawPolyline(line);
            if (n >= 1) {
                const QPoint q = c.ToScreen(GeoPoint{t.history[n - 1][0], t.history[n - 1][1]});
                DrawStyledLine(p, colour, kSolid, t.screenX, t.screenY, q.x(), q.y(), 2);
            }
        }
        p.setBrush(Qt::NoBrush);
    }
    return true;
}

void DrawRouteGeneration(OverlayCanvas& c, const RouteGenerationGeometry& g) {
    QPainter& p = c.p;
    p.save();
    const QColor danger = c.colours.Of(Token::DNGHL);
    if (g.dialogVisible && !g.restrictions.empty()) {
        p.setPen(QPen(danger, 3, Qt::DashLine));
        for (const auto& [a, b] : g.restrictions) p.drawLine(c.ToScreen(a), c.ToScreen(b));
    }
    if (g.result) {
        if (g.areaOn && !g.area.empty()) {
            QPolygon polygon;
            for (const GeoPoint& at : g.area) polygon << c.ToScreen(at);
            p.setPen(QPen(danger, 3, Qt::SolidLine));
            p.setBrush(QBrush(danger, Qt::HorPattern));
            p.drawPolygon(polygon);
            p.setBrush(Qt::NoBrush);
        }
        if (g.dialogVisible && !g.previewLegs.empty()) {
            p.setPen(QPen(danger, 3, Qt::SolidLine));
            for (const auto& [a, b] : g.previewLegs) p.drawLine(c.ToScreen(a), c.ToScreen(b));
        }
        if (g.dialogVisible) {
            for (const RouteGenerationGeometry::Passage& passage : g.passages) {
                if (passage.points.empty()) continue;
                p.setPen(passage.selected ? QPen(c.colours.Of(Token::UINFO), 3, Qt::SolidLine)
                                          : QPen(danger, 1, Qt::DashLine));
                QPolygon line;
                for (const GeoPoint& at : passage.points) line << c.ToScreen(at);
                p.drawPolyline(line);
            }
        }
    }
    p.restore();
}

}  // namespace overlay
