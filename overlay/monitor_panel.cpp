#include "overlay/monitor_panel.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace overlay {

void PaintCourseDeviationArrow(QPainter& p, const QRect& box, double deviation, const QColor& face,
                               const QColor& text) {
    p.fillRect(box, face);
    static constexpr double kPoints[5][2] = {
        {20, -M_PI / 2}, {13, -0.983}, {20.616, 1.190}, {20.616, 1.951}, {13, -2.159}};
    QPolygonF arrow;
    for (const auto& [radius, angle] : kPoints)
        arrow << QPointF(box.x() + 22 + radius * std::cos(angle + deviation),
                         box.y() + 22 + radius * std::sin(angle + deviation));
    p.setPen(Qt::NoPen);
    p.setBrush(text);
    p.drawPolygon(arrow);
    p.setBrush(Qt::NoBrush);
}

void PaintCrossTrackBar(QPainter& p, const QRect& box, double share, const QColor& face, const QColor& fill,
                        const QColor& text) {
    const int h = box.width() / 2;
    const int o = static_cast<int>(h * std::clamp(share, -1.0, 1.0));
    p.fillRect(box, face);
    const int a = box.x() + h, b = box.x() + h - o;
    if (a != b) p.fillRect(QRect(QPoint(std::min(a, b), box.y()), QPoint(std::max(a, b) - 1, box.bottom())), fill);
    p.setPen(text);
    p.drawLine(box.x() + h, box.y(), box.x() + h, box.bottom());
}

}  // namespace overlay
