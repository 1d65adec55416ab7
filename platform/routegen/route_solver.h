#pragma once

// The stand-in routing service's computation: a request's route evaluated
// at its speeds, or optimised by isochrones within the speed and wave
// limits for one of the four goals, over a forecast.

#include <string>
#include <vector>

#include "platform/routegen/forecast.h"
#include "platform/routegen/ship_model.h"

namespace routegen {

// One waypoint of the request's route, as the solver uses it.
struct PlannedWaypoint {
    double lat = 0, lon = 0;
    double speedSetting = 0;  // knots, 0 = the route's
    bool speedOptimisable = true;
    bool trackOptimisable = true;
    double stoppageHours = 0;
};

enum class Goal { Evaluate, FixedArrival, ShortestTime, LowestFuel, LowestCost };

struct SolverInput {
    std::vector<PlannedWaypoint> route;
    double departure = 0;   // date-time, UTC
    double routeSpeed = 0;  // knots
    Goal goal = Goal::Evaluate;
    double minSpeed = 0, maxSpeed = 0;  // knots; 0 = not given
    double maxWaveHeight = 0;           // metres; 0 = none
    double targetArrival = 0;           // date-time; 0 = none
    double fuelCost = 0, dayCost = 0, earlyCost = 0, lateCost = 0;  // per tonne, per 24 h
    int accuracy = 2;                   // 1 High, 2 Normal, 3 Low
    int spread = 2;                     // 1 Wide, 2 Normal, 3 Narrow
};

// One waypoint of the answer with its leg to the next.
struct SolvedWaypoint {
    double lat = 0, lon = 0;
    double time = 0;  // arrival, date-time UTC
    double stoppageHours = 0;
    bool fromRequest = true;  // a waypoint of the request, not one the optimiser added
    double speedSetting = 0;  // knots, for the leg from here
    bool speedOptimisable = false, trackOptimisable = false;
    double legDistance = 0, legCourseDeg = 0, legHours = 0;
    LegPerformanceFigures performance;
    WeatherSample weather;  // at the leg's start (at arrival for the last)
};

struct Solution {
    bool ok = false;
    std::string error;
    std::vector<SolvedWaypoint> waypoints;
    double totalDistance = 0, totalFuel = 0;
};

Solution Solve(const SolverInput& input, const Forecast& forecast);

}  // namespace routegen
