#pragma once

// The wind rose of the sensor panel: a ring with twelve ticks, the ship
// outline (bow up for the relative wind, turned by the heading for the
// true wind), the arrow from where the wind blows with its speed barbs, and
// speed, unit and direction as text. The geometry is plain functions; the
// widget paints what they give.

#include <QPointF>
#include <QWidget>
#include <array>
#include <string>

namespace mainwindow {

namespace windrose {

// "%.1f" below 20, else "%.0f"; knots are m/s x 1.9438.
std::string SpeedText(double metresPerSecond, bool knots);
// "%03.0f" and the degree sign (code-page byte 0xB0).
std::string DirectionText(double degrees);
// How many barbs a speed (m/s) gets: from 5, 9.5 and 14.5 m/s.
int BarbCount(double metresPerSecond);
// The 17-point ship outline about the centre, `length` and `beam` in
// pixels, turned clockwise by `angle` radians.
std::array<QPointF, 17> ShipOutline(QPointF centre, double length, double angle, double beam);

struct Wind {
    bool relative = true;
    double speed = 0;      // m/s
    double direction = 0;  // degrees: from the bow (relative) or from north (true)
    double heading = 0;    // own ship, degrees (true wind only)
    bool knots = false;
    int scheme = 0;  // day 0, dusk 1, night 2
};

}  // namespace windrose

class WindRose : public QWidget {
public:
    explicit WindRose(QWidget* parent = nullptr);
    void SetWind(const windrose::Wind& wind);
    const windrose::Wind& Shown() const { return wind_; }
    // The arrow colour (the window colours' indication colour 10).
    void SetArrowColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    windrose::Wind wind_;
    QColor arrow_{Qt::blue};
};

}  // namespace mainwindow
