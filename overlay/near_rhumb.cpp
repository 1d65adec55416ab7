#include "overlay/near_rhumb.h"

#include <cmath>

#include "platform/geodesy/geodesy.h"
#include "shell/geometry/chart_geo.h"

namespace overlay {

namespace {

constexpr double kA = 6378137.0;               // WGS 84 semi-major axis, m
constexpr double kE2 = 0.0066943799901413165;  // first eccentricity squared
const double kE = std::sqrt(kE2);
constexpr double kMaxNm = 25.0;
constexpr double kMaxLatDeg = 85.0;

// Meridional radius of curvature at latitude phi.
double MeridianRadius(double phi) {
    const double s = std::sin(phi);
    const double w = 1 - kE2 * s * s;
    return kA * (1 - kE2) / (w * std::sqrt(w));
}

// Isometric (Mercator) latitude.
double Isometric(double phi) { return std::asinh(std::tan(phi)) - kE * std::atanh(kE * std::sin(phi)); }

}  // namespace

shell::ChartPoint NearRhumbPoint(const shell::ChartPoint& from, double bearingDeg, double distanceNm) {
    const double lat1Deg = nrm2deg(from.lat);
    if (!(std::fabs(distanceNm) <= kMaxNm) || std::fabs(lat1Deg) > kMaxLatDeg || !std::isfinite(bearingDeg))
        return shell::geometry::RhumbPoint(from, bearingDeg, distanceNm);
    const double s = distanceNm * kMetresPerNauticalMile;
    const double alpha = deg2rad(bearingDeg);
    const double north = s * std::cos(alpha), east = s * std::sin(alpha);
    const double phi1 = deg2rad(lat1Deg);
    // The meridian arc north over the middle latitude's radius, twice refined.
    double dphi = north / MeridianRadius(phi1);
    for (int k = 0; k < 2; ++k) dphi = north / MeridianRadius(phi1 + dphi / 2);
    const double phi2 = phi1 + dphi;
    if (std::fabs(rad2deg(phi2)) > kMaxLatDeg) return shell::geometry::RhumbPoint(from, bearingDeg, distanceNm);
    double dlambda;
    if (std::fabs(dphi) > 1e-9) {
        // Exact along the line: tan(alpha) times the Mercator latitude change.
        dlambda = (east / north) * (Isometric(phi2) - Isometric(phi1));
    } else {
        // (Almost) east-west: the parallel's radius.
        const double sn = std::sin(phi1);
        const double n = kA / std::sqrt(1 - kE2 * sn * sn);
        dlambda = east / (n * std::cos(phi1));
    }
    return shell::ChartPoint{deg2nrm(nrm2deg(from.lon) + rad2deg(dlambda)), deg2nrm(rad2deg(phi2))};
}

}  // namespace overlay
