#pragma once

// Small pieces of route arithmetic the monitoring steps share: rhumb-line
// distance and bearing from the own ship, angle folding, the behind test and
// the route's per-waypoint values with their defaults.

#include "shell/route_types.h"

namespace routemonitor {

struct DistBearing {
    double distance = 0;  // NM
    double bearing = 0;   // degrees 0..360
};

// Rhumb line from `from` to `to`.
DistBearing Toward(const shell::ChartPoint& from, const shell::ChartPoint& to);

// Into 0..360.
double Normalize360(double degrees);
// Into -180..180.
double Fold180(double degrees);
// |a - b| folded into 0..180.
double AbsDifference(double a, double b);

// The bearing lies strictly between c + 90 and c + 270 degrees.
bool BearingBehind(double bearing, double course);
// The point lies behind the ship at `own` with respect to the course.
bool PointBehind(const shell::ChartPoint& own, const shell::ChartPoint& point, double course);

shell::ChartPoint PositionOf(const shell::WP_typ& wp);

// The waypoint slot, its index clamped into the route's waypoints, so that a
// look at the leg before the first or after the last reads a real waypoint.
const shell::WP_typ& WaypointAt(const shell::R_typ& route, int index);

// Route values of waypoint i with the route's defaults for 0.
double LaneNm(const shell::R_typ& route, int index);
double TurnRadiusNm(const shell::R_typ& route, int index);
double SpeedKn(const shell::R_typ& route, int index);
int LaneHundredths(const shell::R_typ& route, int index);

// The point whose passing abeam ends the leg into waypoint `target`: on the
// last leg the last waypoint; on a leg ending in a turn of 15 degrees or less
// (or at any turn while no wheel-over distance is set, hundredths below 0)
// the wheel-over point, that distance before the target's turn start. Not
// set on the other legs: there the wheel-over line itself decides. The leg
// drawing marks it and the monitor tests it, both from here.
struct PassingPoint {
    bool set = false;
    shell::ChartPoint point;
};
PassingPoint MonitorPassingPoint(const shell::R_typ& route, int target, int wheelOverHundredths);

// 0-valued route defaults become 8.0 kn, 0.10 NM lane and 0.10 NM radius.
void FillRouteDefaults(shell::R_typ& route);

// Leg courses and distances, turn geometry and leg lengths of every waypoint,
// as the route store computes them when it loads a route.
void PrepareRouteGeometry(shell::R_typ& route);

}  // namespace routemonitor
