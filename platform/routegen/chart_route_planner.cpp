#include "platform/routegen/chart_route_planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

#include "platform/chartkernel/geometry_tests.h"

namespace routegen {

namespace ck = chartkernel;

namespace {

constexpr int kMaxGridSide = 320;
constexpr double kMinCellNm = 0.02;
constexpr double kMarginNm = 2.0;  // searched beyond the two positions

// A local plane in nautical miles around a point (small areas only).
struct Plane {
    double lat0 = 0, lon0 = 0, cosLat = 1;
    void X(const GeoPoint& p, double* x, double* y) const {
        double dLon = nrm2deg(p.lon) - lon0;
        if (dLon > 180) dLon -= 360;
        if (dLon < -180) dLon += 360;
        *x = dLon * 60.0 * cosLat;
        *y = (nrm2deg(p.lat) - lat0) * 60.0;
    }
    GeoPoint Geo(double x, double y) const {
        return GeoPoint{deg2nrm(lon0 + x / (60.0 * cosLat)), deg2nrm(lat0 + y / 60.0)};
    }
};

bool InRect(const GeoPoint& p, const GeoRect& r) {
    if (p.lat < r.south || p.lat > r.north) return false;
    if (r.west <= r.east) return p.lon >= r.west && p.lon <= r.east;
    return p.lon >= r.west || p.lon <= r.east;
}

}  // namespace

bool ChartRoutePlanner::Bind(ck::IGeoDatabase* database, const std::string& name) {
    Release();
    if (!database || name.empty()) return false;
    database_ = ck::ComPtr<ck::IGeoDatabase>(database);
    name_ = name;
    return true;
}

void ChartRoutePlanner::Release() {
    database_ = nullptr;
    name_.clear();
}

double ChartRoutePlanner::MinimumDepth(const ChartRouteRequest& request) {
    if (request.ignoreDraught) return 0.0;
    return std::max(std::max(0.0, request.draughtM) + std::max(0.0, request.underKeelM), request.safetyDepthM);
}

// The areas and dangers of every cell that meets the rectangle. Water is
// a depth area or dredged area; what the route must keep clear of: land,
// depth areas shallower than the minimum depth, unsurveyed areas, and
// rocks, wrecks and obstructions with too little or unknown depth.
ChartRoutePlanner::Chart ChartRoutePlanner::Load(const GeoRect& rect, double minDepth, bool ignoreDraught) const {
    Chart chart;
    if (!database_) return chart;
    ck::ComPtr<ck::IGeoDatabaseQuery> query;
    if (ck::FAILED(database_->CreateQuery(query.Put())) || !query) return chart;
    GeoCover cover;
    cover.rects.push_back(rect);
    std::vector<ck::CellDataPtr> cells;
    if (ck::SUCCEEDED(query->SetAreaBands(cover, 0, 0, 99)) && ck::SUCCEEDED(query->Execute()) &&
        ck::SUCCEEDED(query->GetSelectedCells(&cells))) {
        for (const ck::CellDataPtr& cell : cells) {
            if (!cell) continue;
            for (const ck::Feature& f : cell->features) {
                if (!ck::RectsMeet(f.bounds, rect)) continue;
                const uint16_t c = f.classCode;
                if (f.kind == ck::GeometryKind::Area &&
                    (c == ck::objclass::DEPARE || c == ck::objclass::DRGARE || c == ck::objclass::LNDARE ||
                     c == ck::objclass::UNSARE)) {
                    Area a;
                    a.points = f.points;
                    a.sizes = f.partSizes;
                    a.bounds = f.bounds;
                    double d = 0;
                    if (c == ck::objclass::LNDARE || c == ck::objclass::UNSARE) {
                        a.depth = -1;
                    } else if (f.Number(ck::attr::DRVAL1, &d)) {
                        a.depth = d;
                    } else {
                        a.depth = -1;  // no depth given: not taken as water
                    }
                    a.water = a.depth >= (ignoreDraught ? 0.0 : minDepth) && a.depth >= 0;
                    chart.areas.push_back(std::move(a));
                } else if (f.kind == ck::GeometryKind::Point &&
                           (c == ck::objclass::UWTROC || c == ck::objclass::WRECKS || c == ck::objclass::OBSTRN ||
                            c == ck::objclass::LNDARE)) {
                    if (f.points.empty()) continue;
                    Danger d;
                    d.at = f.points.front();
                    double v = 0;
                    d.depth = c != ck::objclass::LNDARE && f.Number(ck::attr::VALSOU, &v) ? v : -1;
                    if (d.depth >= 0 && d.depth >= minDepth) continue;
                    chart.dangers.push_back(d);
                }
            }
        }
    }
    query->Close();
    return chart;
}

ChartRoutePlan ChartRoutePlanner::Plan(const ChartRouteRequest& request) const {
    ChartRoutePlan plan;
    if (!database_) {
        plan.error = "No chart database is bound to the route generation";
        return plan;
    }
    if (request.from == request.to) {
        plan.error = "The start and the destination are the same position";
        return plan;
    }
    const double minDepth = MinimumDepth(request);
    const double clearance = std::max(0.0, request.clearanceNm);

    // The grid: the two positions with a margin round them.
    Plane plane;
    plane.lat0 = (nrm2deg(request.from.lat) + nrm2deg(request.to.lat)) / 2;
    plane.lon0 = nrm2deg(request.from.lon);
    plane.cosLat = std::max(0.05, std::cos(plane.lat0 * 3.14159265358979323846 / 180.0));
    double x0, y0, x1, y1;
    plane.X(request.from, &x0, &y0);
    plane.X(request.to, &x1, &y1);
    const double span = std::hypot(x1 - x0, y1 - y0);
    if (span > 600) {
        plan.error = "The destination is too far for one route generation (more than 600 NM)";
        return plan;
    }
    const double margin = std::max(kMarginNm, span * 0.5);
    const double west = std::min(x0, x1) - margin, east = std::max(x0, x1) + margin;
    const double south = std::min(y0, y1) - margin, north = std::max(y0, y1) + margin;
    const double cell = std::max(kMinCellNm, std::max(east - west, north - south) / kMaxGridSide);
    const int nx = std::max(2, static_cast<int>(std::ceil((east - west) / cell)));
    const int ny = std::max(2, static_cast<int>(std::ceil((north - south) / cell)));
    const GeoPoint sw = plane.Geo(west, south), ne = plane.Geo(east, north);
    const Chart chart = Load(GeoRect{sw.lon, sw.lat, ne.lon, ne.lat}, minDepth, request.ignoreDraught);

    // Navigable: in water of enough depth and in no area to keep clear of.
    std::vector<uint8_t> blocked(static_cast<size_t>(nx) * ny, 1);
    const auto index = [nx](int i, int j) { return static_cast<size_t>(j) * nx + i; };
    const auto centre = [&](int i, int j) { return plane.Geo(west + (i + 0.5) * cell, south + (j + 0.5) * cell); };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const GeoPoint p = centre(i, j);
            bool water = false, bad = false;
            for (const Area& a : chart.areas) {
                if (!InRect(p, a.bounds) || !ck::PointInRings(p, a.points, a.sizes)) continue;
                if (a.water)
                    water = true;
                else
                    bad = true;
            }
            blocked[index(i, j)] = water && !bad ? 0 : 1;
        }
    // The clearance round what is blocked and round the point dangers. A
    // cell is blocked by its centre, so what blocks it may reach to its
    // corner: the clearance is kept from there.
    const double reachNm = clearance + cell * 0.75;
    const int reach = static_cast<int>(std::ceil(reachNm / cell));
    std::vector<uint8_t> kept = blocked;
    if (reach > 0) {
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                if (!blocked[index(i, j)]) continue;
                for (int dj = -reach; dj <= reach; ++dj)
                    for (int di = -reach; di <= reach; ++di) {
                        const int a = i + di, b = j + dj;
                        if (a < 0 || b < 0 || a >= nx || b >= ny) continue;
                        if (std::hypot(di, dj) * cell <= reachNm + cell * 0.5) kept[index(a, b)] = 1;
                    }
            }
    }
    for (const Danger& d : chart.dangers) {
        double x, y;
        plane.X(d.at, &x, &y);
        const int ci = static_cast<int>(std::floor((x - west) / cell)), cj = static_cast<int>(std::floor((y - south) / cell));
        const int r = reach + 1;
        for (int j = cj - r; j <= cj + r; ++j)
            for (int i = ci - r; i <= ci + r; ++i) {
                if (i < 0 || j < 0 || i >= nx || j >= ny) continue;
                const double cx = west + (i + 0.5) * cell, cy = south + (j + 0.5) * cell;
                if (std::hypot(cx - x, cy - y) <= clearance + cell) kept[index(i, j)] = 1;
            }
    }

    const auto cellOf = [&](const GeoPoint& p, int* i, int* j) {
        double x, y;
        plane.X(p, &x, &y);
        *i = std::clamp(static_cast<int>(std::floor((x - west) / cell)), 0, nx - 1);
        *j = std::clamp(static_cast<int>(std::floor((y - south) / cell)), 0, ny - 1);
    };
    const auto crossesRestriction = [&](const GeoPoint& a, const GeoPoint& b) {
        for (const auto& line : request.restrictions)
            if (ck::SegmentsMeet(a, b, line.first, line.second)) return true;
        return false;
    };
    // A straight leg: every point along it navigable, no restriction crossed.
    const auto legClear = [&](const GeoPoint& a, const GeoPoint& b) {
        if (crossesRestriction(a, b)) return false;
        double ax, ay, bx, by;
        plane.X(a, &ax, &ay);
        plane.X(b, &bx, &by);
        const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(bx - ax, by - ay) / (cell * 0.25))));
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const int i = static_cast<int>(std::floor((ax + (bx - ax) * t - west) / cell));
            const int j = static_cast<int>(std::floor((ay + (by - ay) * t - south) / cell));
            if (i < 0 || j < 0 || i >= nx || j >= ny || kept[index(i, j)]) return false;
        }
        return true;
    };

    int si, sj, ti, tj;
    cellOf(request.from, &si, &sj);
    cellOf(request.to, &ti, &tj);
    if (kept[index(si, sj)]) {
        plan.error = "The start position is not in navigable water for this draught";
        return plan;
    }
    if (kept[index(ti, tj)]) {
        plan.error = "The destination is not in navigable water for this draught";
        return plan;
    }

    // A* over the eight neighbours.
    const size_t n = static_cast<size_t>(nx) * ny;
    std::vector<double> cost(n, std::numeric_limits<double>::infinity());
    std::vector<int32_t> from(n, -1);
    using Item = std::pair<double, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const auto h = [&](int i, int j) { return std::hypot(i - ti, j - tj); };
    cost[index(si, sj)] = 0;
    open.push({h(si, sj), static_cast<int32_t>(index(si, sj))});
    bool found = false;
    while (!open.empty()) {
        const auto [f, at] = open.top();
        open.pop();
        const int i = at % nx, j = at / nx;
        if (f > cost[static_cast<size_t>(at)] + h(i, j) + 1e-9) continue;
        if (i == ti && j == tj) {
            found = true;
            break;
        }
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                if (!di && !dj) continue;
                const int a = i + di, b = j + dj;
                if (a < 0 || b < 0 || a >= nx || b >= ny || kept[index(a, b)]) continue;
                if (di && dj && (kept[index(i + di, j)] || kept[index(i, j + dj)])) continue;  // no corner cutting
                if (!request.restrictions.empty() && crossesRestriction(centre(i, j), centre(a, b))) continue;
                const double c = cost[static_cast<size_t>(at)] + ((di && dj) ? 1.41421356 : 1.0);
                if (c < cost[index(a, b)]) {
                    cost[index(a, b)] = c;
                    from[index(a, b)] = at;
                    open.push({c + h(a, b), static_cast<int32_t>(index(a, b))});
                }
            }
    }
    if (!found) {
        plan.error = "No route could be found: land, shallow water or restriction lines close every way";
        return plan;
    }

    // The cells' path, then straight legs wherever they stay clear.
    std::vector<GeoPoint> path;
    for (int32_t at = static_cast<int32_t>(index(ti, tj)); at >= 0; at = from[static_cast<size_t>(at)])
        path.push_back(centre(at % nx, at / nx));
    std::reverse(path.begin(), path.end());
    path.front() = request.from;
    path.back() = request.to;
    std::vector<GeoPoint> legs{request.from};
    size_t i = 0;
    while (i + 1 < path.size()) {
        size_t j = path.size() - 1;
        while (j > i + 1 && !legClear(path[i], path[j])) --j;
        legs.push_back(path[j]);
        i = j;
    }
    // The end points sit in their cells, off the cell centres: check the first and last legs as drawn.
    for (size_t k = 0; k + 1 < legs.size(); ++k)
        if (crossesRestriction(legs[k], legs[k + 1])) {
            plan.error = "No route could be found: land, shallow water or restriction lines close every way";
            return plan;
        }
    plan.points = std::move(legs);
    for (size_t k = 0; k + 1 < plan.points.size(); ++k) {
        double d = 0, b = 0;
        InvPosComputation(plan.points[k], plan.points[k + 1], &d, &b);
        plan.distanceNm += d;
    }
    plan.ok = true;
    return plan;
}

}  // namespace routegen
