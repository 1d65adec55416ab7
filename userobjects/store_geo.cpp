#include "userobjects/store_geo.h"

#include <cmath>

#include "platform/geodesy/geodesy.h"

namespace userobjects {

namespace {

GeoPoint G(const shell::ChartPoint& p) { return GeoPoint{p.lon, p.lat}; }

double Degrees0To360(double radians) {
    double d = rad2deg(radians);
    while (d < 0) d += 360.0;
    while (d >= 360.0) d -= 360.0;
    return d;
}

}  // namespace

int32_t ToStoreUnits(int32_t chartUnits) {
    // A chart unit is about 1/20 of a store unit: the allowance keeps a store
    // position that went through chart units unchanged instead of one unit
    // nearer zero each time it is written back.
    const double units = nrm2deg(chartUnits) * kStoreUnitsPerDegree;
    return static_cast<int32_t>(std::trunc(units + std::copysign(0.05, units)));
}

int32_t ToStoreUnitsRounded(int32_t chartUnits) {
    return static_cast<int32_t>(std::lround(nrm2deg(chartUnits) * kStoreUnitsPerDegree));
}

int32_t FromStoreUnits(int32_t storeUnits) { return deg2nrm(storeUnits / kStoreUnitsPerDegree); }

void GreatCircleDistBearing(const shell::ChartPoint& a, const shell::ChartPoint& b, double* distance, double* bearing) {
    double d = 0, r = 0;
    InvPosComputation(G(a), G(b), &d, &r, 0);
    if (distance) *distance = d;
    if (bearing) *bearing = d > 0 ? Degrees0To360(r) : 0.0;
}

double GreatCircleDistance(const shell::ChartPoint& a, const shell::ChartPoint& b) {
    double d = 0;
    GreatCircleDistBearing(a, b, &d, nullptr);
    return d;
}

void RhumbLineDistBearing(const shell::ChartPoint& a, const shell::ChartPoint& b, double* distance, double* bearing) {
    double d = 0, r = 0;
    RL_InvPosComputation(G(a), G(b), &d, &r);
    if (distance) *distance = d;
    if (bearing) *bearing = d > 0 ? Degrees0To360(r) : 0.0;
}

shell::ChartPoint GreatCirclePoint(const shell::ChartPoint& start, float bearingDeg, float distanceNm) {
    GeoPoint out;
    DirPosComputation_f(G(start), &out, static_cast<float>(deg2rad(bearingDeg)), distanceNm, 0);
    return shell::ChartPoint{out.lon, out.lat};
}

void GreatCirclePoints(const shell::ChartPoint& a, const shell::ChartPoint& b, double stepNm, std::vector<shell::ChartPoint>* out) {
    TGeoPolygone list;
    getOrtodromia_GeoPoint_GeoPoint(G(a), G(b), stepNm, 0, &list);
    out->clear();
    for (const GeoPoint& p : list.points) out->push_back(shell::ChartPoint{p.lon, p.lat});
    TGeoPolygone__clear(&list);
}

}  // namespace userobjects
