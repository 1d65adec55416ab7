#include "userobjects/track_simplify.h"

#include <algorithm>
#include <cmath>

#include "userobjects/object_store.h"

namespace userobjects {

namespace {

constexpr int kDepthLimit = 32000;

struct Work {
    std::vector<PlanePoint> p;
    std::vector<bool> keep;
    double tolerance = 0;

    std::size_t m() const { return p.size(); }

    static double Distance(const PlanePoint& q, const PlanePoint& a, const PlanePoint& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        if (len2 == 0) return std::hypot(q.x - a.x, q.y - a.y);
        const double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
        if (t < 0) return std::hypot(q.x - a.x, q.y - a.y);
        if (t > 1) return std::hypot(q.x - b.x, q.y - b.y);
        return std::fabs((q.x - a.x) * dy - (q.y - a.y) * dx) / std::sqrt(len2);
    }

    // The point between s and e (cyclically) farthest beyond the tolerance
    // from the chord s-e, or -1; its distance in *dist (0 when none).
    int Farthest(std::size_t s, std::size_t e, double* dist = nullptr) const {
        int best = -1;
        double bestDist = 0;
        for (std::size_t i = (s + 1) % m(); i != e; i = (i + 1) % m()) {
            const double d = Distance(p[i], p[s], p[e]);
            if (d > tolerance && d > bestDist) {
                bestDist = d;
                best = static_cast<int>(i);
            }
            if (i == s) break;  // a range that wraps all the way round
        }
        if (dist) *dist = bestDist;
        return best;
    }

    // Side of q relative to the chord a->b: +1, 0 or -1.
    static int Side(const PlanePoint& q, const PlanePoint& a, const PlanePoint& b) {
        const double c = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        return c > 0 ? 1 : (c < 0 ? -1 : 0);
    }

    // Moves the new vertex v (between s and e) so that both its legs keep
    // the points within the tolerance, when such a place is found.
    void Shift(std::size_t v, std::size_t s, std::size_t e) {
        double d1 = 0, d2 = 0;
        const int f1 = Farthest(s, v, &d1), f2 = Farthest(v, e, &d2);
        if (f1 < 0 || f2 < 0) return;
        const double signed1 = Side(p[std::size_t(f1)], p[s], p[v]) == Side(p[e], p[s], p[v]) ? -d1 : d1;
        const double signed2 = Side(p[std::size_t(f2)], p[v], p[e]) == Side(p[s], p[v], p[e]) ? -d2 : d2;
        const PlanePoint origin = p[v];
        auto unit = [](double x, double y, PlanePoint* out) {
            const double l = std::hypot(x, y);
            if (l == 0) return false;
            *out = {x / l, y / l};
            return true;
        };
        PlanePoint u1, u2, w;
        if (!unit(origin.x - p[s].x, origin.y - p[s].y, &u1) || !unit(origin.x - p[e].x, origin.y - p[e].y, &u2))
            return;
        if (!unit(signed1 * u2.x + signed2 * u1.x, signed1 * u2.y + signed2 * u1.y, &w)) return;
        double step = tolerance;
        auto attempt = [&] {
            p[v] = {origin.x + step * w.x, origin.y + step * w.y};
            return Farthest(s, v) < 0 && Farthest(v, e) < 0;
        };
        bool good = attempt();
        if (!good) {
            for (int i = 0; i < 10; ++i) {
                step = good ? step * 1.5 : step / 2;
                good = attempt();
            }
        }
        if (!good) p[v] = origin;
    }

