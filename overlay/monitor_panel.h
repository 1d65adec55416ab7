#pragma once

// The route-monitoring panel's drawings and texts: the course-deviation
// arrow, the cross-track bar and the number formats, drawn from the values
// route monitoring publishes. The values come in a plain record so that the
// panel never reaches into the monitor.

#include <QColor>
#include <QPainter>
#include <QRect>

#include <string>

namespace overlay {

// What the panel shows of one monitoring cycle.
struct MonitorPanelData {
    bool active = false;
    std::string routeName;
    int toWaypoint = 0;              // number shown (1-based)
    double crossTrack = 0;           // NM, positive to port
    int laneHundredths = 0;          // 0.01 NM
    double courseToSteer = 0;        // degrees
    double nextCourse = -1;          // degrees; negative on the last leg
    double courseDeviation = 0;      // degrees, steering course minus course to steer
    double distanceToWheelOver = 0;  // NM
    std::string timeToGo;            // as the monitor formatted it
    std::string eta;                 // "%02d.  %02d:%02d" or "---"
    bool offTrack = false;
};

// Distances to go: above 100 "%0.f", above 10 "%0.1f", else "%0.2f".
std::string DistanceText(double nm);
// Cross-track distance: below 0.5 NM in metres ("m"), below 1 "%.3f" NM,
// below 10 "%.2f" NM, from 10 on "%.1f" NM. The value and the unit.
std::pair<std::string, std::string> CrossTrackText(double nm);
// "%.1f °" below 10 degrees in magnitude, else "%.f °".
std::string DeviationText(double degrees);

// The 45 x 45 course-deviation arrow turned by the deviation (radians).
void PaintCourseDeviationArrow(QPainter& p, const QRect& box, double deviation, const QColor& face, const QColor& text);
// The cross-track bar: filled from the middle by the cross-track distance
// over the lane (to the left for port), the centre line across.
void PaintCrossTrackBar(QPainter& p, const QRect& box, double crossTrack, int laneHundredths, const QColor& face,
                        const QColor& fill, const QColor& text);
// The whole panel: name, waypoint, XTE bar, CTS with the deviation arrow,
// distance and time to the wheel-over line, ETA.
void PaintMonitorPanel(QPainter& p, const QRect& box, const MonitorPanelData& data);

}  // namespace overlay
