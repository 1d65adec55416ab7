#include "overlay/chart_notices.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdio>

#include "overlay/draw_primitives.h"

namespace overlay {

void DrawSearchGrid(OverlayCanvas& c, const SearchGridSet& set) {
    const double s = set.spacingTenths * 0.1, S = s * c.measures.pixelsPerNm, d = deg2rad(set.direction);
    const double vx = std::cos(d) * S, vy = std::sin(d) * S;
    GeoPoint far;
    DirPosComputation(set.origin, &far, d, 16 * s);
    const QPoint o = c.ToScreen(set.origin), f = c.ToScreen(far);
    const double ystep = (f.y() - o.y()) * 0.0625;
    QPainter& p = c.p;
    const QColor ninfo = c.colours.Of(Token::NINFO);
    p.setPen(QPen(ninfo, 2));
    auto t = [](double v) { return static_cast<int>(v); };
    for (int i = 0; i <= 11; ++i)
        p.drawLine(o.x() - t(i * vx), o.y() - t(i * vy), f.x() - t(i * vx), f.y() - t(i * vy));
    const QPoint e(t(o.x() - 11 * vx), t(o.y() - 11 * vy));
    const double xstep = (e.x() - o.x()) / 11.0;
    for (int i = 0; i <= 16; ++i)
        p.drawLine(o.x() + t(i * vy), o.y() - t(i * vx), e.x() + t(i * vy), e.y() - t(i * vx));
    const int ascent = QFontMetrics(p.font()).ascent();
    int counter = 1;
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 11; ++j, ++counter) {
            const int x = t((j + 0.5) * xstep + (i + 0.5) * vy) + o.x() - 10;
            const int y = t((i + 0.5) * ystep - (j + 0.5) * vy) + o.y() - 10;
            p.drawText(QPoint(x, y + ascent), QString::number(counter));
        }
    }
}

void DrawMsiBox(OverlayCanvas& c, int x, int y, bool highlight, const QColor& colour) {
    QPainter& p = c.p;
    p.setPen(QPen(colour, 2));
    p.setBrush(highlight ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    font.setPointSize(std::max(1, static_cast<int>(c.measures.PixelsPerMm() * 3.1)));
    p.setFont(font);
    const QFontMetrics m(font);
    const int w = m.horizontalAdvance(QStringLiteral("MSI")), h = m.height();
    const int x0 = x - w / 2, y0 = y - h / 2;
    p.drawRect(QRect(QPoint(x0, y0), QPoint(x0 + w + 3, y0 + h - 1)));
    p.drawText(QPoint(x0 + 1, y0 + m.ascent()), QStringLiteral("MSI"));
    p.setBrush(Qt::NoBrush);
}

void DrawNavtexMessage(OverlayCanvas& c, shell::navtexmsgtyp& message, bool highlight) {
    const double ppm = c.measures.PixelsPerMm();
    const int dx = static_cast<int>(2.4 * ppm), dy = static_cast<int>(4 * ppm);
    const QColor colour =
        message.kept ? c.colours.Of(Token::UINFB) : (message.read ? QColor(128, 128, 128) : c.colours.Of(Token::SNDG2));
    const QString label = QString::fromLatin1(message.code, static_cast<int>(strnlen(message.code, 4)));
    auto marker = [&](QPoint s) {
        if (!c.measures.mapRect.contains(s)) return;
        DrawMsiBox(c, s.x(), s.y(), highlight, colour);
        DrawSmallTextBox(c.p, s.x() - dx, s.y() + dy, highlight ? Background(QColor(Qt::white)) : std::nullopt, label,
                         colour);
        c.dirty.Add(s.x() - 40, s.y() - 20, s.x() + 40, s.y() + dy + 20);
    };
    const QPoint main = c.ToScreen(GeoPoint{message.position[0], message.position[1]});
    message.screenPoints.clear();
    if (message.positions.empty()) {
        marker(main);
        return;
    }
    for (const shell::navtexmsgtyp::Point& point : message.positions) {
        const QPoint s = c.ToScreen(GeoPoint{point.x, point.y});
        message.screenPoints.push_back({s.x(), s.y()});
        marker(s);
    }
}

bool NavtexMarkersShown(bool setting, bool buttonDown, int zoomLevel, bool windowVisible) {
    return setting && buttonDown && (zoomLevel < 18 || !windowVisible);
}

void DrawNavtexMarkers(OverlayCanvas& c, std::span<shell::navtexmsgtyp> store, int selected) {
    const QFont saved = c.p.font();
    const int count = std::min<int>(300, static_cast<int>(store.size()));
    auto shown = [&](int i) {
        return store[static_cast<std::size_t>(i)].position[1] != 0 && store[static_cast<std::size_t>(i)].flag4 != 0;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            shell::navtexmsgtyp& m = store[static_cast<std::size_t>(i)];
            if (!shown(i) || i == selected) continue;
            const bool greyPass = m.read && !m.kept;
            if ((pass == 0) != greyPass) continue;
            DrawNavtexMessage(c, m, false);
        }
    }
    if (selected >= 0 && selected < count && shown(selected))
        DrawNavtexMessage(c, store[static_cast<std::size_t>(selected)], true);
    c.p.setFont(saved);
}

}  // namespace overlay
