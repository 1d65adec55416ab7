#include "platform/chartkernel/render/mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chartkernel {

namespace {

constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84F = 1.0 / 298.257223563;
constexpr double kE2 = kWgs84F * (2.0 - kWgs84F);
const double kE = std::sqrt(kE2);
constexpr double kMaxLatDeg = 85.0511287798;      // square world
constexpr int32_t kDefaultPixelsPerMetre = 3780;  // 96 dpi

int32_t wrapLon(double units) {
    // Wrap into the int32 range the same way chart units wrap.
    const int64_t whole = std::llround(std::fmod(units, 4294967296.0));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole) & 0xFFFFFFFFu));
}

}  // namespace

// asinh(tan phi) is atanh(sin phi): one sine serves both terms, and the
// tangent and the square root go (a cell's preparation works out thousands).
double IsometricLatitude(double phi) {
    const double s = std::sin(phi);
    return std::atanh(s) - kE * std::atanh(kE * s);
}

namespace {

// d psi / d phi on the ellipsoid.
double IsometricSlope(double phi) {
    const double s = std::sin(phi);
    return (1 - kE2) / (std::cos(phi) * (1 - kE2 * s * s));
}

}  // namespace

IsometricLatitudes::IsometricLatitudes() : limit_(MercatorProjection::latitudeLimit()) {
    first_ = -(limit_ >> kShift) - 1;
    const int32_t last = (limit_ >> kShift) + 1;
    const double h = nrm2rad(1 << kShift);
    pieces_.resize(static_cast<size_t>(last - first_));
    for (int32_t k = first_; k < last; ++k) {
        const double phi0 = nrm2rad(k * (1 << kShift)), phi1 = nrm2rad((k + 1) * (1 << kShift));
        const double p0 = IsometricLatitude(phi0), p1 = IsometricLatitude(phi1);
        const double m0 = h * IsometricSlope(phi0), m1 = h * IsometricSlope(phi1);
        pieces_[static_cast<size_t>(k - first_)] = {p0, m0, 3 * (p1 - p0) - 2 * m0 - m1, 2 * (p0 - p1) + m0 + m1};
    }
}

double LatitudeFromIsometric(double psi) {
    double phi = std::atan(std::sinh(psi));
    for (int i = 0; i < 8; ++i) {
        const double next = std::atan(std::sinh(psi + kE * std::atanh(kE * std::sin(phi))));
        if (std::fabs(next - phi) < 1e-14) return next;
        phi = next;
    }
    return phi;
}

int32_t MercatorProjection::latitudeLimit() { return deg2nrm(kMaxLatDeg); }

MercatorProjection::MercatorProjection() {
    TGeoProjectionInit init;
    init.scale = 35000;
    init.pixelsPerMetreX = kDefaultPixelsPerMetre;
    init.pixelsPerMetreY = kDefaultPixelsPerMetre;
    setInit(init);
}

void MercatorProjection::setInit(const TGeoProjectionInit& init) {
    init_ = init;
    if (init_.scale < 1) init_.scale = 1;
    if (init_.pixelsPerMetreX <= 0) init_.pixelsPerMetreX = kDefaultPixelsPerMetre;
    if (init_.pixelsPerMetreY <= 0) init_.pixelsPerMetreY = init_.pixelsPerMetreX;
    const int32_t limit = latitudeLimit();
    init_.centreLat = std::clamp(init_.centreLat, -limit, limit);
    update();
}

void MercatorProjection::update() {
    const double phi0 = nrm2rad(init_.centreLat);
    const double s = std::sin(phi0);
    const double groundMetresPerRadian = kWgs84A * std::cos(phi0) / std::sqrt(1.0 - kE2 * s * s);
    pixelsPerGroundMetre_ = static_cast<double>(init_.pixelsPerMetreX) / static_cast<double>(init_.scale);
    k_ = groundMetresPerRadian * pixelsPerGroundMetre_;
    psi0_ = IsometricLatitude(phi0);
}

PlanePoint MercatorProjection::geoToPlane(const GeoPoint& p) const {
    const int32_t limit = latitudeLimit();
    const int32_t lat = std::clamp(p.lat, -limit, limit);
    const double dLon = static_cast<double>(lonDelta(init_.centreLon, p.lon)) / kChartUnitsPerRadian;
    return {dLon * k_, (IsometricLatitude(nrm2rad(lat)) - psi0_) * k_};
}

GeoPoint MercatorProjection::planeToGeo(const PlanePoint& p) const {
    const double lonUnits = static_cast<double>(init_.centreLon) + p.x / k_ * kChartUnitsPerRadian;
    // Beyond the Mercator limit latitudes run on towards the pole, so that a
    // window reaching past it reports how far (the view limits rely on it).
    const double phi = LatitudeFromIsometric(psi0_ + p.y / k_);
    return {wrapLon(lonUnits), std::clamp(rad2nrm(phi), -0x40000000, 0x40000000)};
}

PlaneRect MercatorProjection::geoRectToPlane(const GeoRect& r) const {
    const PlanePoint sw = geoToPlane({r.west, r.south});
    const PlanePoint ne = geoToPlane({r.east, r.north});
    // West-to-east width taken eastwards from west, so an antimeridian
    // rectangle stays one piece.
    const double width =
        static_cast<double>(static_cast<uint32_t>(r.east) - static_cast<uint32_t>(r.west)) / kChartUnitsPerRadian * k_;
    PlaneRect out;
    out.left = sw.x;
    out.right = sw.x + width;
    out.bottom = std::min(sw.y, ne.y);
    out.top = std::max(sw.y, ne.y);
    return out;
}

GeoRect MercatorProjection::planeRectToGeo(const PlaneRect& r) const {
    const double left = std::min(r.left, r.right);
    const double right = std::max(r.left, r.right);
    const double bottom = std::min(r.bottom, r.top);
    const double top = std::max(r.bottom, r.top);
    GeoRect out = kWholeWorldGeoRect;
    const GeoPoint sw = planeToGeo({left, bottom});
    const GeoPoint ne = planeToGeo({right, top});
    out.south = sw.lat;
    out.north = ne.lat;
    if ((right - left) / k_ < 2.0 * std::numbers::pi) {
        out.west = sw.lon;
        out.east = ne.lon;
    }
    return out;
}

}  // namespace chartkernel
