#pragma once
// Speed components at two points of the hull for the conning display: the
// ship's motion over the ground split along and across the heading, plus the
// turn term of a point at distance L from the pivot (the heading change
// from heading to beta, wrapped into -180..180). Results are in the unit of
// the speed.

namespace chart::manager {

void ComputeShipPointSpeeds(double courseDeg, double speed, double headingDeg, double betaDeg, double distanceM,
                            double* transverse1, double* transverse2, double* longitudinal);

}  // namespace chart::manager
