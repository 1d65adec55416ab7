#pragma once

// Where a route runs over no ENC. The route check asks the charts that are
// loaded: under a leg without an ENC it finds nothing, and nothing found
// must not read as a clear route. Each leg is sampled along its rhumb line
// and asked of the chart's coverage.

#include <functional>
#include <vector>

#include "shell/route_types.h"

namespace routemonitor {

// Samples at most this far apart, and at most this many on one leg (a long
// leg is sampled more coarsely, so that a long route stays quick to check).
constexpr double kEncSampleSpacingNm = 0.25;
constexpr int kMaxEncSamplesPerLeg = 200;

// The legs (index of the waypoint they start at) with at least one sampled
// position that encAt answers false for, in route order.
std::vector<int> LegsWithoutEnc(const shell::R_typ& route, const std::function<bool(const shell::ChartPoint&)>& encAt,
                                double spacingNm = kEncSampleSpacingNm, int maxSamples = kMaxEncSamplesPerLeg);

}  // namespace routemonitor
