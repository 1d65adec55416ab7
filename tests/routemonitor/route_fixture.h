#pragma once

// Routes and own-ship positions for the monitoring tests: a zig-zag route at
// 60 degrees north with legs of 20 NM, positions placed by rhumb-line offsets,
// and an alert sink that records what the monitor raised and cleared.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "routemonitor/route_alerts.h"
#include "routemonitor/route_math.h"
#include "shell/route_types.h"

namespace routemonitor::testing {

inline shell::ChartPoint At(double latDeg, double lonDeg) { return shell::ChartPoint{deg2nrm(lonDeg), deg2nrm(latDeg)}; }

inline shell::ChartPoint Offset(const shell::ChartPoint& from, double bearingDeg, double nm) {
    GeoPoint out;
    RL_DirPosComputation(GeoPoint{from.lon, from.lat}, &out, deg2rad(bearingDeg), nm);
    return shell::ChartPoint{out.lon, out.lat};
}

// WP0 at 60N 5E, then 20 NM east, 20 NM north, 20 NM east.
inline void MakeZigZag(shell::R_typ& route, int laneHundredths = 20, int radiusHundredths = 50, int speedTenths = 100) {
    ResetRoute(route);
    const shell::ChartPoint p0 = At(60.0, 5.0);
    const shell::ChartPoint p1 = Offset(p0, 90, 20);
    const shell::ChartPoint p2 = Offset(p1, 0, 20);
    const shell::ChartPoint p3 = Offset(p2, 90, 20);
    const shell::ChartPoint points[] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) {
        route.wp[i].lon = points[i].lon;
        route.wp[i].lat = points[i].lat;
    }
    route.count = 4;
    route.routeId = 7;
    route.mode = 1;
    route.defaultLane = static_cast<int16_t>(laneHundredths);
    route.defaultTurnRadius = static_cast<int16_t>(radiusHundredths);
    route.defaultSpeed = static_cast<int16_t>(speedTenths);
    std::snprintf(route.name, sizeof route.name, "Zig zag");
    PrepareRouteGeometry(route);
}

struct AlertCall {
    std::string what;  // "raise", "clear", "escalate"
    int instance = 0;
    int code = 0;
    std::string text;
    int newCode = 0;
};

class RecordingAlerts : public RouteAlerts {
public:
    void Raise(int32_t instance, int32_t code, const std::string& text) override {
        calls.push_back({"raise", instance, code, text, 0});
        active.push_back({instance, code});
    }
    void Clear(int32_t instance, int32_t code) override {
        calls.push_back({"clear", instance, code, {}, 0});
        std::erase_if(active, [&](const auto& a) { return a.first == instance && a.second == code; });
    }
    void Escalate(int32_t instance, int32_t code, int32_t, int32_t newCode, int32_t newInstance,
                  const std::string& text) override {
        calls.push_back({"escalate", instance, code, text, newCode});
        for (auto& a : active)
            if (a.first == instance && a.second == code) a = {newInstance, newCode};
    }
    bool IsPending(int32_t instance, int32_t code) const override {
        return std::any_of(active.begin(), active.end(),
                           [&](const auto& a) { return a.first == instance && a.second == code; });
    }
    int Count(const std::string& what, int code) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const AlertCall& c) { return c.what == what && c.code == code; }));
    }
    bool Active(int code) const {
        return std::any_of(active.begin(), active.end(), [&](const auto& a) { return a.second == code; });
    }

    std::vector<AlertCall> calls;
    std::vector<std::pair<int, int>> active;
};

}  // namespace routemonitor::testing
