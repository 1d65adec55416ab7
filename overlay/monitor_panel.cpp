#include "overlay/monitor_panel.h"

#include <QFontMetrics>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>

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

double CrossTrackShare(double crossTrack, int laneHundredths) {
    if (laneHundredths == 0) return 1;
    return std::clamp(crossTrack * 100 / laneHundredths, -1.0, 1.0);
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

void PaintMonitorPanel(QPainter& p, const QRect& box, const std::string& routeName,
                       const routemonitor::MonitorPanelTexts& t, bool offTrack, const MonitorPanelColours& colours) {
    const QColor face = colours.face, text = colours.text, xteFill = colours.crossTrack;
    p.fillRect(box, face);
    p.setPen(text);
    QFont font = p.font();
    font.setPointSize(10);
    font.setBold(false);
    p.setFont(font);
    const QFontMetrics m(font);
    int y = box.y() + 4;
    auto line = [&](const QString& label, const std::string& value) {
        p.setPen(text);
        p.drawText(QRect(box.x() + 6, y, 80, m.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.drawText(QRect(box.x() + 86, y, box.width() - 92, m.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromLatin1(value.c_str()));
        y += m.height() + 4;
    };
    line("Route", routeName);
    if (t.noPosition) {
        // No figures without a position: only that it is missing.
        font.setBold(true);
        p.setFont(font);
        p.setPen(colours.alarm);
        p.drawText(QRect(box.x() + 6, y, box.width() - 12, m.height() + 4), Qt::AlignCenter,
                   QString::fromLatin1(routemonitor::kNoPositionText));
        return;
    }
    line(QString::fromLatin1(t.toCaption.empty() ? "To" : t.toCaption.c_str()), t.wpEta);
    line("XTE", t.crossTrack + " " + t.crossTrackUnit);
    PaintCrossTrackBar(p, QRect(box.x() + 6, y, box.width() - 12, 10), t.crossTrackBar, face,
                       offTrack ? colours.alarm : xteFill, text);
    y += 16;
    line(QString::fromLatin1(t.ctsCaption.empty() ? "CTS" : t.ctsCaption.c_str()), t.cts);
    PaintCourseDeviationArrow(p, QRect(box.x() + 6, y, 45, 45), t.deviationDegrees * M_PI / 180, face, text);
    p.setPen(text);
    p.drawText(QRect(box.x() + 56, y, box.width() - 62, 45), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromLatin1(t.deviation.c_str()));
    y += 49;
    line("Next", t.nextCourse);
    line("DTG", t.distanceToWol + " NM");
    line("TTG", t.timeToGo);
    line("ETA", t.eta);
}

}  // namespace overlay
