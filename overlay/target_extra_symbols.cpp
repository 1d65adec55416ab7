#include "overlay/target_extra_symbols.h"

#include <QFontMetrics>
#include <QPolygon>

#include <cmath>

namespace overlay {

namespace {

QPoint Turned(QPoint centre, double px, double py, double a) {
    const double x = centre.x(), y = centre.y();
    return QPoint(static_cast<int>(x + (px - x) * std::cos(a) - (py - y) * std::sin(a)),
                  static_cast<int>(y + (py - y) * std::cos(a) + (px - x) * std::sin(a)));
}

void Cone(QPainter& p, int x, int apexY, int t, bool upward) {
    const int baseY = upward ? apexY + t : apexY - t;
    const QPoint tri[4] = {QPoint(x, apexY), QPoint(x - t, baseY), QPoint(x + t, baseY), QPoint(x, apexY)};
    p.drawPolyline(tri, 4);
}

}  // namespace

const char* AtonStateLabel(int bits) {
    if ((bits & 3) == 3) return "Missing";
    if (bits & 2) return "Off Posn";
    if (bits & 4) return "Unlit";
    if (bits & 8) return "Racon err";
    return "";
}

void DrawAtonSymbol(OverlayCanvas& c, int x, int y, bool highlighted, int bits, int type) {
    QPainter& p = c.p;
    const double g = 4.28 * c.measures.PixelsPerMm();
    const int d = static_cast<int>(g), t = static_cast<int>(0.4 * g);
    const QColor arpat = c.colours.Of(Token::ARPAT);
    QPen pen(arpat, 1);
    p.setPen(pen);
    if (((bits & 1) != 0) != ((bits & 2) != 0)) {
        p.drawLine(x - t + 1, y, x + t, y);
        p.drawLine(x, y - t + 1, x, y + t);
    }
    if (bits & 1) {
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        bits &= ~(4 | 8);
    }
    auto diamond = [&](int r) {
        const QPoint pts[5] = {QPoint(x, y - r), QPoint(x + r, y), QPoint(x, y + r), QPoint(x - r, y),
                               QPoint(x, y - r)};
        p.drawPolyline(pts, 5);
    };
    if (bits & 2) {
        if (c.colours.Day()) {
            pen.setColor(Qt::black);
            p.setPen(pen);
            diamond(d + 1);
            diamond(d - 1);
        }
        pen.setColor(c.colours.Of(Token::LITYW));
        p.setPen(pen);
    }
    diamond(d);
    pen.setColor(arpat);
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    const QString label = QString::fromLatin1(AtonStateLabel(bits));
    if (bits & (2 | 4 | 8)) {
        QFont font(QStringLiteral("Arial Narrow"));
        font.setPointSize(std::max(1, static_cast<int>(d * 0.4 + 4)));
        p.setFont(font);
        const QFontMetrics m(font);
        const int w = m.horizontalAdvance(label) / 2;
        const int lx = x - w, ly = static_cast<int>(y - 2.2 * d) + m.ascent();
        if (c.colours.Day()) {
            p.setPen(Qt::black);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy) p.drawText(QPoint(lx + dx, ly + dy), label);
        }
        p.setPen(c.colours.Of(Token::LITYW));
        p.drawText(QPoint(lx, ly), label);
        p.setPen(pen);
    }
    c.dirty.Add(x - 2 * d, y - 2 * d, x + 2 * d, y + d);

    const bool topmark = (highlighted && !(bits & (2 | 4 | 8))) || ((bits & 1) && !(bits & 2));
    if (!topmark) return;
    if (type >= 9 && type <= 19) type += 11;
    const int top = y - d, base = top - 1;
    switch (type) {
        case 2:
            p.setBrush(arpat);
            p.drawEllipse(QPoint(x, base - t), t / 2, t / 2);
            p.setBrush(Qt::NoBrush);
            break;
        case 4: {
            const QPoint cross[13] = {
                {x + 1, base},         {x + 1, base - t},         {x + t, base - t},         {x + t, base - t - 2},
                {x + 1, base - t - 2}, {x + 1, base - 2 * t - 2}, {x - 1, base - 2 * t - 2}, {x - 1, base - t - 2},
                {x - t, base - t - 2}, {x - t, base - t},         {x - 1, base - t},         {x - 1, base},
                {x + 1, base}};
            p.drawPolyline(cross, 13);
            break;
        }
        case 20:
            Cone(p, x, base - t, t, true);
            Cone(p, x, top - 2 * t - 1, t, true);
            break;
        case 21:
            Cone(p, x, base, t, false);
            Cone(p, x, top - 2 * t - 1, t, true);
            break;
        case 22:
            Cone(p, x, base, t, false);
            Cone(p, x, base - t, t, false);
            break;
        case 23:
            Cone(p, x, base - t, t, true);
            Cone(p, x, base - t, t, false);
            break;
        case 24:
        case 26: {
            const int u = t / 2;
            p.drawRect(QRect(QPoint(x - u, base - 4 * u), QPoint(x + u, base)));
            break;
        }
        case 25:
        case 27: Cone(p, x, top - t - 1, t, true); break;
        case 28: {
            const int r = static_cast<int>(0.8 * t);
            p.drawEllipse(QRect(QPoint(x - r, top - 2 * r), QPoint(x + r, top)));
            p.drawEllipse(QRect(QPoint(x - r, top - 4 * r + 1), QPoint(x + r, top - 2 * r + 1)));
            break;
        }
        case 29: p.drawEllipse(QRect(QPoint(x - t, top - 2 * t), QPoint(x + t, top))); break;
        case 30: {
            const int r = static_cast<int>(0.7 * t), cy = base - t;
            p.drawLine(x - r, cy - r, x + r, cy + r);
            p.drawLine(x - r, cy + r, x + r, cy - r);
            break;
        }
        default: break;
    }
}

