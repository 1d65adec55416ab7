#pragma once

// The chart position a short rhumb-line distance away, for the drawing's
// many small offsets (lane edges, leg pieces): the latitude from the
// meridian arc at the middle latitude, the longitude from the exact
// Mercator latitude difference, on the WGS 84 ellipsoid. Within 25 NM it
// agrees with the exact rhumb line to well under a metre at twenty times
// the speed; beyond that, or near a pole, the exact computation is used.

#include "shell/route_types.h"

namespace overlay {

shell::ChartPoint NearRhumbPoint(const shell::ChartPoint& from, double bearingDeg, double distanceNm);

}  // namespace overlay
