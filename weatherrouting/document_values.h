#pragma once

// Value numbers of the routing documents' enumerations (position in the
// list from 1, 0 for not set).

namespace SWRouting {

enum RequestTypeValue { kEvaluateRoute = 1, kEvaluateRouteWithDynamics = 2, kOptimizeRoute = 3,
                        kOptimizeRouteWithDynamics = 4 };
enum CalculationStatusValue { kIdle = 1, kRunning = 2, kCompletedWithSuccess = 3, kCompletedWithError = 4 };
enum LegTypeValue { kLegRhumbLine = 1, kLegGreatCircle = 2, kLegTransit = 3 };
enum WaypointTypeValue { kWaypointUser = 1, kWaypointOpt = 2, kWaypointPerf = 3, kWaypointStop = 4 };
enum PriorityValue { kFixedTargetArrivalTime = 1, kShortestSailingTime = 2, kLowestFuelConsumption = 3,
                     kLowestTotalCost = 4 };
enum BooleanValue { kBooleanFalse = 1, kBooleanTrue = 2 };

}  // namespace SWRouting
