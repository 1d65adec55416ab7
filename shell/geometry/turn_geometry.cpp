#include "shell/geometry/route_geometry.h"

#include "shell/geometry/chart_geo.h"
#include "shell/geometry/route_bounds.h"

#include <cmath>

namespace shell::geometry {

namespace {

// The leg's computed bearing differs from the planned course by more than
// 10 degrees (either way round).
bool CourseMismatch(double bearing, double course) {
    const double x = std::fabs(bearing - course);
    return x > 10 && x < 350;
}

// A turn point left at zero has never been computed; a computed point at
// exactly 0,0 only skips one plausibility check.
bool HoldsComputedPoint(const ChartPoint& p) { return p.lon != 0 || p.lat != 0; }

void PutTurnOnWaypoint(WP_typ& wp) {
    const ChartPoint here = WaypointPosition(wp);
    wp.turnStart = here;
    wp.turnEnd = here;
    wp.turnCentre = here;
}

}  // namespace

void RhumbDistBearing(double* distance, double* bearing, const ChartPoint& to, const ChartPoint& from) {
    double d = 0, b = 0;
    if (!(to == from)) {
        RL_InvPosComputation(ToGeoPoint(from), ToGeoPoint(to), &d, &b);
        b = rad2deg(b);
        if (b < 0) b += 360.0;
        if (b >= 360.0) b -= 360.0;
    }
    if (distance) *distance = d;
    if (bearing) *bearing = b;
}

void RouteFlagOpenWaypoint(R_typ* route) {
    if (!route) return;
    const int n = BoundedWaypointCount(*route);
    bool open = false;
    for (int i = 0; i < n && !open; ++i) open = route->wp[i].noTurn != 0 && route->wp[i].delay == 0;
    route->hasOpenWaypoint = open ? 1 : 0;
}

void ComputeWheelOver(R_typ* route, int a, const TurnContext& context) {
    if (!route || !IsTurnIndex(a)) return;
    WP_typ& wp = route->wp[a];
    if (a == 0) {
        wp.turnEnd = WaypointPosition(wp);
        return;
    }
    if (a == route->count) {
        wp.turnStart = context.mainWindowPosition;
        return;
    }
    const WP_typ& prev = route->wp[a - 1];
    const float cOut = wp.legCourse;
    const float cIn = prev.legCourse;
    float half = (cOut + 180.0f - cIn) * 0.5f;
    float centreDir;
    if (half > 90.0f) {
        half = 180.0f - half;
        centreDir = cOut + half;
    } else {
        centreDir = cOut - half;
    }
    half = std::fabs(half);
    if (half == 0.0f) half = 0.1f;

    const double radius = TurnRadiusNm(*route, wp);

    if (wp.delay > 0) {
        wp.noTurn = 1;
    } else {
        wp.noTurn = 0;
        const double toCentre = radius / std::sin(deg2rad(half));
        const double toTurnPoints = toCentre * std::sin(deg2rad(90.0 - half));
        if (route->mode != 2 && a == route->count - 1) {
            PutTurnOnWaypoint(wp);
        } else {
            const ChartPoint here = WaypointPosition(wp);
            wp.turnStart = RhumbPoint(here, cIn + 180.0, toTurnPoints);
            wp.turnEnd = RhumbPoint(here, cOut, toTurnPoints);
            wp.turnCentre = RhumbPoint(here, centreDir, toCentre);
        }
        if (route->routeId != kExternalRouteId && prev.legMode == 0) {
            double b = 0;
            RhumbDistBearing(nullptr, &b, wp.turnStart, prev.turnEnd);
            if (CourseMismatch(b, cIn)) wp.noTurn = 1;
            const WP_typ& next = route->wp[a + 1];  // a <= 499: slot 500 at most
            if (HoldsComputedPoint(next.turnStart) && a < route->count - 1) {
                RhumbDistBearing(nullptr, &b, next.turnStart, wp.turnEnd);
                if (CourseMismatch(b, cOut)) wp.noTurn = 1;
            }
        }
    }
    if (wp.noTurn) PutTurnOnWaypoint(wp);

    if (context.trackControl) {
        const int ownRadius = wp.turnRadius;
        if ((ownRadius != 0 && ownRadius < context.minTurnRadius) ||
            (ownRadius == 0 && route->defaultTurnRadius < context.minTurnRadius))
            wp.noTurn = 1;
        if (a == context.toWaypointIndex && context.primaryRoute && context.wheelOverDistance) {
            const WP_typ& to = context.primaryRoute->wp[a];
            double d = 0;
            RhumbDistBearing(&d, nullptr, to.turnStart, WaypointPosition(to));
            *context.wheelOverDistance = static_cast<int32_t>(d * 1852.0);
        }
    }
}

void ComputeLegLength(R_typ* route, int a) {
    if (!route || !IsTurnIndex(a)) return;
    WP_typ& wp = route->wp[a];
    if (route->count == a + 1) {
        wp.legLength = 0;
        wp.turnArc = 0;
        return;
    }
    wp.legLength = static_cast<float>(RhumbDistance(wp.turnEnd, route->wp[a + 1].turnStart));
    if (a == 0) {
        wp.turnArc = 0;
        return;
    }
    double delta = std::fabs(static_cast<double>(wp.legCourse) - route->wp[a - 1].legCourse);
    if (delta > 180) delta = 360 - delta;
    const int radius = wp.turnRadius != 0 ? wp.turnRadius : route->defaultTurnRadius;
    wp.turnArc = static_cast<float>(radius * 0.000174533 * delta);
}

}  // namespace shell::geometry
