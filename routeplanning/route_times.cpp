#include "routeplanning/route_times.h"

#include <algorithm>
#include <cmath>

namespace routeplanning {

namespace {

constexpr double kSecondsPerDay = 86400.0;

int Count(const shell::R_typ& route) { return std::clamp(route.count, 0, shell::kRouteMaxWaypoints); }

double LegSpeed(const shell::R_typ& route, int i) {
    const int tenths = route.wp[i].speed ? route.wp[i].speed : route.defaultSpeed;
    return tenths / 10.0;
}

bool Timed(const shell::R_typ& route) {
    const int n = Count(route);
    if (n < 1) return false;
    for (int i = 0; i + 1 < n; ++i)
        if (!(LegSpeed(route, i) > 0)) return false;
    return true;
}

// Seconds from leaving the first waypoint to reaching the last; false
// without a speed on every leg.
bool TotalSeconds(const shell::R_typ& route, double* seconds) {
    const int n = Count(route);
    if (n < 2 || !Timed(route)) return false;
    double sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        double distance = 0;
        RL_InvPosComputation(GeoPoint{route.wp[i].lon, route.wp[i].lat},
                             GeoPoint{route.wp[i + 1].lon, route.wp[i + 1].lat}, &distance, nullptr);
        sum += std::max<int>(route.wp[i].delay, 0) * 60.0 + distance / LegSpeed(route, i) * 3600.0;
    }
    *seconds = sum;
    return true;
}

}  // namespace

bool RecomputeLeg(shell::R_typ& route, int i) {
    const int n = Count(route);
    if (i < 0 || i >= n) return false;
    shell::WP_typ& wp = route.wp[i];
    if (i + 1 >= n) {
        wp.legDistance = wp.legCourse = 0;
        return true;
    }
    double distance = 0, bearing = 0;
    RL_InvPosComputation(GeoPoint{wp.lon, wp.lat}, GeoPoint{route.wp[i + 1].lon, route.wp[i + 1].lat}, &distance,
                         &bearing);
    wp.legDistance = static_cast<float>(distance);
    wp.legCourse = static_cast<float>(distance > 0 ? rad2deg(bearing) : 0.0);
    return true;
}

bool RecomputeRouteLegs(shell::R_typ& route, bool* timed) {
    if (timed) *timed = false;
    const int n = Count(route);
    if (n < 1) return false;
    bool allSpeeds = true;
    double seconds = 0;
    route.wp[0].etaSeconds = 0;
    for (int i = 0; i < n; ++i) {
        shell::WP_typ& wp = route.wp[i];
        if (i + 1 >= n) {
            wp.legDistance = wp.legCourse = 0;
            break;
        }
        double distance = 0, bearing = 0;
        RL_InvPosComputation(GeoPoint{wp.lon, wp.lat}, GeoPoint{route.wp[i + 1].lon, route.wp[i + 1].lat}, &distance,
                             &bearing);
        wp.legDistance = static_cast<float>(distance);
        wp.legCourse = static_cast<float>(distance > 0 ? rad2deg(bearing) : 0.0);
        const double speed = LegSpeed(route, i);
        if (!(speed > 0)) allSpeeds = false;
        if (allSpeeds) {
            seconds += std::max<int>(wp.delay, 0) * 60.0 + distance / speed * 3600.0;
            route.wp[i + 1].etaSeconds = static_cast<int32_t>(std::min(std::lround(seconds), 0x7fffffffL));
        }
    }
    if (!allSpeeds)
        for (int i = 0; i < n; ++i) route.wp[i].etaSeconds = 0;
    if (timed) *timed = allSpeeds;
    return true;
}

int PositionAtElapsed(const shell::R_typ& route, double elapsed, GeoPoint* position) {
    const int n = Count(route);
    if (n < 1 || !Timed(route) || !std::isfinite(elapsed)) return 0;
    const auto at = [&route](int i) { return GeoPoint{route.wp[i].lon, route.wp[i].lat}; };
    if (elapsed <= route.wp[0].etaSeconds) {
        *position = at(0);
        return 1;
    }
    if (elapsed >= route.wp[n - 1].etaSeconds) {
        *position = at(n - 1);
        return 3;
    }
    int i = 0;
    while (i + 1 < n && route.wp[i + 1].etaSeconds <= elapsed) ++i;
    // Waiting at the waypoint, then dead reckoning along its leg.
    const double sailed = elapsed - route.wp[i].etaSeconds - std::max<int>(route.wp[i].delay, 0) * 60.0;
    const double distance = std::max(sailed, 0.0) * LegSpeed(route, i) / 3600.0;
    double legDistance = 0, bearing = 0;
    RL_InvPosComputation(at(i), at(i + 1), &legDistance, &bearing);
    RL_DirPosComputation(at(i), position, bearing, std::min(distance, legDistance));
    return 2;
}

double WaypointEditor::Departure(int routeNumber, double now) const {
    if (weatherDepartures) {
        const double d = routeNumber == 1 ? route1WeatherDeparture : route2WeatherDeparture;
        if (d != kDepartureNotSet && std::isfinite(d)) return d;
    }
    return now;
}

bool WaypointEditor::GetRouteTimeSpan(const shell::R_typ& primary, const shell::R_typ& secondary, double now,
                                      double* first, double* last) const {
    bool any = false;
    double lo = 0, hi = 0;
    const shell::R_typ* routes[2] = {&primary, &secondary};
    for (int k = 0; k < 2; ++k) {
        const shell::R_typ& route = *routes[k];
        double seconds = 0;
        if (route.routeId == 0 || !TotalSeconds(route, &seconds)) continue;
        const double departure = Departure(k + 1, now);
        const double arrival = departure + seconds / kSecondsPerDay;
        lo = any ? std::min(lo, departure) : departure;
        hi = any ? std::max(hi, arrival) : arrival;
        any = true;
    }
    if (any) {
        if (first) *first = lo;
        if (last) *last = hi;
    }
    return any;
}

int WaypointEditor::RoutePositionAtTime(int mode, double time, shell::R_typ& primary, shell::R_typ& secondary,
                                        double now, bool* redraw) {
    if (mode == 0) {
        for (TimePosition& t : routeTimePositions) t.shown = false;
        return -1;
    }
    if (mode < 1 || mode > 3) return -1;
    int result = 0;
    shell::R_typ* routes[2] = {&primary, &secondary};
    for (int k = 0; k < 2; ++k) {
        if (!(mode & (1 << k)) || Count(*routes[k]) < 1) continue;
        shell::R_typ& route = *routes[k];
        RecomputeRouteLegs(route);
        GeoPoint at;
        const int where = PositionAtElapsed(route, (time - Departure(k + 1, now)) * kSecondsPerDay, &at);
        if (where == 0) continue;
        routeTimePositions[static_cast<size_t>(k)] = TimePosition{true, at};
        if (redraw) *redraw = true;
        result = where;
    }
    return result;
}

void WaypointEditor::SetRequiredArrival(const shell::R_typ& route, int32_t index, int64_t when) {
    if (index < 0 || index >= Count(route)) {
        requiredArrivalWaypoint = -1;
        requiredArrivalTime = 0;
        return;
    }
    requiredArrivalWaypoint = index;
    requiredArrivalTime = when;
}

}  // namespace routeplanning
