#pragma once

// The parallel index line while it is placed: a new line bound to a route
// leg follows the cursor parallel to the leg (300 pixels long, centred on
// the cursor) with its distance off the leg and its course beside it; a
// picked line is lengthened or shortened along its course by the end the
// mariner holds.

#include <QPoint>

#include "overlay/overlay_canvas.h"
#include "shell/route_types.h"

namespace overlay {

struct IndexLineInputs {
    int mode = 0;  // 1 a new line bound to a leg, 2 a picked line; else none
    GeoPoint cursorGeo;
    double course = 0;        // degrees: the bound leg's, or the picked line's (IndexLineCourse)
    GeoPoint legReference;    // mode 1: a point on the bound leg, for the distance off it
    GeoPoint first, second;   // mode 2: the picked line's two ends
    int endSelector = 0;      // mode 2: 1 the first end follows the cursor, 2 the second; 0 neither
    bool thinLine = false;    // btnR2 down: 2 pixels instead of 3
    bool hideCourse = false;  // the waypoint dialog shows the leg information itself
};

struct IndexLineEnds {
    GeoPoint anchor, second;
};

// The two ends of the line in this pass.
IndexLineEnds IndexLineGeometry(const IndexLineInputs& in, double pixelsPerNm);

// The course of a picked line bound to waypoint number `number` (the stored
// waypoint field) of `route`: the leg course of the first waypoint carrying
// that number (number + 1 while the route is held reversed), else of the
// waypoint at that position; turned round while the route is reversed.
double IndexLineCourse(const shell::R_typ& route, int number, bool forward);

// Draws the line between the ends in the user colour of UINFM with squares
// at both ends and, for a new line, the distance off the leg ("%.2f NM")
// and the course ("%03dT") beside it. The ends' screen points.
void DrawIndexLine(OverlayCanvas& c, const IndexLineInputs& in, const IndexLineEnds& ends, QPoint* anchorScreen,
                   QPoint* secondScreen);

}  // namespace overlay
