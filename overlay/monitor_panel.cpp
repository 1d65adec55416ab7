#include "overlay/monitor_panel.h"

#include <QFontMetrics>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace overlay {

namespace {

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string DistanceText(double nm) {
    if (nm > 100) return Format("%0.f", nm);
    if (nm > 10) return Format("%0.1f", nm);
    return Format("%0.2f", nm);
}

std::pair<std::string, std::string> CrossTrackText(double nm) {
    const double x = std::abs(nm);
    if (x < 0.5) return {Format("%.f", x * 1852), "m"};
    if (x < 1) return {Format("%.3f", x), "NM"};
    if (x < 10) return {Format("%.2f", x), "NM"};
    return {Format("%.1f", x), "NM"};
}

std::string DeviationText(double degrees) {
    return std::abs(degrees) < 10 ? Format("%.1f °", degrees) : Format("%.f °", degrees);
}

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

void PaintCrossTrackBar(QPainter& p, const QRect& box, double crossTrack, int laneHundredths, const QColor& face,
                        const QColor& fill, const QColor& text) {
    const int h = box.width() / 2;
    int o = h;
    if (laneHundredths != 0) o = static_cast<int>(std::clamp(h * crossTrack * 100 / laneHundredths, -1.0 * h, 1.0 * h));
    p.fillRect(box, face);
    const int a = box.x() + h, b = box.x() + h - o;
    p.fillRect(QRect(QPoint(std::min(a, b), box.y()), QPoint(std::max(a, b) - 1, box.bottom())), fill);
    p.setPen(text);
    p.drawLine(box.x() + h, box.y(), box.x() + h, box.bottom());
}

void PaintMonitorPanel(QPainter& p, const QRect& box, const MonitorPanelData& d) {
    const QColor face(236, 236, 236), text(Qt::black), xteFill(214, 51, 132);
    p.fillRect(box, face);
    p.setPen(text);
    QFont font = p.font();
    font.setPointSize(10);
    p.setFont(font);
    const QFontMetrics m(font);
    int y = box.y() + 4;
    auto line = [&](const QString& label, const QString& value) {
        p.setPen(text);
        p.drawText(QRect(box.x() + 6, y, 70, m.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.drawText(QRect(box.x() + 76, y, box.width() - 82, m.height()), Qt::AlignRight | Qt::AlignVCenter, value);
        y += m.height() + 4;
    };
    if (!d.active) {
        line("Route", "not monitored");
        return;
    }
    line("Route", QString::fromStdString(d.routeName));
    line("To WP", QString::number(d.toWaypoint));
    const auto [xte, unit] = CrossTrackText(d.crossTrack);
    line("XTE", QString::fromStdString(xte + " " + unit + (d.crossTrack > 0 ? " P" : (d.crossTrack < 0 ? " S" : ""))));
    PaintCrossTrackBar(p, QRect(box.x() + 6, y, box.width() - 12, 10), d.crossTrack, d.laneHundredths, face,
                       d.offTrack ? QColor(220, 0, 0) : xteFill, text);
    y += 16;
    char cts[32];
    std::snprintf(cts, sizeof cts, "%05.1f°", d.courseToSteer);
    line("CTS", cts);
    PaintCourseDeviationArrow(p, QRect(box.x() + 6, y, 45, 45), d.courseDeviation * M_PI / 180, face, text);
    p.setPen(text);
    p.drawText(QRect(box.x() + 56, y, box.width() - 62, 45), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(DeviationText(d.courseDeviation)));
    y += 49;
    std::snprintf(cts, sizeof cts, d.nextCourse < 0 ? "---" : "%05.1f °", d.nextCourse);
    line("Next", cts);
    line("DTG", QString::fromStdString(DistanceText(d.distanceToWheelOver) + " NM"));
    line("TTG", QString::fromStdString(d.timeToGo));
    line("ETA", QString::fromStdString(d.eta));
}

}  // namespace overlay
