#pragma once
// Whether an area object concerns a ship's safety zone, and where the part
// of an object that lies in the zone is. The zone is an open chain of chart
// positions (its edges join each position to the next).
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "shell/route_types.h"

namespace chart::manager {

// True unless the zone lies within the area without touching its boundary
// (also true when anything cannot be read: a danger is never dropped).
bool PolylineCrossesArea(const std::vector<shell::ChartPoint>& zone, chartkernel::IGeoObject* area);
// The same for a zone kept as the kernel's polygon.
bool PolylineCrossesArea(const TGeoPolygone& zone, chartkernel::IGeoObject* area);

// The position of the part of the object that lies in the zone (the mean
// of the points found); soundings deeper than depthLimit do not count.
bool GeometryNearObject(const std::vector<shell::ChartPoint>& zone, chartkernel::IGeoObject* object, double depthLimit,
                        shell::ChartPoint* out);

// Mean of chart positions; longitudes are taken relative to the first so
// that points on both sides of the 180th meridian average near it.
shell::ChartPoint MeanChartPosition(const std::vector<shell::ChartPoint>& points);

}  // namespace chart::manager
