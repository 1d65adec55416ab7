#include "overlay/weather_drawings.h"

#include <algorithm>
#include <cstdlib>

#include "overlay/draw_primitives.h"

namespace overlay {

namespace {

// The rectangle between two corners in either order whose outline ends
// one pixel short of the right and bottom corner.
QRect Box(int x1, int y1, int x2, int y2) {
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1);
}

void Fill(QPainter& p, int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2) return;
    p.drawRect(Box(x1, y1, x2, y2));
}

}  // namespace

void DrawWeatherLegs(OverlayCanvas& c, std::span<const WeatherLegPoint> points) {
    if (points.size() < 2) return;
    QColor colour = c.colours.Of(Token::DNGHL);
    QPoint next = c.ToScreen(points[0].position);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QPoint from = next;
        next = c.ToScreen(points[i + 1].position);
        const int32_t state = points[i].state;
        if (state == 0 || from == next) continue;
        if (state == 1) colour = c.colours.Of(Token::ARPAT);
        if (state == 2) colour = c.colours.Of(Token::DNGHL);
        if (state == 3) colour = c.colours.Of(Token::UINFM);
        DrawStyledLine(c.p, colour, kSolid, next.x(), next.y(), from.x(), from.y(), 5);
        c.dirty.Add(std::min(from.x(), next.x()) - 3, std::min(from.y(), next.y()) - 3,
                    std::max(from.x(), next.x()) + 3, std::max(from.y(), next.y()) + 3);
    }
    c.p.setPen(QPen(colour, 1));
}

void DrawWeatherCoverage(QPainter& p, const QRect& mapRect, const OverlayColours& colours,
                         const WeatherAreaCorners& area) {
    if (!area.shown) return;
    const int L = mapRect.left(), T = mapRect.top(), R = mapRect.left() + mapRect.width(),
              B = mapRect.top() + mapRect.height();
    const QPoint ne = area.northEast, sw = area.southWest;
    const QColor sndg2 = colours.Of(Token::SNDG2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(sndg2, Qt::FDiagPattern));
    if (ne.x() == sw.x()) {
        if (ne.y() != sw.y()) {
            Fill(p, L, T, R, ne.y());
            Fill(p, L, sw.y(), R, B);
        }
    } else if (sw.x() <= ne.x()) {
        Fill(p, L, T, R, ne.y());
        Fill(p, L, ne.y(), sw.x(), sw.y());
        Fill(p, ne.x(), ne.y(), R, sw.y());
        Fill(p, L, sw.y(), R, B);
    } else {
        Fill(p, L, T, R, ne.y());
        Fill(p, ne.x(), ne.y(), sw.x(), sw.y());
        Fill(p, L, sw.y(), R, B);
    }
    p.setPen(QPen(sndg2, 3));
    p.setBrush(Qt::NoBrush);
    if (ne.x() == sw.x()) {
        p.drawLine(L, ne.y(), R, ne.y());
        p.drawLine(L, sw.y(), R, sw.y());
    } else if (sw.x() <= ne.x()) {
        p.drawRect(Box(ne.x(), ne.y(), sw.x(), sw.y()));
    } else {
        p.drawRect(Box(L, ne.y(), ne.x(), sw.y()));
        p.drawRect(Box(sw.x(), ne.y(), R, sw.y()));
    }
    p.restore();
}

void DrawWeatherDownloadArea(QPainter& p, const QRect& mapRect, const OverlayColours& colours,
                             const WeatherAreaCorners& area) {
    if (!area.shown) return;
    const int L = mapRect.left(), R = mapRect.left() + mapRect.width();
    const QPoint ne = area.northEast, sw = area.southWest;
    const QColor dnghl = colours.Of(Token::DNGHL);
    p.save();
    p.setPen(QPen(dnghl, 1));
    p.setBrush(QBrush(dnghl, Qt::BDiagPattern));
    if (ne.x() == sw.x()) {
        if (ne.y() != sw.y()) {
            Fill(p, L, ne.y(), R, sw.y());
            p.drawLine(L, ne.y(), R, ne.y());
            p.drawLine(L, sw.y(), R, sw.y());
        }
    } else if (sw.x() <= ne.x()) {
        Fill(p, ne.x(), ne.y(), sw.x(), sw.y());
    } else {
        Fill(p, L, ne.y(), ne.x(), sw.y());
        Fill(p, sw.x(), ne.y(), R, sw.y());
    }
    p.restore();
}

}  // namespace overlay
