#pragma once

// Position arithmetic of the whole program.
//
// Chart units: signed 32-bit, 2^32 units per 360 degrees (latitude +-2^30 at
// the poles). Conversions round to nearest; longitudes wrap into
// [-2^31, 2^31), so 180 degrees east and west both become -2^31.
//
// Great-circle computations are WGS-84 geodesics, rhumb-line computations
// WGS-84 rhumb lines. Distances are nautical miles of 1852 m; bearings are
// radians clockwise from true north, returned in [0, 2*pi).
// The `_f` forms are the same computations with single-precision values.
// The trailing int of the great-circle calls is accepted for the callers'
// sake and ignored (always 0).
//
// Every function is pure and thread-safe.

#include <cstdint>
#include <numbers>
#include <vector>

// A chart position, longitude first.
struct GeoPoint {
    int32_t lon = 0;
    int32_t lat = 0;
    friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

// A chart rectangle. West greater than east means it crosses 180 degrees.
struct GeoRect {
    int32_t west = 0;
    int32_t south = 0;
    int32_t east = 0;
    int32_t north = 0;
    friend bool operator==(const GeoRect&, const GeoRect&) = default;
};

// The whole world as chart rectangles are started from.
constexpr GeoRect kWholeWorldGeoRect{static_cast<int32_t>(0x80000001), static_cast<int32_t>(0xC0000000), 0x7FFFFFFF,
                                     0x40000000};

// A ring or chain of chart positions (also the point list of a great circle).
struct TGeoPolygone {
    std::vector<GeoPoint> points;
};

// A cover: a union of chart rectangles.
struct GeoCover {
    std::vector<GeoRect> rects;
};

constexpr double kMetresPerNauticalMile = 1852.0;

// ---- Units ----------------------------------------------------------------

// Degrees to chart units, rounded to nearest, wrapped into the int32 range.
int32_t deg2nrm(double deg);
// Chart units to degrees.
double nrm2deg(int32_t nrm);
int32_t rad2nrm(double rad);
double nrm2rad(int32_t nrm);
double deg2rad(double deg);
double rad2deg(double rad);
// Signed longitude difference from `from` to `to` the shorter way round
// (east positive), so that arithmetic near 180 degrees stays continuous.
// Inline: the chart kernel takes it for every vertex it projects.
constexpr int32_t lonDelta(int32_t from, int32_t to) {
    return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}
// Chart units of longitude (2^32 a turn) in a radian.
constexpr double kChartUnitsPerRadian = 4294967296.0 / (2.0 * std::numbers::pi);

// ---- Great circle (WGS-84 geodesic) ---------------------------------------

// Distance (NM) and initial bearing (radians) from a to b. Null outputs are skipped.
void InvPosComputation(const GeoPoint& a, const GeoPoint& b, double* distance, double* bearing, int = 0);
void InvPosComputation_f(const GeoPoint& a, const GeoPoint& b, float* distance, float* bearing, int = 0);
// The point reached from start on the bearing (radians) after the distance (NM).
void DirPosComputation(const GeoPoint& start, GeoPoint* out, double bearing, double distance, int = 0);
void DirPosComputation_f(const GeoPoint& start, GeoPoint* out, float bearing, float distance, int = 0);

// Points of the great circle from a to b, about step NM apart, both ends
// included. The list is replaced. A step of 0 or less gives just the ends.
void getOrtodromia_GeoPoint_GeoPoint(const GeoPoint& a, const GeoPoint& b, double step, int, TGeoPolygone* out);

// ---- Rhumb line (WGS-84) --------------------------------------------------

void RL_InvPosComputation(const GeoPoint& a, const GeoPoint& b, double* distance, double* bearing);
// A rhumb line that would pass a pole stops at it.
void RL_DirPosComputation(const GeoPoint& start, GeoPoint* out, double bearing, double distance);

// ---- Polygons, rectangles and covers --------------------------------------

void TGeoPolygone__add_GeoPoint(TGeoPolygone* polygon, const GeoPoint& point);
void TGeoPolygone__clear(TGeoPolygone* polygon);
// Bounds of the polygon's points (the shorter way round in longitude between
// neighbours). False, output untouched, for an empty polygon.
bool TGeoPolygone__calcCover_GeoRect(const TGeoPolygone& polygon, GeoRect* out);
// The cover of the polygon (replaces the cover); false for an empty polygon.
bool TGeoPolygone__calcCover_GeoCover(const TGeoPolygone& polygon, GeoCover* out);

void GeoCover__clear(GeoCover* cover);
// The cover becomes the one rectangle.
void GeoCover__asn_GeoRect(GeoCover* cover, const GeoRect& rect);

// Flags of GeoCover__calc_GeoRect.
constexpr int kGeoCoverSingleRect = 0x2;    // bit 1: the cover is its bounding rectangle
constexpr int kGeoCoverAntimeridian = 0x8;  // bit 3: the bounds cross 180 degrees
constexpr int kGeoCoverEmpty = 0x10;        // bit 4: nothing in the cover
// Bounding rectangle of the cover and the flags above.
int GeoCover__calc_GeoRect(const GeoCover& cover, GeoRect* out);

// Edges count as inside.
bool cross__GeoPoint_GeoRect(const GeoPoint& point, const GeoRect& rect);
bool cross__GeoRect_GeoRect(const GeoRect& a, const GeoRect& b);
bool cross__GeoCover_GeoRect(const GeoCover& cover, const GeoRect& rect);
bool cross__GeoCover_GeoCover(const GeoCover& a, const GeoCover& b);
// True when inner lies wholly within outer.
bool include__GeoRect_GeoRect(const GeoRect& outer, const GeoRect& inner);
