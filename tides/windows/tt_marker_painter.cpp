#include "tides/windows/tt_marker_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "tides/tt_chart_markers.h"

namespace tides {

namespace {

bool Placed(int x, int y) { return x != kNoScreen && y != kNoScreen; }

void StreamMarker(QPainter& p, const TTMapStreamData& r) {
    p.save();
    p.translate(r.screenX, r.screenY);
    p.rotate(r.current.direction);
    QPainterPath arrow;
    arrow.moveTo(0, -16);
    arrow.lineTo(6, -4);
    arrow.lineTo(2, -4);
    arrow.lineTo(2, 12);
    arrow.lineTo(-2, 12);
    arrow.lineTo(-2, -4);
    arrow.lineTo(-6, -4);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 160, 220));
    p.drawPath(arrow);
    p.restore();
    p.setPen(Qt::black);
    p.drawText(r.screenX + 10, r.screenY + 4, QString::asprintf("%.1f", r.current.rate));
}

void TideMarker(QPainter& p, const TTMapTideData& r) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 220, 0));
    p.drawRect(r.screenX - 4, r.screenY - 10, 8, 20);
    // The next event's sense: rising toward a high water, falling toward a low.
    if (r.nextEvent.type != 0) {
        const int dy = r.nextEvent.type == 1 ? -1 : 1;
        QPolygon tri;
        tri << QPoint(r.screenX - 5, r.screenY - 14 * dy) << QPoint(r.screenX + 5, r.screenY - 14 * dy)
            << QPoint(r.screenX, r.screenY - 20 * dy);
        p.setBrush(Qt::black);
        p.drawPolygon(tri);
    }
    if (r.heightPresent) p.drawText(r.screenX + 8, r.screenY + 4, QString::asprintf("%.1f", r.current.height));
}

}  // namespace

void PaintTideMarkers(QPainter& p, const TTManager& manager) {
    if (!manager.IsMapDataEnabled()) return;
    p.save();
    for (const auto& [number, r] : manager.mapStream)
        if (r.owner && Placed(r.screenX, r.screenY)) StreamMarker(p, r);
    for (const auto& [number, r] : manager.mapTide)
        if (r.owner && Placed(r.screenX, r.screenY)) TideMarker(p, r);
    const std::vector<std::string> lines = HoverBoxLines(manager);
    if (!lines.empty()) {
        const int x = manager.hoverTide ? manager.hoveredTide.screenX : manager.hoveredStream.screenX;
        const int y = manager.hoverTide ? manager.hoveredTide.screenY : manager.hoveredStream.screenY;
        QFontMetrics fm(p.font());
        int w = 0;
        for (const std::string& l : lines) w = std::max(w, fm.horizontalAdvance(QString::fromLatin1(l.c_str())));
        QRect box(x + 14, y + 14, w + 8, fm.height() * static_cast<int>(lines.size()) + 6);
        p.setPen(Qt::black);
        p.setBrush(QColor(255, 255, 225));
        p.drawRect(box);
        int ty = box.top() + 3 + fm.ascent();
        for (const std::string& l : lines) {
            p.drawText(box.left() + 4, ty, QString::fromLatin1(l.c_str()));
            ty += fm.height();
        }
    }
    p.restore();
}

}  // namespace tides
