#pragma once

// Routes in memory for the tests.

#include <memory>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "shell/route_types.h"

namespace userobjects::test {

inline shell::ChartPoint Deg(double lat, double lon) { return shell::ChartPoint{deg2nrm(lon), deg2nrm(lat)}; }

inline std::unique_ptr<shell::R_typ> MakeRoute(const std::string& name, int32_t id) {
    auto r = std::make_unique<shell::R_typ>();
    std::snprintf(r->name, sizeof r->name, "%s", name.c_str());
    r->routeId = id;
    r->mode = 1;
    r->defaultLane = 10;
    r->defaultTurnRadius = 20;
    r->defaultSpeed = 100;
    return r;
}

inline shell::WP_typ& AddWaypoint(shell::R_typ& r, double lat, double lon) {
    shell::WP_typ& wp = r.wp[r.count++];
    wp.lat = deg2nrm(lat);
    wp.lon = deg2nrm(lon);
    wp.forward = 1;
    return wp;
}

}  // namespace userobjects::test
