#pragma once

// A route drawn leg by leg: the straight part as short rhumb-line pieces
// that follow the chart's projection, the turn arc with its two squares, the
// course and speed labels and an arrow, the wheel-over line of the leg route
// monitoring is on (and the passing point it uses), and on request the lanes
// with their joins at the turns. Great-circle legs as a polyline of the
// great circle.

#include <QPoint>

#include <functional>

#include "overlay/overlay_canvas.h"
#include "routemonitor/route_math.h"
#include "shell/route_types.h"

namespace overlay {

// What the leg drawing reads of the program besides the route.
struct RouteLegSettings {
    const shell::R_typ* primary = nullptr;  // legs of this route are the primary route's
    int fromWaypoint = -1;           // route monitoring's from-waypoint
    bool monitoring = false;
    int wheelOverDistance = 0;  // 0.01 NM; negative: off
    int wheelOverTime = -1;     // hhmm of the arrival at the wheel-over line; -1 none
    int pointCount = 0;         // waypoints placed while a route is drawn
    int turnDragIndex = -1, laneDragIndex = -1;
    bool routeButtonDown = false;  // btnR1 for the primary, btnR2 for the secondary route
    bool routeForward = true;
    bool showLanes = true;  // the waypoint dialog's ckShowLanes
    bool weatherWindowVisible = false, weatherRoutingVisible = false;
    bool legInformation = true;  // track control available or the leg-information switch
    bool highlightOn = false;
    uint32_t highlightSet = 0;
    bool waypointPanelVisible = false;
    bool checkResultShowsRoute = false;
    QColor caution{230, 200, 0};
    // The route safety check areas of a leg (drawn before the lane colour).
    std::function<void(OverlayCanvas& c, const shell::R_typ& route, int leg)> checkAreas;
};


class RouteLegPainter {
public:
    RouteLegSettings settings;
    // Written by the drawing of the leg route monitoring is on.
    routemonitor::PassingPoint passing;

    // Leg i (waypoint i to i + 1) of the route; (dx, dy) added to every screen point.
    void DrawRouteLegs(OverlayCanvas& c, shell::R_typ& route, int i, int dy, int dx, bool lanes, bool checks);
    // Leg i as a great circle; false when the great circle gives two points or fewer.
    bool DrawGreatCircleLeg(OverlayCanvas& c, const shell::R_typ& route, int i, int dy, int dx, int width);
    // Arrows at the middle of the visible part of A-B.
    bool DrawLegArrows(OverlayCanvas& c, int count, bool always, double direction, QPoint a, QPoint b);

    // The great-circle point nearest to the own ship (rhumb distance), kept
    // by the great-circle drawing.
    GeoPoint nearestGreatCirclePoint;
    GeoPoint ownShip;

private:
    void DrawLanes(OverlayCanvas& c, shell::R_typ& route, int i, int dx, int dy, double az, double distance, QPoint s,
                   QPoint t, bool smallTurn, double change);
};

// Leg courses and distances, turn points and leg lengths of a route whose
// waypoint positions are set (waypoints 0 .. count - 1).
void PrepareRouteGeometry(shell::R_typ& route);
// Screen points of the route's waypoints as the drawing keeps them.
void PlaceRouteOnScreen(OverlayCanvas& c, shell::R_typ& route);

// Leg sizes with the route's defaults: lane and turn radius in NM, speed in knots.
double LaneNm(const shell::R_typ& route, int i);
double TurnRadiusNm(const shell::R_typ& route, int i);
double SpeedKn(const shell::R_typ& route, int i);

}  // namespace overlay
