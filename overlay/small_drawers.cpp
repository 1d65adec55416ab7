#include "overlay/small_drawers.h"

#include <QFontMetrics>
#include <QStringList>

#include <cmath>
#include <sstream>

namespace overlay {

void DrawTideHeightSymbol(QPainter* p, QPoint at, double density) {
    if (!p) return;
    const double a = density * 0.001;
    const int b = static_cast<int>(std::floor(2 * a)), f = static_cast<int>(std::floor(a * 0.5));
    const int x = at.x(), y = at.y();
    const QPoint diamond[5] = {{x, y + b}, {x + b, y}, {x, y - b}, {x - b, y}, {x, y + b}};
    p->drawPolygon(diamond, 5);
    const QPoint edge[3] = {{x + 1, y + b}, {x + b + 1, y}, {x + 1, y - b}};
    p->drawPolyline(edge, 3);
    const QPoint wave[4] = {{x - 2 * f, y}, {x - f, y - f}, {x + f, y + f}, {x + 2 * f + 1, y - 1}};
    p->drawPolyline(wave, 4);
}

void DrawTideStreamArrow(QPainter* p, QPoint at, double density, double rate, double direction) {
    if (!p) return;
    const double k = std::clamp(rate * 2, 2.0, 10.0);
    const int e = static_cast<int>(std::floor(k * density * 0.001));
    const int x = at.x(), y = at.y();
    const int pts[8][2] = {{x, y - e},     {x - 5, y - e + 5}, {x - 2, y - e + 5}, {x - 2, y + e},
                           {x + 2, y + e}, {x + 2, y - e + 5}, {x + 5, y - e + 5}, {x, y - e}};
    QPoint turned[8];
    const double c = std::cos(direction), s = std::sin(direction);
    for (int i = 0; i < 8; ++i) {
        const double px = pts[i][0] - x, py = pts[i][1] - y;
        turned[i] = QPoint(static_cast<int>(std::floor(px * c - py * s + x)),
                           static_cast<int>(std::floor(py * c + px * s + y)));
    }
    p->drawPolygon(turned, 8);
}

QRect DrawTextPanel(QPainter& p, int x, int y, const std::string& text, const QColor& background,
                    const QColor& textColour) {
    const QString all = QString::fromLatin1(text.c_str());
    const QStringList lines = all.split('\n');
    if (text.empty() || lines.isEmpty()) return QRect();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QBrush(background, Qt::SolidPattern));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    p.setFont(font);
    const QFontMetrics m(font);
    int w = 0, h = 0;
    for (const QString& line : lines) {
        w = std::max(w, m.horizontalAdvance(line));
        h += m.height();
    }
    p.drawRoundedRect(QRect(QPoint(x, y), QPoint(x + w + 7, y + h - 1)), 3, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(textColour);
    const QRect area(QPoint(x + 2, y), QPoint(x + w + 5, y + h - 1));
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, all);
    return QRect(QPoint(x + 2, y), QPoint(x + w + 6, y + h));
}

void DrawManualUpdateMetrics(OverlayCanvas& c, const ManualUpdateGeometry& g, int dx, int dy) {
    if (g.points.empty()) return;
    QPainter& p = c.p;
    p.save();
    const double a = c.measures.pixelsPerMetre * 0.001;
    const int w1 = static_cast<int>(0.8 * a), w2 = static_cast<int>(0.8 * a), w3 = static_cast<int>(1.2 * a);
    const int r = static_cast<int>(2 * a), r2 = static_cast<int>(2.5 * a);
    const QColor ninfo = c.colours.Of(Token::NINFO);
    p.setBrush(Qt::NoBrush);
    QPoint first, last;
    int drawn = 0;
    for (const GeoPoint& point : g.points) {
        if (point.lon == 0 || point.lat == 0) continue;
        const QPoint s = c.ToScreen(point) + QPoint(dx, dy);
        if (g.kind > 0 && drawn > 0) {
            p.setPen(QPen(ninfo, w2));
            p.drawLine(last, s);
        }
        if (drawn == 0) first = s;
        const bool selected = drawn == g.selected;
        p.setPen(QPen(ninfo, selected ? w3 : w1));
        const int radius = selected ? r2 : r;
        p.drawEllipse(s, radius, radius);
        c.dirty.AddAround(s.x(), s.y(), radius + (selected ? w3 : w1) + 2);
        last = s;
        ++drawn;
    }
    if (g.kind > 1 && drawn > 0) {
        p.setPen(QPen(ninfo, w2));
        p.drawLine(last, first);
    }
    p.restore();
}

}  // namespace overlay
