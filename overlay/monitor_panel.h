#pragma once

// The route-monitoring panel drawn over the chart: the texts route
// monitoring built for its panel (route, waypoint, cross-track distance
// with its bar, course to steer with the course-deviation arrow, next
// course, distance and time to the wheel-over line, ETA). The panel reads
// the monitor's plain text record and never reaches into the monitor.

#include <QColor>
#include <QPainter>
#include <QRect>

#include <string>

#include "routemonitor/monitor_panel_texts.h"

namespace overlay {

// The 45 x 45 course-deviation arrow turned by the deviation (radians).
void PaintCourseDeviationArrow(QPainter& p, const QRect& box, double deviation, const QColor& face, const QColor& text);
// The cross-track bar: from the middle by `share` of half its width (-1..1,
// positive to port: to the left), the centre line across.
void PaintCrossTrackBar(QPainter& p, const QRect& box, double share, const QColor& face, const QColor& fill,
                        const QColor& text);
// The bar's share for a cross-track distance (NM) and lane (0.01 NM): the
// whole half when the lane is 0.
double CrossTrackShare(double crossTrack, int laneHundredths);

// The panel's colours: those of the windows in the colour scheme in use.
struct MonitorPanelColours {
    QColor face{236, 236, 236};
    QColor text{Qt::black};
    QColor crossTrack{214, 51, 132};
    QColor alarm{220, 0, 0};
};

// The whole panel in `box`; `offTrack` paints the bar in the alarm colour.
void PaintMonitorPanel(QPainter& p, const QRect& box, const std::string& routeName,
                       const routemonitor::MonitorPanelTexts& texts, bool offTrack,
                       const MonitorPanelColours& colours = {});

}  // namespace overlay
