#include "overlay/chart_layer_key.h"

#include <algorithm>
#include <cstring>

namespace overlay {

namespace {

// FNV-1a over the bytes of each value.
template <class T>
void Mix(uint64_t& h, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
}

void MixPoint(uint64_t& h, const shell::ChartPoint& p) {
    Mix(h, p.lon);
    Mix(h, p.lat);
}

}  // namespace

uint64_t RouteFingerprint(const shell::R_typ& route, uint64_t seed, int waypoints, int skipFrom, int skipTo) {
    uint64_t h = seed;
    Mix(h, route.routeId);
    Mix(h, route.count);
    Mix(h, route.mode);
    Mix(h, route.defaultLane);
    Mix(h, route.defaultTurnRadius);
    Mix(h, route.defaultSpeed);
    const int count = std::clamp(waypoints >= 0 ? std::min(waypoints, route.count) : route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i < count; ++i) {
        if (i >= skipFrom && i <= skipTo) continue;
        const shell::WP_typ& w = route.wp[i];
        Mix(h, w.lon);
        Mix(h, w.lat);
        MixPoint(h, w.turnStart);
        MixPoint(h, w.turnEnd);
        MixPoint(h, w.turnCentre);
        Mix(h, w.legCourse);
        Mix(h, w.lane);
        Mix(h, w.turnRadius);
        Mix(h, w.speed);
        Mix(h, w.checkFlag);
        Mix(h, w.legFlags);
        Mix(h, w.delay);
    }
    return h;
}

void KeyFromView(const chart::view::ChartViewport& view, ChartLayerKey& key) {
    key.centre = view.Centre();
    key.scale = view.Scale();
    key.rotation = view.Rotation();
}

}  // namespace overlay
