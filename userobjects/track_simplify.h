#pragma once

// Reduction of a past track to a route: recursive farthest-point splitting
// with a deviation limit, each new vertex shifted so that the legs stay
// within the limit with as few waypoints as the splitting allows.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"

namespace userobjects {

class TDbObj;

struct PlanePoint {
    double x = 0, y = 0;
};

// The kept points in track order; a closed track (first point equal to the
// last) is split at its lowest and highest points and ends with its first
// kept point once more. Tolerance in the units of the points.
std::vector<PlanePoint> SimplifyPlaneTrack(std::vector<PlanePoint> points, double tolerance);

// The most waypoints a simplified track gives.
constexpr int kSimplifiedRouteMax = 500;

// Stores the track of PickBuffer simplified as a new route and answers its
// id; 0 (nothing stored) for a track of fewer than two points read.
// deviation in hundredths of a nautical mile (0..100).
int32_t SimplifyTrack(TDbObj& store, int deviation);

// Stores the points as a new route (style 2, optionally named) in one
// commit and answers its id; 0 for fewer than two points or a failed store.
int32_t StoreNewRoute(TDbObj& store, const std::vector<GeoPoint>& points, const std::string& name);

}  // namespace userobjects
