#include "overlay/cursor_advance.h"

namespace overlay {

namespace {

constexpr int kRouteDrawingState = 2;

}  // namespace

std::optional<GeoPoint> CursorAdvance(const shell::R_typ& route, int pointCount) {
    const int last = pointCount - 1;
    if (route.mode != kRouteDrawingState || route.count <= 2 || last < 1 || last >= route.count ||
        last >= shell::kRouteMaxWaypoints)
        return std::nullopt;
    const shell::WP_typ& leg = route.wp[static_cast<std::size_t>(last - 1)];
    const shell::WP_typ& placed = route.wp[static_cast<std::size_t>(last)];
    const double tenth = leg.legLength / 10.0;
    const double distance = tenth > kLeastCursorAdvanceNm ? tenth : kLeastCursorAdvanceNm;
    GeoPoint at;
    DirPosComputation(GeoPoint{placed.lon, placed.lat}, &at, deg2rad(leg.legCourse), distance);
    return at;
}

}  // namespace overlay
