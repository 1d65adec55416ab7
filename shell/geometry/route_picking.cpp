#include "shell/geometry/route_geometry.h"

#include "shell/common/numeric.h"
#include "shell/geometry/chart_geo.h"
#include "shell/geometry/route_bounds.h"
#include "shell/geometry/segment_geometry.h"

#include <cfloat>
#include <cmath>

namespace shell::geometry {

namespace {

// How near, in pixels, the mouse must come to a lane edge, an arc or a waypoint.
constexpr double kPickPixels = 10.0;
// A lane narrower than this on screen cannot be dragged.
constexpr double kMinLanePixels = 20.0;

PointD PickRad(const ChartPoint& p) { return PointD{nrm2rad(p.lon), nrm2rad(p.lat)}; }

ChartPoint PickChart(double lonRad, double latRad) { return ChartPoint{rad2nrm(lonRad), rad2nrm(latRad)}; }

double Bearing(const ChartPoint& from, const ChartPoint& to) {
    double b = 0;
    RhumbDistBearing(nullptr, &b, to, from);
    return b;
}

}  // namespace

int FindLegNearPoint(const R_typ* route, const ChartPoint& position, double pixelsPerMile) {
    if (!route) return -1;
    const int n = std::min(BoundedWaypointCount(*route), kRouteMaxWaypoints);
    if (n < 2) return -1;
    const PointD p = PickRad(position);
    int result = -1;
    double best = DBL_MAX;
    for (int i = 0; i <= n - 2; ++i) {
        const WP_typ& wp = route->wp[i];
        if (wp.legMode != 0) continue;
        const double lane = LaneNm(*route, wp);
        if (lane * pixelsPerMile < kMinLanePixels) continue;
        const PointD a = PickRad(wp.turnEnd), b = PickRad(route->wp[i + 1].turnStart);
        double fx = 0, fy = 0;
        const double q = ProjectPointOnLine(a.x, a.y, b.x, b.y, p.x, p.y, &fx, &fy, false, false);
        const double d = RhumbDistance(position, PickChart(fx, fy));
        if (q < best && std::fabs(lane - d) * pixelsPerMile < kPickPixels) {
            result = i;
            best = q;
        }
    }
    return (result >= 0 && result < n - 1) ? result : -1;
}

bool ProjectOntoLeg(const R_typ* route, const ChartPoint& position, int leg, double* distance) {
    if (!route) return false;
    const int n = std::min(BoundedWaypointCount(*route), kRouteMaxWaypoints);
    if (leg < 0 || leg >= n - 1) return false;
    const PointD a = PickRad(route->wp[leg].turnEnd), b = PickRad(route->wp[leg + 1].turnStart);
    const PointD p = PickRad(position);
    double fx = 0, fy = 0;
    ProjectPointOnSegment(a.x, a.y, b.x, b.y, p.x, p.y, &fx, &fy);
    if (distance) *distance = RhumbDistance(position, PickChart(fx, fy));
    return true;
}

int FindTurnNearPoint(const R_typ* route, const ChartPoint& position, double pixelsPerMile) {
    if (!route) return -1;
    const int n = std::min(BoundedWaypointCount(*route), kRouteMaxWaypoints);
    if (n <= 2) return -1;
    int result = -1;
    double best = DBL_MAX;
    for (int i = 1; i <= n - 2; ++i) {
        const WP_typ& wp = route->wp[i];
        const double radius = TurnRadiusNm(*route, wp);
        if (RhumbDistance(WaypointPosition(wp), position) * pixelsPerMile < kPickPixels) continue;
        const double e = std::fabs(radius - RhumbDistance(wp.turnCentre, position));
        if (e < best) best = e;
        if (!(e * pixelsPerMile < kPickPixels)) continue;
        const double beta = Bearing(wp.turnCentre, position);
        const double cOut = wp.legCourse, cIn = route->wp[i - 1].legCourse;
        const double delta = shell::common::AngleDiff(cOut, cIn);
        const double g = shell::common::AngleDiff(beta, cIn);
        double h;
        if (delta >= 0) {
            h = g + 90;
            if (h >= 360) h -= 360;
        } else {
            h = 90 - g;
        }
        if (h > 0 && std::fabs(delta) > std::fabs(h)) result = i;
    }
    return (result >= 0 && result < n - 1) ? result : -1;
}

bool TurnRadiusFromPoint(const R_typ* route, const ChartPoint& position, int waypoint, double* radius) {
    if (!route) return false;
    const int n = std::min(BoundedWaypointCount(*route), kRouteMaxWaypoints);
    if (waypoint <= 0 || waypoint >= n - 1) return false;
    const WP_typ& wp = route->wp[waypoint];
    const ChartPoint here = WaypointPosition(wp);
    const PointD w = PickRad(here), c = PickRad(wp.turnCentre), p = PickRad(position);
    double fx = 0, fy = 0;
    ProjectPointOnInfiniteLine(w.x, w.y, c.x, c.y, p.x, p.y, &fx, &fy);
    const ChartPoint foot = PickChart(fx, fy);

    double dW = 0, betaF = 0;
    RhumbDistBearing(&dW, &betaF, foot, here);
    const double betaC = Bearing(here, wp.turnCentre);
    if (std::fabs(shell::common::AngleDiff(betaF, betaC)) > 90) {
        if (radius) *radius = 0;
        return true;
    }
    const double cIn = route->wp[waypoint - 1].legCourse, cOut = wp.legCourse;
    const double half = std::fabs(180 - shell::common::AngleDiff(cIn, cOut)) * 0.5;
    const double s = std::sin(deg2rad(half));
    if (s == 0 || 1 - s == 0) return false;
    if (radius) *radius = s * dW / (1 - s);
    return true;
}

}  // namespace shell::geometry
