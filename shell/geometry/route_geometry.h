#pragma once

// Turn geometry, leg lengths, rhumb-line pieces, look-ups, distance and time
// along a route, and the mouse tests on a route's lanes and turns.
//
// Every function takes the route it works on (null: nothing to do) and the
// program-wide values it reads as arguments, so it keeps no state and can run
// on any route. Distances NM, bearings degrees from north, times days.

#include "shell/route_types.h"

#include <cstdint>

namespace shell::geometry {

// Route id of a route received from outside and not stored.
constexpr int32_t kExternalRouteId = 65535;

// Rhumb-line distance and bearing (0 <= bearing < 360) from `from` to `to`;
// both 0 for equal positions.
void RhumbDistBearing(double* distance, double* bearing, const ChartPoint& to, const ChartPoint& from);

// The route's hasOpenWaypoint: some waypoint has noTurn without a delay.
void RouteFlagOpenWaypoint(R_typ* route);

// Program-wide values the turn computation reads and writes.
struct TurnContext {
    ChartPoint mainWindowPosition;  // taken as the wheel-over point of the slot after the last waypoint
    bool trackControl = false;      // track-control switch
    int minTurnRadius = 0;          // tc_radius_min, 0.01 NM
    int toWaypointIndex = -1;       // route monitoring's to-waypoint in the primary route
    const R_typ* primaryRoute = nullptr;
    int32_t* wheelOverDistance = nullptr;  // metres; written for the to-waypoint
};

// Wheel-over point, end of turn and turn centre of waypoint a (0..499) with
// the noTurn checks. The route is usually the active route.
void ComputeWheelOver(R_typ* route, int a, const TurnContext& context);
// legLength and turnArc of waypoint a (0..499).
void ComputeLegLength(R_typ* route, int a);

// One step of a walk from legStart to legEnd; pieceStart and pieceEnd are the
// caller's (before the first call: legStart and legEnd). Bearing in radians.
// True when a full step was made.
bool StepAlongRhumb(const ChartPoint& legStart, const ChartPoint& legEnd, ChartPoint* pieceStart, double* distance,
                    double step, double* bearing, ChartPoint* pieceEnd);

// What SplitRhumbLeg chose last time for a leg.
struct RhumbPieceCache {
    ChartPoint legStart, legEnd;
    ChartPoint pieceStart, pieceEnd;
};

// Length of the pieces a long rhumb-line leg is drawn and monitored in.
constexpr double kRhumbPieceNm = 20.0;

// The piece (at most 20 NM) of the leg S-E nearest to the reference position.
void SplitRhumbLeg(const ChartPoint& legStart, const ChartPoint& legEnd, ChartPoint* pieceStart, RhumbPieceCache* cache,
                   const ChartPoint& reference, ChartPoint* pieceEnd);

// Index of the waypoint with that number (and dbId, unless id is 0), or -1.
int FindRouteWaypoint(int number, const R_typ* route, int32_t id);
bool RouteHasId(int32_t id, const R_typ* route);
// The waypoint with that dbId is numbered above the one after it.
bool RouteWaypointFieldTest(int32_t id, const R_typ* route);

// Program-wide values the distance and time sums read.
struct RouteTimingContext {
    bool mainWindowExists = true;
    // Route monitoring's to-waypoint of this route, -1 when the route is not
    // the one monitored, and the own ship's distance to it.
    int toWaypointIndex = -1;
    float distanceToWaypoint = 0;
    bool waypointPanelVisible = false;  // WpPanel
    bool etaCheckVisible = false;       // pnChkWp and pnChkETA both visible
    double etaCheckSpeed = 0;           // knots, the ETA-check speed control
    bool useCurrentSpeed = false;       // wp_eta_curr
    double currentSpeed = 0;            // knots
};

// Over the legs from waypoint start to end of the route: distance of the legs
// without planned speed and sailing time (days) of the legs with planned
// speed plus delays. False (both 0) for invalid arguments.
bool RouteDistanceAndTime(const R_typ* route, int start, int end, double* distance, double* time,
                          const RouteTimingContext& context);
// The same from the to-waypoint of the context.
bool RouteDistanceAndTimeFromToWaypoint(const R_typ* route, int end, double* time, double* distance,
                                        const RouteTimingContext& context);

// Leg whose lane edge lies within 10 pixels of the position, or -1.
int FindLegNearPoint(const R_typ* route, const ChartPoint& position, double pixelsPerMile);
// Rhumb distance from the position to leg i (turnEnd of i to turnStart of i + 1).
bool ProjectOntoLeg(const R_typ* route, const ChartPoint& position, int leg, double* distance);
// Inner waypoint whose turn arc lies within 10 pixels of the position, or -1.
int FindTurnNearPoint(const R_typ* route, const ChartPoint& position, double pixelsPerMile);
// Turn radius (NM) whose arc passes the position's foot on the bisector of waypoint i.
bool TurnRadiusFromPoint(const R_typ* route, const ChartPoint& position, int waypoint, double* radius);

}  // namespace shell::geometry
