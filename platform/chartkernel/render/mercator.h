#pragma once

// The kernel's chart projection: WGS-84 Mercator at a display scale.
//
// Plane coordinates are screen pixels of an unrotated chart, origin at the
// projection centre, x east and y north (up). The scale is true at the
// centre latitude: one metre of screen shows `scale` metres of ground there.

#include "platform/chartkernel/geo_database.h"
#include "platform/geodesy/geodesy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

// The isometric latitude of a latitude in chart units, brought within the
// projection's limit, from a table made once: a cell's preparation asks it of
// every vertex. Cubic pieces between knots 2^16 units apart (about 600 m),
// each matching the function and its slope at both ends, are within 5e-14 of
// IsometricLatitude (a third of a micrometre of ground).
class IsometricLatitudes {
public:
    static const IsometricLatitudes& Shared() {
        static const IsometricLatitudes table;
        return table;
    }

    double operator()(int32_t lat) const {
        lat = std::clamp(lat, -limit_, limit_);
        const Piece& c = pieces_[static_cast<size_t>((lat >> kShift) - first_)];
        const double t = static_cast<double>(lat & ((1 << kShift) - 1)) * (1.0 / (1 << kShift));
        return c.c0 + t * (c.c1 + t * (c.c2 + t * c.c3));
    }

private:
    static constexpr int kShift = 16;
    // The piece's polynomial in the fraction of the way across it.
    struct Piece {
        double c0, c1, c2, c3;
    };

    IsometricLatitudes();

    int32_t limit_;
    int32_t first_;  // the first piece's knot, in steps of 2^kShift units
    std::vector<Piece> pieces_;
};

}  // namespace chartkernel
