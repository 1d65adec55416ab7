#pragma once

// Positions of the generated charts' local frames (metres) as chart
// positions, for the tests over the demo and the antimeridian sets.

#include "platform/geodesy/geodesy.h"
#include "tools/s57demo/antimeridian_chart.h"
#include "tools/s57demo/demo_chart.h"

namespace testsupport {

inline GeoPoint ChartPoint(const s57demo::LatLon& p) { return GeoPoint{deg2nrm(p.lon), deg2nrm(p.lat)}; }

// The demo chart: metres from the island's centre.
inline GeoPoint DemoPoint(double x, double y) { return ChartPoint(s57demo::demoPosition(x, y)); }

// The antimeridian cell: metres from 16 45 S on the meridian; longitudes wrap.
inline GeoPoint DatelinePoint(double x, double y) { return ChartPoint(s57demo::antimeridianPosition(x, y)); }

}  // namespace testsupport
