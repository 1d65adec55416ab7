#pragma once

// The graph page's parameter rows: one per weather layer the graph can
// draw, with its series, then the "(Rel.Dir)" and "(Periods)" switches.

#include <vector>

#include "weatherrouting/weather_records.h"

namespace SWRouting {

// Rows for the layers; a layer ticked in `previous` stays ticked, "Wind"
// and "Total Waves" start ticked.
std::vector<TWGraphParam> BuildParamRows(const std::vector<TWParam>& layers, const std::vector<TWGraphParam>& previous,
                                         bool relativeDirections, bool showPeriods);

}  // namespace SWRouting
