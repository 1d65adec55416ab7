#pragma once

// The main window's small painters that the drawing of stored objects and
// of the active route calls: mark symbols, two-position objects, time marks,
// direction chevrons, text boxes and route legs. The defaults here draw
// plain shapes; the main window may give its own.

#include <QColor>
#include <QLine>
#include <QPainter>
#include <QVector>

#include <cstdint>

#include "shell/route_types.h"
#include "userobjects/records.h"

namespace userobjects {

// Colour of a colour code 1..6 (red, blue, green, yellow, magenta, black);
// other codes grey.
QColor ColourOfCode(int code);

// The two strokes of a direction chevron at a point along a direction
// (radians, screen).
void AppendChevron(QVector<QLine>* lines, int x, int y, double radians);

class OverlayPainters {
public:
    virtual ~OverlayPainters() = default;
    // Mark symbol n in colour code c at a screen point; 10 is the vertex
    // mark, 25 the critical-point mark. style 1 plain, 3 given.
    virtual void DrawMarkSymbol(QPainter& p, int symbol, int colourCode, int x, int y, int style = 1);
    // A two-position object (zone, field, position line, route-linked record).
    virtual void DrawUserObject(QPainter& p, const ObjectRecord& object, int x1, int y1, int x2, int y2);
    // "hhmm" beside a track point.
    virtual void DrawTimeMark(QPainter& p, int x, int y, int32_t time, float course, int colour);
    // One chevron at a point pointing along a direction (radians, screen).
    virtual void DrawDirectionArrows(QPainter& p, int x, int y, double radians);
    // Many chevrons at once (the legs of stored routes); the default draws
    // them as one batch of lines.
    virtual void DrawDirectionArrowBatch(QPainter& p, const QVector<QLine>& chevronLines);
    virtual void DrawTextBox(QPainter& p, int x, int y, const QString& text, const QColor& colour);
    // A great-circle leg while a route is drawn or edited; false declines.
    virtual bool DrawGreatCircleLeg(QPainter& p, const shell::R_typ& route, int i);
    // The leg from waypoint i to i + 1.
    virtual void DrawRouteLegs(QPainter& p, const shell::R_typ& route, int i, const QColor& colour);
};

}  // namespace userobjects
