// One route-monitoring step of the main cycle on a 500-waypoint route, with
// the panel texts built from it, and the ten-second critical-point check.
// Goal: a monitoring step well below 0.5 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/geodesy/geodesy.h"
#include "routemonitor/critical_points.h"
#include "routemonitor/monitor_panel_texts.h"
#include "routemonitor/route_activation.h"
#include "routemonitor/route_math.h"
#include "routemonitor/route_monitor.h"

namespace {

using namespace routemonitor;

shell::ChartPoint Step(const shell::ChartPoint& from, double bearingDeg, double nm) {
    GeoPoint out;
    RL_DirPosComputation(GeoPoint{from.lon, from.lat}, &out, deg2rad(bearingDeg), nm);
    return shell::ChartPoint{out.lon, out.lat};
}

struct Fixture {
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    MonitorState state;
    MonitorResults results;
    MonitorSnapshotStore store;
    MonitorSettings settings;
    OwnShipInput own;

    Fixture() {
        shell::ChartPoint p{deg2nrm(5.0), deg2nrm(58.0)};
        for (int i = 0; i < shell::kRouteMaxWaypoints; ++i) {
            route->wp[i].lon = p.lon;
            route->wp[i].lat = p.lat;
            route->wp[i].warnMode = i % 10 == 0 ? 2 : 0;
            route->wp[i].warnValue = 1;
            p = Step(p, i % 2 ? 60 : 120, 3.0);
        }
        route->count = shell::kRouteMaxWaypoints;
        route->routeId = 1;
        route->mode = 1;
        route->wp[300].delay = 60;
        FillRouteDefaults(*route);
        PrepareRouteGeometry(*route);
        settings.trackControlAvailable = true;
        settings.autopilotMode = 'T';
        settings.waypointAlarm = true;
        own.positionValid = true;
        own.sog = 14;
        own.cog = own.steeringCourse = route->wp[249].legCourse;
        // Mid-route, a little off the leg towards waypoint 250.
        own.position = Step(Step(PositionOf(route->wp[249]), route->wp[249].legCourse, 1.2), 0, 0.05);
        ActivateRoute(*route, state, results, own, settings, ActivationRequest{}, MonitorHooks{}, ActivationHooks{});
        state.activationCountdown = 0;
        state.graceCountdown = 0;
    }
};

void BM_MonitoringStep(benchmark::State& s) {
    Fixture f;
    RouteMonitor monitor(f.state, f.results, &f.store);
    const MonitorHooks hooks;
    PanelOptions options;
    for (auto _ : s) {
        const CycleOutcome out = monitor.Monitor(*f.route, f.own, f.settings, CycleGate{}, nullptr, hooks);
        MonitorPanelTexts texts = BuildPanelTexts(*f.route, f.state, f.results, f.own, f.settings, options);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_MonitoringStep)->Unit(benchmark::kMicrosecond);

void BM_CriticalPointCheck(benchmark::State& s) {
    Fixture f;
    for (auto _ : s) {
        const int raised = CheckCriticalPoints(*f.route, f.state, f.own, nullptr, {}, {});
        benchmark::DoNotOptimize(raised);
    }
}
BENCHMARK(BM_CriticalPointCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
