#include "platform/weatherservice/weather_grid.h"

namespace weatherservice {

namespace {

constexpr double kGridPi = 3.14159265358979323846;
constexpr double kGridEps = 1e-9;

struct Corners {
    int c0, c1, r0, r1;
    double fx, fy;
};

bool CornersOf(const GridField& g, double lat, double lon, Corners* out) {
    double x = 0, y = 0;
    if (!g.Locate(lat, lon, &x, &y)) return false;
    int c0 = static_cast<int>(std::floor(x));
    int r0 = static_cast<int>(std::floor(y));
    if (r0 >= g.nj - 1) r0 = g.nj - 1;
    int r1 = r0 + 1 < g.nj ? r0 + 1 : r0;
    int c1 = c0 + 1;
    if (c0 >= g.ni - 1) {
        if (g.wrapsAround && c0 == g.ni - 1) {
            c1 = 0;
        } else {
            c0 = g.ni - 1;
            c1 = c0;
        }
    }
    *out = {c0, c1, r0, r1, x - std::floor(x), y - r0};
    if (out->c1 == out->c0) out->fx = 0;
    if (out->r1 == out->r0) out->fy = 0;
    return true;
}

}  // namespace

bool GridField::Locate(double lat, double lon, double* column, double* row) const {
    if (ni <= 0 || nj <= 0 || di <= 0 || dj <= 0 || !std::isfinite(lat) || !std::isfinite(lon)) return false;
    const double y = (north - lat) / dj;
    if (y < -kGridEps || y > (nj - 1) + kGridEps) return false;
    double offset = std::fmod(lon - west, 360.0);
    if (offset < 0) offset += 360.0;
    double x = offset / di;
    const double lastColumn = wrapsAround ? ni : ni - 1;
    if (x > lastColumn + kGridEps) {
        // Just west of the first column counts as on it.
        if ((360.0 - offset) / di < kGridEps) x = 0;
        else return false;
    }
    if (wrapsAround && x >= ni) x -= ni;  // the last column's far side is the first column
    *column = x < 0 ? 0 : x;
    *row = y < 0 ? 0 : (y > nj - 1 ? nj - 1 : y);
    return true;
}

double GridField::Sample(double lat, double lon) const {
    Corners c{};
    if (!CornersOf(*this, lat, lon, &c)) return NAN;
    const double v00 = at(c.r0, c.c0), v01 = at(c.r0, c.c1), v10 = at(c.r1, c.c0), v11 = at(c.r1, c.c1);
    const double top = v00 * (1 - c.fx) + v01 * c.fx;
    const double bottom = v10 * (1 - c.fx) + v11 * c.fx;
    return top * (1 - c.fy) + bottom * c.fy;  // NaN spreads from any missing corner
}

double GridField::SampleAngle(double lat, double lon) const {
    Corners c{};
    if (!CornersOf(*this, lat, lon, &c)) return NAN;
    const int rows[4] = {c.r0, c.r0, c.r1, c.r1};
    const int cols[4] = {c.c0, c.c1, c.c0, c.c1};
    const double w[4] = {(1 - c.fx) * (1 - c.fy), c.fx * (1 - c.fy), (1 - c.fx) * c.fy, c.fx * c.fy};
    double s = 0, k = 0;
    for (int i = 0; i < 4; ++i) {
        const double a = at(rows[i], cols[i]) * kGridPi / 180.0;
        s += w[i] * std::sin(a);
        k += w[i] * std::cos(a);
    }
    if (std::isnan(s) || std::isnan(k)) return NAN;
    double deg = std::atan2(s, k) * 180.0 / kGridPi;
    if (deg < 0) deg += 360.0;
    return deg;
}

}  // namespace weatherservice
