#include "routemonitor/route_math.h"

#include <algorithm>
#include <cmath>

#include "shell/geometry/chart_geo.h"
#include "shell/geometry/route_geometry.h"

namespace routemonitor {

DistBearing Toward(const shell::ChartPoint& from, const shell::ChartPoint& to) {
    DistBearing r;
    shell::geometry::RhumbDistBearing(&r.distance, &r.bearing, to, from);
    return r;
}

double Normalize360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d -= 360.0;
    return d;
}

double Fold180(double degrees) {
    double d = Normalize360(degrees);
    if (d > 180.0) d -= 360.0;
    return d;
}

double AbsDifference(double a, double b) { return std::fabs(Fold180(a - b)); }

bool BearingBehind(double bearing, double course) {
    const double lo = Normalize360(course + 90.0);
    const double hi = Normalize360(course + 270.0);
    if (lo < hi) return bearing > lo && bearing < hi;
    return bearing > lo || bearing < hi;
}

PassingPoint MonitorPassingPoint(const shell::R_typ& route, int target, int wheelOverHundredths) {
    PassingPoint p;
    const int last = std::min(route.count, shell::kRouteMaxWaypoints) - 1;
    if (target < 1 || target > last) return p;
    if (target == last) {
        p.set = true;
        p.point = PositionOf(route.wp[last]);
        return p;
    }
    const shell::WP_typ& prev = route.wp[target - 1];
    const shell::WP_typ& a = route.wp[target];
    if (AbsDifference(prev.legCourse, a.legCourse) > 15 && wheelOverHundredths >= 0) return p;
    const double w = wheelOverHundredths < 0 ? 0 : 0.01 * wheelOverHundredths;
    p.set = true;
    p.point = shell::geometry::RhumbPoint(a.turnStart, Normalize360(prev.legCourse + 180), w);
    return p;
}

bool PointBehind(const shell::ChartPoint& own, const shell::ChartPoint& point, double course) {
    return BearingBehind(Toward(own, point).bearing, course);
}

shell::ChartPoint PositionOf(const shell::WP_typ& wp) { return shell::ChartPoint{wp.lon, wp.lat}; }

const shell::WP_typ& WaypointAt(const shell::R_typ& route, int index) {
    const int last = std::clamp(route.count, 1, shell::kRouteMaxWaypoints) - 1;
    return route.wp[std::clamp(index, 0, last)];
}

int LaneHundredths(const shell::R_typ& route, int index) {
    const shell::WP_typ& wp = WaypointAt(route, index);
    return wp.lane != 0 ? wp.lane : route.defaultLane;
}

double LaneNm(const shell::R_typ& route, int index) { return LaneHundredths(route, index) * 0.01; }

double TurnRadiusNm(const shell::R_typ& route, int index) {
    const shell::WP_typ& wp = WaypointAt(route, index);
    return (wp.turnRadius != 0 ? wp.turnRadius : route.defaultTurnRadius) * 0.01;
}

double SpeedKn(const shell::R_typ& route, int index) {
    const shell::WP_typ& wp = WaypointAt(route, index);
    return (wp.speed != 0 ? wp.speed : route.defaultSpeed) * 0.1;
}

void FillRouteDefaults(shell::R_typ& route) {
    if (route.defaultSpeed == 0) route.defaultSpeed = 80;
    if (route.defaultLane == 0) route.defaultLane = 10;
    if (route.defaultTurnRadius == 0) route.defaultTurnRadius = 10;
}

void PrepareRouteGeometry(shell::R_typ& route) {
    const int n = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i + 1 < n; ++i) {
        double d = 0, b = 0;
        shell::geometry::RhumbDistBearing(&d, &b, PositionOf(route.wp[i + 1]), PositionOf(route.wp[i]));
        route.wp[i].legDistance = static_cast<float>(d);
        route.wp[i].legCourse = static_cast<float>(b);
    }
    if (n > 0) {
        route.wp[n - 1].legDistance = 0;
        route.wp[n - 1].legCourse = n > 1 ? route.wp[n - 2].legCourse : 0;
    }
    const shell::geometry::TurnContext context;
    for (int i = 0; i < n; ++i) shell::geometry::ComputeWheelOver(&route, i, context);
    for (int i = 0; i < n; ++i) shell::geometry::ComputeLegLength(&route, i);
}

}  // namespace routemonitor
