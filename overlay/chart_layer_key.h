#pragma once

// What the chart layer's drawing depends on: the view (centre, scale,
// rotation, size, zoom step, colour scheme), both routes' contents, the
// stored objects and the monitored leg with its wheel-over label. The layer is drawn again only
// when this changes, not in every overlay pass.

#include <cstdint>

#include "chart/view/chart_viewport.h"
#include "shell/route_types.h"

namespace overlay {

struct ChartLayerKey {
    GeoPoint centre;
    double scale = 0, rotation = 0;
    // The chart pictures shown so far: the layer's screen points are those of
    // the picture on screen, which comes some time after a new centre.
    uint64_t pictures = 0;
    int width = 0, height = 0, zoomLevel = 0, scheme = 0;
    uint64_t routes = 0;
    uint64_t objects = 0;  // the stored objects' writes and their display filter
    bool monitoring = false;
    int monitoredLeg = -1, wheelOverTime = -1, wheelOverDistance = 0;
    friend bool operator==(const ChartLayerKey&, const ChartLayerKey&) = default;
};

constexpr uint64_t kFingerprintSeed = 1469598103934665603ull;

// A fingerprint of what the route drawing reads of a route: header, and per
// waypoint its position, turn geometry, lane, radius, speed and check flags.
// Only the first `waypoints` waypoints count when it is 0 or more, and
// none of skipFrom..skipTo.
uint64_t RouteFingerprint(const shell::R_typ& route, uint64_t seed = kFingerprintSeed, int waypoints = -1, int skipFrom = -1,
                          int skipTo = -2);

// The view part of the key.
void KeyFromView(const chart::view::ChartViewport& view, ChartLayerKey& key);

}  // namespace overlay