void DrawSarVesselSymbol(QPainter* p, QPoint centre, double z, double a) {
    if (!p) return;
    const double c = z / 3, e = std::sqrt(z * z + c * c), g = z * 2 * c / (2 * c + 2 * e);
    const double r = std::max(std::floor(g), 4.0), o = g > 0 ? r * c / g : 0;
    const int x = centre.x(), y = centre.y();
    QPen pen = p->pen();
    pen.setWidth(1);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QPointF(x, y), r, r);
    const double k = r * std::cos(M_PI / 4);
    p->drawLine(QPointF(x - k, y - k), QPointF(x + k, y + k));
    p->drawLine(QPointF(x - k, y + k), QPointF(x + k, y - k));
    pen.setWidth(3);
    p->setPen(pen);
    const double l = 1;
    const QPoint tri[4] = {Turned(centre, x - o - l, y + r + l, a), Turned(centre, x + o + l, y + r + l, a),
                           Turned(centre, x, y + r - 3 * o - l, a), Turned(centre, x - o - l, y + r + l, a)};
    p->drawPolyline(tri, 4);
}

void DrawSarAircraftSymbol(QPainter* p, QPoint centre, double density, double a) {
    if (!p) return;
    const double m = density * 0.001;
    const int u = static_cast<int>(m), v = static_cast<int>(0.75 * m);
    QPen pen = p->pen();
    pen.setWidth(std::max(1, static_cast<int>(0.3 * m)));
    p->setPen(pen);
    const int x = centre.x(), y = centre.y();
    const double pts[13][2] = {
        {x * 1.0, y - 3.0 * u},        {x - v * 1.0, y + v - 3.0 * u}, {x - v * 1.0, y - v * 1.0},
        {x - 3.0 * u, y + u * 1.0},    {x - v * 1.0, y + u * 1.0},     {x - v * 1.0, y + 2.0 * u},
        {x - 2.0 * v, y + 3.0 * u},    {x + 2.0 * v, y + 3.0 * u},     {x + v * 1.0, y + 2.0 * u},
        {x + v * 1.0, y + u * 1.0},    {x + 3.0 * u, y + u * 1.0},     {x + v * 1.0, y - v * 1.0},
        {x + v * 1.0, y + v - 3.0 * u}};
    QPolygon outline;
    for (const auto& q : pts) outline << Turned(centre, q[0], q[1], a);
    outline << outline.first();
    p->drawPolyline(outline);
}

void DrawShipLights(OverlayCanvas& c, QPoint centre, double direction,
                    const std::array<std::optional<QColor>, 4>& colours) {
    static constexpr double kPlaces[4][2] = {{7, -90}, {1, -90}, {5, 90}, {13, 90}};
    QPainter& p = c.p;
    const QColor litgn = c.colours.Of(Token::LITGN), outlw = c.colours.Of(Token::OUTLW);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 4; ++k) {
        const double a = (direction + kPlaces[k][1]) * M_PI / 180;
        const int x = centre.x() + static_cast<int>(std::cos(a) * kPlaces[k][0] + 0.5);
        const int y = centre.y() + static_cast<int>(std::sin(a) * kPlaces[k][0] + 0.5);
        c.dirty.AddAround(x, y, 4);
        if (!colours[k]) continue;
        if (*colours[k] == litgn) {
            p.setBrush(outlw);
            p.drawRect(QRect(QPoint(x - 2, y - 3), QPoint(x + 3, y + 4)));
            p.drawRect(QRect(QPoint(x - 3, y - 2), QPoint(x + 4, y + 3)));
        }
        p.setBrush(*colours[k]);
        p.drawRect(QRect(QPoint(x - 1, y - 2), QPoint(x + 2, y + 3)));
        p.drawRect(QRect(QPoint(x - 2, y - 1), QPoint(x + 3, y + 2)));
    }
    p.setBrush(Qt::NoBrush);
}

}  // namespace overlay
