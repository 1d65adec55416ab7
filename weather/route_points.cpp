#include "weather/route_points.h"

#include <algorithm>

#include "platform/geodesy/geodesy.h"

namespace weather {

namespace {

constexpr double kStepDays = 900.0 / 86400.0;

struct Leg {
    GeoPoint from, to;
    double start = 0, end = 0;  // OLE dates
    double distance = 0, course = 0, speed = 0;
};

}  // namespace

int ComputeWeatherRoutePoints(const shell::R_typ& route, double departure, double from, double to,
                              std::vector<TWRoutePoint>* points) {
    if (!points) return 0;
    points->clear();
    const int count = std::min(route.count, static_cast<int32_t>(shell::kRouteSlots));
    if (count < 2 || !(to >= from)) return 0;
    std::vector<Leg> legs;
    double t = departure;
    for (int i = 0; i + 1 < count; ++i) {
        Leg leg;
        leg.from = GeoPoint{route.wp[i].lon, route.wp[i].lat};
        leg.to = GeoPoint{route.wp[i + 1].lon, route.wp[i + 1].lat};
        RL_InvPosComputation(leg.from, leg.to, &leg.distance, &leg.course);
        // A waypoint's own speed holds for the leg that leaves it.
        const int tenths = route.wp[i].speed ? route.wp[i].speed : route.defaultSpeed;
        leg.speed = tenths / 10.0;
        if (leg.speed <= 0) return 0;
        if (route.wp[i].delay > 0) t += route.wp[i].delay / 1440.0;
        leg.start = t;
        t += leg.distance / leg.speed / 24.0;
        leg.end = t;
        legs.push_back(leg);
    }
    size_t at = 0;
    const long steps = static_cast<long>((to - from) / kStepDays + 1e-6);
    for (long k = 0; k <= steps; ++k) {
        const double time = from + k * kStepDays;  // counted, so no drift over ten days
        if (time < legs.front().start - 1e-9 || time > legs.back().end) continue;
        while (at + 1 < legs.size() && time > legs[at].end) ++at;
        const Leg& leg = legs[at];
        TWRoutePoint p;
        p.time = time;
        p.course = rad2deg(leg.course);
        if (time <= leg.start) {
            p.position = leg.from;  // still at the leg's first waypoint
        } else {
            p.speed = leg.speed;
            const double share = leg.end > leg.start ? (time - leg.start) / (leg.end - leg.start) : 1.0;
            RL_DirPosComputation(leg.from, &p.position, leg.course, leg.distance * std::min(share, 1.0));
        }
        points->push_back(p);
    }
    return static_cast<int>(points->size());
}

}  // namespace weather
