#pragma once

// Next to the route legs: the wheel-over marker (dash-dot lines across the
// chart through the point the wheel-over distance before a turn starts) and
// range circles computed point by point on the earth, drawn only where they
// cross the visible chart.

#include <QPoint>

#include "overlay/overlay_canvas.h"
#include "shell/route_types.h"

namespace overlay {

struct WheelOverSettings {
    int wheelOverDistance = 0;  // 0.01 NM; negative: off (the marker sits at the turn start)
    int hoveredWaypoint = -1;   // of the primary route, -1 none
    const shell::R_typ* primary = nullptr;
    GeoPoint cursorGeo;  // the last point while a route is drawn
    bool thickNightLines = false;
};

// The marker for waypoint i of the route; true when it was drawn in full.
bool DrawWheelOverMarker(OverlayCanvas& c, const shell::R_typ& route, int i, const WheelOverSettings& s, int dy = 0,
                         int dx = 0);

// A circle of radius nm around the centre with the canvas pen (its colour,
// width and style); reference bearing in degrees. Returns the points
// computed (the drawing covers only the runs inside the chart).
int DrawRangeCircle(OverlayCanvas& c, const GeoPoint& centre, double referenceBearing, double radiusNm, int dx = 0,
                    int dy = 0);

}  // namespace overlay
