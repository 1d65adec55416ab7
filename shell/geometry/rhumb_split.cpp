#include "shell/geometry/route_geometry.h"

#include "shell/geometry/chart_geo.h"

#include <cmath>

namespace shell::geometry {

namespace {

// Pieces of one walk; a leg half round the world has about 540.
constexpr int kMaxRhumbPieces = 2000;

void RhumbInverse(const ChartPoint& from, const ChartPoint& to, double* distance, double* bearingRad) {
    RL_InvPosComputation(ToGeoPoint(from), ToGeoPoint(to), distance, bearingRad);
}

ChartPoint RhumbStep(const ChartPoint& from, double bearingRad, double distance) {
    GeoPoint out;
    RL_DirPosComputation(ToGeoPoint(from), &out, bearingRad, distance);
    return ToChartPoint(out);
}

double DistanceSum(const ChartPoint& x, const ChartPoint& a, const ChartPoint& b) {
    return RhumbDistance(x, a) + RhumbDistance(x, b);
}

}  // namespace

bool StepAlongRhumb(const ChartPoint& legStart, const ChartPoint& legEnd, ChartPoint* pieceStart, double* distance,
                    double step, double* bearing, ChartPoint* pieceEnd) {
    if (!pieceStart || !pieceEnd) return false;
    // A step that does not advance would never reach the end.
    if (!(step > 0) || !std::isfinite(step)) return false;
    double d = 0, b = 0;
    if (*pieceEnd == legEnd) {
        RhumbInverse(*pieceStart, *pieceEnd, &d, &b);
        if (distance) *distance = d;
        if (bearing) *bearing = b;
        if (!(*pieceStart == legStart)) return false;
        if (step > d) {
            if (distance) *distance = 0;
            return false;
        }
        *pieceEnd = RhumbStep(*pieceStart, b, step);
        return true;
    }
    RhumbInverse(*pieceEnd, legEnd, &d, &b);
    if (distance) *distance = d;
    if (bearing) *bearing = b;
    *pieceStart = *pieceEnd;
    if (d < step) {
        *pieceEnd = legEnd;
        if (distance) *distance = 0;
        return false;
    }
    *pieceEnd = RhumbStep(*pieceStart, b, step);
    return true;
}

void SplitRhumbLeg(const ChartPoint& legStart, const ChartPoint& legEnd, ChartPoint* pieceStart, RhumbPieceCache* cache,
                   const ChartPoint& reference, ChartPoint* pieceEnd) {
    ChartPoint resultStart = legStart, resultEnd = legEnd;
    auto finish = [&]() {
        if (pieceStart) *pieceStart = resultStart;
        if (pieceEnd) *pieceEnd = resultEnd;
        if (cache) {
            cache->pieceStart = resultStart;
            cache->pieceEnd = resultEnd;
        }
    };

    double legLength = 0;
    RhumbInverse(legStart, legEnd, &legLength, nullptr);
    if (legStart == legEnd || legLength < kRhumbPieceNm) {
        if (cache) cache->legStart = legStart, cache->legEnd = legEnd;
        finish();
        return;
    }

    if (cache && cache->legStart == legStart && cache->legEnd == legEnd) {
        const double x = RhumbDistance(reference, legEnd);
        if (!(cache->pieceEnd == legEnd) && x <= RhumbDistance(cache->pieceStart, legEnd)) {
            double toEnd = 0, b = 0;
            RhumbInverse(cache->pieceEnd, legEnd, &toEnd, &b);
            const ChartPoint nextEnd = toEnd > kRhumbPieceNm ? RhumbStep(cache->pieceEnd, b, kRhumbPieceNm) : legEnd;
            const double cachedSum = DistanceSum(reference, cache->pieceStart, cache->pieceEnd);
            if (DistanceSum(reference, cache->pieceEnd, nextEnd) > cachedSum) {
                resultStart = cache->pieceStart, resultEnd = cache->pieceEnd;
                finish();
                return;
            }
        } else if (cache->pieceEnd == legEnd && x <= kRhumbPieceNm) {
            resultStart = cache->pieceStart, resultEnd = cache->pieceEnd;
            finish();
            return;
        }
    }

    if (cache) cache->legStart = legStart, cache->legEnd = legEnd;
    ChartPoint p = legStart, q = legEnd;
    ChartPoint bestStart = legStart, bestEnd = legEnd;
    double bestSum = 99999999.0;
    double lastBearing = 0;
    bool reachedEnd = true;
    for (int i = 0; i < kMaxRhumbPieces; ++i) {
        double d = 0;
        if (!StepAlongRhumb(legStart, legEnd, &p, &d, kRhumbPieceNm, &lastBearing, &q)) break;
        const double sum = DistanceSum(reference, p, q);
        if (sum > bestSum) {  // moving away from the reference again
            reachedEnd = false;
            break;
        }
        if (!(q == legEnd)) {
            bestSum = sum;
            bestStart = p, bestEnd = q;
        }
    }
    resultStart = bestStart, resultEnd = bestEnd;
    if (reachedEnd) {
        double toReference = 0;
        RhumbInverse(bestEnd, reference, nullptr, &toReference);
        if (std::cos(lastBearing - toReference) >= 0) resultStart = p, resultEnd = legEnd;
    }
    finish();
}

}  // namespace shell::geometry
