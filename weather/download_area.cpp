#include "weather/download_area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace weather {

namespace {

// Into -180 to 180 in one step, however many turns out.
double Wrap(double lon) {
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0) lon -= 360.0;
    if (lon < -180.0) lon += 360.0;
    return lon;
}

// Latitudes of the earth, longitudes within a turn either way of 0 (as
// -180 to 180 or 0 to 360), none of them NaN.
bool OnTheEarth(const DegreeRect& r) {
    const auto lat = [](double v) { return v >= -90.0 && v <= 90.0; };
    const auto lon = [](double v) { return v >= -360.0 && v <= 360.0; };
    return lat(r.south) && lat(r.north) && lon(r.west) && lon(r.east);
}

// The overlap of two longitude spans given by west and width, trying the
// second shifted by a turn either way; false when they do not meet.
bool LongitudeOverlap(double w1, double width1, double w2, double width2, double* west, double* width) {
    // A span round the whole earth holds every other one.
    if (width2 >= 360.0 - 1e-6) {
        *west = w1;
        *width = std::min(width1, 360.0);
        return width1 > 0;
    }
    if (width1 >= 360.0 - 1e-6) {
        *west = w2;
        *width = width2;
        return width2 > 0;
    }
    double best = 0;
    bool found = false;
    for (double shift : {-360.0, 0.0, 360.0}) {
        const double a = std::max(w1, w2 + shift), b = std::min(w1 + width1, w2 + shift + width2);
        if (b - a > best) {
            best = b - a;
            *west = a;
            *width = b - a;
            found = true;
        }
    }
    return found;
}

}  // namespace

double GeoRectAreaSqDeg(const DegreeRect& r) { return r.Height() * r.Width(); }

AreaResult DownloadArea(const DegreeRect& requested, const DegreeRect& coverage, double maxAreaSqDeg,
                        const double* centreLat, const double* centreLon, DegreeRect* area) {
    *area = DegreeRect{};
    // A damaged coverage or view is no area: far outside the earth it would
    // only be brought round a turn at a time.
    if (!OnTheEarth(requested)) return AreaResult::Unusable;
    if (!OnTheEarth(coverage)) return AreaResult::NoData;
    const double south = std::max(requested.south, coverage.south), north = std::min(requested.north, coverage.north);
    double west = 0, width = 0;
    if (north <= south ||
        !LongitudeOverlap(requested.west, requested.Width(), coverage.west, coverage.Width(), &west, &width))
        return AreaResult::NoData;
    if (!(width > 0) || !(north - south > 0)) return AreaResult::Unusable;
    DegreeRect r{Wrap(west), south, Wrap(west + width), north};
    const double w = r.Width(), h = r.Height();
    if (w > 0 && h > 0 && w * h >= maxAreaSqDeg && maxAreaSqDeg > 0) {
        const double H = std::sqrt(h * maxAreaSqDeg / w) - 0.0001;
        const double W = w * H / h - 0.0001;
        if (centreLat && centreLon) {
            const double cy = *centreLat, cx = *centreLon;
            const double covN = coverage.north, covS = coverage.south;
            if (covN < cy) {
                r.north = covN;
                r.south = covN - H;
            } else if (covS > cy) {
                r.south = covS;
                r.north = covS + H;
            } else {
                const double dN = covN - cy, dS = cy - covS;
                if (dN >= H / 2 && dS >= H / 2 && cy + H / 2 < 90 && cy - H / 2 > -90) {
                    r.north = cy + H / 2;
                    r.south = cy - H / 2;
                } else if (dN > dS) {
                    r.south = cy - dS;
                    r.north = cy + (H - dS);
                } else {
                    r.north = cy + dN;
                    r.south = cy - (H - dN);
                }
            }
            double covW = coverage.west, covE = coverage.east;
            if (std::fabs(covE - covW) <= 2.0 * 360.0 / 4294967296.0) covW = covE = 180.0;
            double dE = covE - cx, dW = cx - covW;
            if (dE < 0) dE += 360.0;
            if (dW < 0) dW += 360.0;
            const bool worldWide = covW == 180.0 && covE == 180.0;
            if (!worldWide && covE < cx && covW <= covE) {
                r.east = covE;
                r.west = covE - W;
            } else if (!worldWide && covW > cx && covW <= covE) {
                r.west = covW;
                r.east = covW + W;
            } else if (dE >= W / 2 && dW >= W / 2) {
                r.east = cx + W / 2;
                r.west = cx - W / 2;
            } else if (dE > dW) {
                r.west = cx - dW;
                double rest = W - dW;
                if (rest < 0) rest += 360.0;
                r.east = cx + rest;
            } else {
                r.east = cx + dE;
                double rest = W - dE;
                if (rest < 0) rest += 360.0;
                r.west = cx - rest;
            }
            r.west = Wrap(r.west);
            r.east = Wrap(r.east);
        } else {
            r.west = Wrap(r.west + (w - W) / 2);
            r.east = Wrap(r.east - (w - W) / 2);
            r.south += (h - H) / 2;
            r.north -= (h - H) / 2;
        }
    }
    *area = r;
    return AreaResult::Ok;
}

std::string AreaSizeText(AreaResult result, double areaSqDeg, double maxAreaSqDeg) {
    if (result == AreaResult::NoData) return "The Model has no data here!!";
    if (result == AreaResult::Unusable) return "Could not use Screen Area!";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f sq.deg (Max %.0f)", areaSqDeg, maxAreaSqDeg);
    return text;
}

}  // namespace weather