    void Split(std::size_t a0, std::size_t v0, std::size_t b0) {
        struct Task {
            std::size_t a, v, b;
            int depth;
        };
        std::vector<Task> tasks{{a0, v0, b0, 0}};
        while (!tasks.empty()) {
            const Task t = tasks.back();
            tasks.pop_back();
            if (t.depth > kDepthLimit) continue;
            keep[t.v] = true;
            // Both halves are independent: a shift moves only points inside its own half.
            const int f = Farthest(t.a, t.v);
            const int g = Farthest(t.v, t.b);
            if (g >= 0) {
                Shift(std::size_t(g), t.v, t.b);
                tasks.push_back({t.v, std::size_t(g), t.b, t.depth + 1});
            }
            if (f >= 0) {
                Shift(std::size_t(f), t.a, t.v);
                tasks.push_back({t.a, std::size_t(f), t.v, t.depth + 1});
            }
        }
    }
};

}  // namespace

std::vector<PlanePoint> SimplifyPlaneTrack(std::vector<PlanePoint> points, double tolerance) {
    if (points.size() < 2) return points;
    Work w;
    w.p = std::move(points);
    w.keep.assign(w.m(), false);
    w.tolerance = tolerance;
    const PlanePoint first = w.p.front(), last = w.p.back();
    const bool closed = first.x == last.x && first.y == last.y;
    if (!closed) {
        w.keep[0] = true;
        w.Split(0, w.m() - 1, 0);
    } else {
        std::size_t lowest = 0, highest = 0;
        for (std::size_t i = 1; i < w.m(); ++i) {
            if (w.p[i].y < w.p[lowest].y) lowest = i;
            if (w.p[i].y > w.p[highest].y) highest = i;
        }
        w.keep[lowest] = true;
        if (highest != lowest) w.Split(lowest, highest, lowest);
    }
    std::vector<PlanePoint> out;
    for (std::size_t i = 0; i < w.m(); ++i) {
        if (w.keep[i]) out.push_back(w.p[i]);
    }
    if (closed && !out.empty()) out.push_back(out.front());
    return out;
}

int32_t SimplifyTrack(TDbObj& store, int deviation) {
    const ObjectRecord track = store.PickBuffer;
    std::vector<PointRecord> read;
    store.ReadPoints(track.id, 0, track.valueB, &read);
    if (read.size() < 2) return 0;
    // Equal scale east-west and north-south, so the limit means the same both ways.
    const double phi0 = static_cast<double>(track.lat1 / 600000);
    double factor = std::cos(phi0 * M_PI / 180.0);
    if (factor < 1e-6) factor = 1e-6;
    std::vector<PlanePoint> plane;
    plane.reserve(read.size());
    for (const PointRecord& p : read) plane.push_back({p.lon * factor, static_cast<double>(p.lat)});
    std::vector<PlanePoint> kept = SimplifyPlaneTrack(std::move(plane), std::clamp(deviation, 0, 100) * 100.0);
    if (kept.size() > static_cast<std::size_t>(kSimplifiedRouteMax)) kept.resize(kSimplifiedRouteMax);

    auto lon = [&](const PlanePoint& q) { return static_cast<int32_t>(std::trunc(q.x / factor)); };
    auto lat = [&](const PlanePoint& q) { return static_cast<int32_t>(std::trunc(q.y)); };
    std::vector<GeoPoint> points;
    points.reserve(kept.size());
    for (const PlanePoint& q : kept) points.push_back(GeoPoint{lon(q), lat(q)});
    return StoreNewRoute(store, points, std::string());
}

int32_t StoreNewRoute(TDbObj& store, const std::vector<GeoPoint>& points, const std::string& name) {
    if (points.size() < 2) return 0;
    const int32_t id = store.NewObjectId(kRoute);
    const int32_t now = static_cast<int32_t>(store.Now());
    ObjectRecord& route = store.ObjectBuffer;
    route = ObjectRecord{};
    route.type = kRoute;
    route.id = id;
    route.lat1 = points.front().lat;
    route.lon1 = points.front().lon;
    route.time = now;
    route.style = 2;
    if (!name.empty()) route.SetName(name);
    ObjectSave save(store, id);  // the route lands whole
    if (store.AddObject(&route) != isam::kOk) {
        save.Undo();
        return 0;
    }
    for (std::size_t j = 0; j < points.size(); ++j) {
        PointRecord& p = store.PointBuffer;
        p = PointRecord{};
        p.objectId = id;
        p.number = static_cast<int16_t>(j + 1);
        p.lat = points[j].lat;
        p.lon = points[j].lon;
        p.time = now;
        store.SavePoint();
    }
    return save.Commit() == isam::kOk ? id : 0;
}

}  // namespace userobjects
