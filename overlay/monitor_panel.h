#pragma once

// The route-monitoring panel's two drawings, painted by its window: the
// course-deviation arrow and the cross-track bar.

#include <QColor>
#include <QPainter>
#include <QRect>

namespace overlay {

// The 45 x 45 course-deviation arrow turned by the deviation (radians).
void PaintCourseDeviationArrow(QPainter& p, const QRect& box, double deviation, const QColor& face, const QColor& text);
// The cross-track bar: from the middle by `share` of half its width (-1..1,
// positive to port: to the left), the centre line across.
void PaintCrossTrackBar(QPainter& p, const QRect& box, double share, const QColor& face, const QColor& fill,
                        const QColor& text);

}  // namespace overlay
