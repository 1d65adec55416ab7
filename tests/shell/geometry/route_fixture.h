#pragma once

// Routes for the route geometry tests, built from degree positions.

#include "platform/geodesy/geodesy.h"
#include "shell/geometry/route_geometry.h"
#include "shell/route_types.h"

#include <memory>
#include <utility>
#include <vector>

namespace routefixture {

inline shell::ChartPoint Deg(double lon, double lat) { return shell::ChartPoint{deg2nrm(lon), deg2nrm(lat)}; }

inline double Distance(const shell::ChartPoint& a, const shell::ChartPoint& b) {
    double d = 0;
    shell::geometry::RhumbDistBearing(&d, nullptr, b, a);
    return d;
}

inline double BearingDeg(const shell::ChartPoint& from, const shell::ChartPoint& to) {
    double b = 0;
    shell::geometry::RhumbDistBearing(nullptr, &b, to, from);
    return b;
}

inline shell::ChartPoint Along(const shell::ChartPoint& from, double bearingDeg, double nm) {
    GeoPoint out;
    RL_DirPosComputation(GeoPoint{from.lon, from.lat}, &out, deg2rad(bearingDeg), nm);
    return shell::ChartPoint{out.lon, out.lat};
}

// A stored route through the positions (lon, lat in degrees) with leg
// courses and distances filled in; radius 0.5 NM, lane 0.1 NM, 10 kn.
inline std::unique_ptr<shell::R_typ> MakeRoute(const std::vector<std::pair<double, double>>& positions) {
    auto route = std::make_unique<shell::R_typ>();
    route->routeId = 7;
    route->mode = 1;
    route->defaultSpeed = 100;
    route->defaultLane = 10;
    route->defaultTurnRadius = 50;
    route->count = static_cast<int32_t>(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        shell::WP_typ& wp = route->wp[i];
        wp.lon = deg2nrm(positions[i].first);
        wp.lat = deg2nrm(positions[i].second);
        wp.number = static_cast<uint16_t>(i + 1);
        wp.dbId = static_cast<int32_t>(100 + i);
    }
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        double d = 0, b = 0;
        const shell::WP_typ& a = route->wp[i];
        const shell::WP_typ& n = route->wp[i + 1];
        shell::geometry::RhumbDistBearing(&d, &b, shell::ChartPoint{n.lon, n.lat}, shell::ChartPoint{a.lon, a.lat});
        route->wp[i].legDistance = static_cast<float>(d);
        route->wp[i].legCourse = static_cast<float>(b);
    }
    return route;
}

// Turn geometry and leg lengths of every waypoint, as the route editor does.
inline void ComputeTurns(shell::R_typ& route, const shell::geometry::TurnContext& context = {}) {
    for (int a = 0; a < route.count; ++a) shell::geometry::ComputeWheelOver(&route, a, context);
    for (int a = 0; a < route.count; ++a) shell::geometry::ComputeLegLength(&route, a);
}

inline shell::ChartPoint Position(const shell::WP_typ& wp) { return shell::ChartPoint{wp.lon, wp.lat}; }

}  // namespace routefixture
