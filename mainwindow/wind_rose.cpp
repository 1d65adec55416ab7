#include "mainwindow/wind_rose.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdio>

namespace mainwindow {

namespace windrose {

std::string SpeedText(double metresPerSecond, bool knots) {
    const double s = knots ? metresPerSecond * 1.9438 : metresPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, s < 20 ? "%.1f" : "%.0f", s);
    return text;
}

std::string DirectionText(double degrees) {
    char text[16];
    std::snprintf(text, sizeof text, "%03.0f\xB0", degrees);
    return text;
}

int BarbCount(double v) { return (v >= 5) + (v >= 9.5) + (v >= 14.5); }

std::array<QPointF, 17> ShipOutline(QPointF centre, double length, double angle, double beam) {
    const double cx = centre.x(), cy = centre.y();
    if (length < 0.6 * beam) beam = std::trunc(length * 1.6666666666666667);
    const double t = cy - 4 - length / 2, s = cy - 4 + length / 2;
    std::array<QPointF, 17> p;
    p[0] = {cx + beam / 2, t + 0.6 * beam};
    p[5] = {cx, t};
    p[10] = {cx - beam / 2, t + 0.6 * beam};
    p[11] = {cx - beam / 2, s};
    p[16] = {cx + beam / 2, s};
    const auto curve = [&p](int from, int to, QPointF control, int first) {
        const double steps[4] = {0.8, 0.6, 0.4, 0.2};
        for (int i = 0; i < 4; ++i) {
            const double q = steps[i];
            p[static_cast<std::size_t>(first + i)] = q * q * p[static_cast<std::size_t>(from)] +
                                                      2 * q * (1 - q) * control +
                                                      (1 - q) * (1 - q) * p[static_cast<std::size_t>(to)];
        }
    };
    curve(0, 5, {cx + 0.37 * beam, t + 0.17 * beam}, 1);
    curve(5, 10, {cx - 0.37 * beam, t + 0.17 * beam}, 6);
    curve(11, 16, {cx, cy + 0.55 * length}, 12);
    const double c = std::cos(angle), sn = std::sin(angle);
    for (QPointF& q : p) {
        const double dx = q.x() - cx, dy = q.y() - cy;
        q = {std::trunc(cx + dx * c - dy * sn), std::trunc(cy + dy * c + dx * sn)};
    }
    return p;
}

}  // namespace windrose

WindRose::WindRose(QWidget* parent) : QWidget(parent) {
    setObjectName("pbWind");
    setFixedSize(164, 164);
}

void WindRose::SetWind(const windrose::Wind& wind) {
    wind_ = wind;
    update();
}

void WindRose::SetArrowColour(const QColor& colour) {
    arrow_ = colour;
    update();
}

void WindRose::paintEvent(QPaintEvent*) {
    using namespace windrose;
    QPainter p(this);
    const QColor text = palette().color(QPalette::WindowText);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(QPen(text, 1));
    QFont font("Haettenschweiler");
    font.setPixelSize(18);
    p.setFont(font);
    p.drawText(QPointF(2, 158), QString::fromLatin1(SpeedText(wind_.speed, wind_.knots).c_str()));
    p.drawText(QPointF(120, 158), QString::fromLatin1(DirectionText(wind_.direction).c_str()));
    font.setPixelSize(15);
    p.setFont(font);
    p.drawText(QPointF(40, 158), wind_.knots ? "kn" : "m/s");
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(QPointF(5, 5), QPointF(160, 160)));
    constexpr double kDegree = 3.14159265358979323846 / 180;
    for (int k = 0; k < 12; ++k) {
        const double a = k * 30 * kDegree;
        p.drawLine(QPointF(std::trunc(82 + 70 * std::cos(a)), std::trunc(82 + 70 * std::sin(a))),
                   QPointF(std::trunc(82 + 77 * std::cos(a)), std::trunc(82 + 77 * std::sin(a))));
    }
    const QColor hull = wind_.scheme == 2 ? QColor(64, 64, 64) : wind_.scheme == 1 ? QColor(96, 96, 96) : QColor(160, 160, 160);
    p.setPen(QPen(text, 2));
    p.setBrush(hull);
    const double shipAngle = wind_.relative ? 0 : wind_.heading * kDegree;
    const auto outline = ShipOutline({82, 82}, 130, shipAngle, 38);
    p.drawPolygon(QPolygonF(QList<QPointF>(outline.begin(), outline.end())));
    // The arrow points from where the wind comes towards the centre.
    const double a = (wind_.direction - 90) * kDegree;
    const auto ring = [](double r, double angle) {
        return QPointF(std::trunc(82 + r * std::cos(angle)), std::trunc(82 + r * std::sin(angle)));
    };
    p.setPen(QPen(arrow_, 4));
    p.drawLine(QPointF(82, 82), ring(69, a));
    p.setPen(QPen(arrow_, 3));
    p.drawLine(QPointF(82, 82), ring(8, a + 0.785));
    p.drawLine(QPointF(82, 82), ring(8, a - 0.785));
    const int barbs = BarbCount(wind_.speed);
    const double from[3] = {61, 53, 45}, to[3] = {70, 63, 56}, turn[3] = {0.2, 0.235, 0.27};
    for (int i = 0; i < barbs; ++i) p.drawLine(ring(from[i], a), ring(to[i], a + turn[i]));
}

}  // namespace mainwindow
