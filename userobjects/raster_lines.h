#pragma once

// Wide route lines and waypoint squares: the pixels the drawing rules ask
// for, laid down by the cheapest means that gives the same pixels. The
// raster engine spends most of a redraw of dense routes in its one-pixel
// stroker, once per short leg and once per square outline.

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QVector>

class QPainter;

namespace userobjects {

// Whether drawing in the pen's colour may be done by filling or by laying
// down a picture instead of stroking, pixel for pixel the same: aliased,
// opaque, untransformed, unclipped, composed over a 32-bit picture.
bool PlainRaster(const QPainter& p);

// A line of the pen's width (above 1) drawn as three one-pixel polylines:
// through the points, one pixel right and one pixel down.
class WideLinePainter {
public:
    void Draw(QPainter& p, const QPolygon& line);

private:
    bool DrawFromScratch(QPainter& p, const QPolygon& line);
    QImage scratch_;
};

// The waypoint squares of a stored route, in the pen's colour: one-pixel
// outlines of 6 and 4 pixels around each centre.
void DrawWaypointSquares(QPainter& p, const QVector<QPoint>& centres);

}  // namespace userobjects
