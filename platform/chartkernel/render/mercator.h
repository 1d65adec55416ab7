#pragma once

// The kernel's chart projection: WGS-84 Mercator at a display scale.
//
// Plane coordinates are screen pixels of an unrotated chart, origin at the
// projection centre, x east and y north (up). The scale is true at the
// centre latitude: one metre of screen shows `scale` metres of ground there.

#include "platform/chartkernel/geo_database.h"
#include "platform/geodesy/geodesy.h"

#include <cstdint>

// The projection set-up record the view hands the kernel (seven 32-bit fields).
struct TGeoProjectionInit {
    uint32_t scale = 0;     // display scale denominator
    int32_t centreLon = 0;  // normalised units
    int32_t centreLat = 0;
    int32_t param1 = 2000;  // passed through unchanged
    int32_t param2 = 2000;
    int32_t pixelsPerMetreX = 0;  // screen pixel density
    int32_t pixelsPerMetreY = 0;
    friend bool operator==(const TGeoProjectionInit&, const TGeoProjectionInit&) = default;
};
static_assert(sizeof(TGeoProjectionInit) == 28);

namespace chartkernel {

class MercatorProjection {
public:
    // Defaults of a new kernel projection: 1:35000 at 0/0, about 96 dpi.
    MercatorProjection();

    // Values out of range are brought in: scale at least 1, pixel densities
    // at least 1 (a zero density takes the 96 dpi default), centre latitude
    // within the Mercator limit.
    void setInit(const TGeoProjectionInit& init);
    const TGeoProjectionInit& init() const { return init_; }

    PlanePoint geoToPlane(const GeoPoint& p) const;
    GeoPoint planeToGeo(const PlanePoint& p) const;

    // Plane rectangle of a geographic one (west to east the short way when
    // west > east means crossing 180 degrees).
    PlaneRect geoRectToPlane(const GeoRect& r) const;
    // Geographic rectangle that covers a plane rectangle; wider than the
    // world gives the whole world in longitude.
    GeoRect planeRectToGeo(const PlaneRect& r) const;

    // Pixels per metre of ground at the centre latitude.
    double pixelsPerGroundMetre() const { return pixelsPerGroundMetre_; }
    // Plane pixels per radian of longitude and of isometric latitude.
    double pixelsPerRadian() const { return k_; }
    // Isometric latitude of the centre.
    double centreIsometricLatitude() const { return psi0_; }

    // Latitude limit of the projection (normalised units).
    static int32_t latitudeLimit();

private:
    void update();

    TGeoProjectionInit init_;
    double k_ = 1.0;     // plane pixels per radian of isometric latitude/longitude
    double psi0_ = 0.0;  // isometric latitude of the centre
    double pixelsPerGroundMetre_ = 0.0;
};

// Isometric latitude of a geodetic latitude (radians) on WGS-84, and back.
double IsometricLatitude(double phi);
double LatitudeFromIsometric(double psi);

}  // namespace chartkernel
