#include "routemonitor/route_enc_coverage.h"

#include <algorithm>
#include <cmath>

#include "shell/geometry/chart_geo.h"
#include "shell/geometry/route_geometry.h"

namespace routemonitor {

std::vector<int> LegsWithoutEnc(const shell::R_typ& route, const std::function<bool(const shell::ChartPoint&)>& encAt,
                                double spacingNm, int maxSamples) {
    std::vector<int> legs;
    if (!encAt) return legs;
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i + 1 < count; ++i) {
        const shell::ChartPoint from{route.wp[i].lon, route.wp[i].lat};
        const shell::ChartPoint to{route.wp[i + 1].lon, route.wp[i + 1].lat};
        double distance = 0, bearing = 0;
        shell::geometry::RhumbDistBearing(&distance, &bearing, to, from);
        const int steps = std::clamp(static_cast<int>(std::ceil(distance / std::max(spacingNm, 0.001))), 1,
                                     std::max(maxSamples - 1, 1));
        bool covered = encAt(from) && encAt(to);
        for (int k = 1; covered && k < steps; ++k)
            covered = encAt(shell::geometry::RhumbPoint(from, bearing, distance * k / steps));
        if (!covered) legs.push_back(i);
    }
    return legs;
}

}  // namespace routemonitor
