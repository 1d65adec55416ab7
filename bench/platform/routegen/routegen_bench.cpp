// The stand-in routing service's isochrone optimisation over a 3 000 NM
// passage on a 10-day forecast (goal: under 10 s), for the goals that run
// the optimiser once and those that search the speed.

#include <benchmark/benchmark.h>

#include "platform/routegen/forecast.h"
#include "platform/routegen/route_solver.h"
#include "weatherrouting/routing_time.h"

namespace {

using namespace routegen;

SolverInput Passage(Goal goal) {
    SolverInput in;
    in.departure = SWRouting::EncodeDateTime(2026, 12, 14, 6, 0, 0);
    in.routeSpeed = 15;
    in.goal = goal;
    in.minSpeed = 12;
    in.maxSpeed = 18;
    in.maxWaveHeight = 8;
    in.targetArrival = in.departure + 9;
    in.fuelCost = 500;
    in.dayCost = 20000;
    in.accuracy = 1;  // High: the most headings
    // The eastern Channel to New York: about 3 000 NM.
    in.route = {{.lat = 50.0, .lon = -1.0}, {.lat = 40.3, .lon = -74.0}};
    in.route.back().speedOptimisable = in.route.back().trackOptimisable = false;
    return in;
}

void Optimise(benchmark::State& state) {
    const Goal goal = static_cast<Goal>(state.range(0));
    const SolverInput in = Passage(goal);
    const auto forecast = MakeDepressionForecast(in.departure, 10);
    Solution s;
    for (auto _ : state) {
        s = Solve(in, *forecast);
        if (!s.ok) state.SkipWithError(s.error.c_str());
    }
    state.counters["NM"] = s.totalDistance;
    state.counters["waypoints"] = static_cast<double>(s.waypoints.size());
}
BENCHMARK(Optimise)
    ->Arg(static_cast<int>(Goal::ShortestTime))
    ->Arg(static_cast<int>(Goal::FixedArrival))
    ->Arg(static_cast<int>(Goal::LowestCost))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
