#include "chart/dangers/route_corridor.h"

#include <algorithm>
#include <cmath>

namespace chart::dangers {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

TRouteCheckLeg Piece(int32_t leg, int32_t piece, double width, std::vector<GeoPoint> ring) {
    TRouteCheckLeg r;
    r.leg = leg;
    r.piece = piece;
    r.turnPiece = piece == 0;
    r.width = width;
    ring.push_back(ring.front());
    r.pointCount = static_cast<int32_t>(ring.size());
    r.points = std::move(ring);
    return r;
}

GeoPoint Move(const GeoPoint& from, double bearing, double distance) {
    GeoPoint out;
    DirPosComputation(from, &out, bearing, distance);
    return out;
}

}  // namespace

std::vector<TRouteCheckLeg> BuildRouteCorridor(const std::vector<GeoPoint>& waypoints, double halfWidthNm,
                                               double pieceLengthNm) {
    std::vector<TRouteCheckLeg> pieces;
    const double w = std::max(halfWidthNm, 0.0);
    const double step = pieceLengthNm > 0 ? pieceLengthNm : 1.0;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const GeoPoint& p = waypoints[i];
        const GeoPoint north = Move(p, 0.0, w), south = Move(p, 2 * kHalfPi, w);
        pieces.push_back(Piece(static_cast<int32_t>(i), 0, w,
                               {Move(north, 3 * kHalfPi, w), Move(north, kHalfPi, w), Move(south, kHalfPi, w),
                                Move(south, 3 * kHalfPi, w)}));
        if (i + 1 == waypoints.size()) break;
        double distance = 0, bearing = 0;
        InvPosComputation(p, waypoints[i + 1], &distance, &bearing);
        const int count = std::max(1, static_cast<int>(std::ceil(distance / step)));
        for (int k = 0; k < count; ++k) {
            const GeoPoint a = Move(p, bearing, distance * k / count);
            const GeoPoint b = Move(p, bearing, distance * (k + 1) / count);
            pieces.push_back(Piece(static_cast<int32_t>(i), k + 1, w,
                                   {Move(a, bearing - kHalfPi, w), Move(b, bearing - kHalfPi, w),
                                    Move(b, bearing + kHalfPi, w), Move(a, bearing + kHalfPi, w)}));
        }
    }
    return pieces;
}

}  // namespace chart::dangers
