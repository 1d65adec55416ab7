#include "chart/manager/polygon_tests.h"

#include <cstddef>

#include "platform/geodesy/geodesy.h"

namespace chart::manager {

bool ArrayVertexSource(void* state, int32_t* x, int32_t* y) {
    auto* s = static_cast<ArraySourceState*>(state);
    if (!s || !s->points || s->next >= s->count) return false;
    *x = s->points[2 * s->next];
    *y = s->points[2 * s->next + 1];
    ++s->next;
    return true;
}

bool RingVertexSource(void* state, int32_t* x, int32_t* y) {
    auto* s = static_cast<RingSourceState*>(state);
    if (!s || !s->points || s->count <= 0 || s->next > s->count) return false;
    const shell::ChartPoint* p = nullptr;
    if (s->next < s->count) {
        p = &s->points[s->next];
    } else {
        if (s->points[0] == s->points[s->count - 1]) return false;
        p = &s->points[0];
    }
    ++s->next;
    *x = lonDelta(s->x0, p->lon);
    *y = p->lat;
    return true;
}

int32_t VectorQuadrant(int64_t dx, int64_t dy) {
    if (dx < 0) return dy > 0 ? 1 : 0;
    if (dx > 0) return dy < 0 ? 3 : 2;
    if (dy > 0) return 2;
    if (dy < 0) return 0;
    return -1;
}

int32_t WindingTest(int32_t px, int32_t py, VertexSource source, void* state) {
    if (!source) return 0;
    int32_t fx = 0, fy = 0;
    if (!source(state, &fx, &fy)) return 0;
    const int32_t q0 = VectorQuadrant(int64_t{fx} - px, int64_t{fy} - py);
    if (q0 < 0) return 1;
    int32_t ax = fx, ay = fy, qa = q0;
    int32_t sum = 0;
    for (;;) {
        int32_t bx = 0, by = 0;
        bool closing = false;
        if (!source(state, &bx, &by)) {
            if (ax == fx && ay == fy) break;
            bx = fx;
            by = fy;
            closing = true;
        }
        const int32_t q = VectorQuadrant(int64_t{bx} - px, int64_t{by} - py);
        if (q < 0) return 1;
        const int32_t d = q - qa;
        if (d < -2) {
            sum += d + 4;
        } else if (d > 2) {
            sum += d - 4;
        } else if (d == 1 || d == -1) {
            sum += d;
        } else if (d == 2 || d == -2) {
            const int64_t c = (int64_t{px} - ax) * (int64_t{by} - ay) - (int64_t{bx} - ax) * (int64_t{py} - ay);
            if (c < 0)
                sum -= 2;
            else if (c > 0)
                sum += 2;
            else
                return 2;
        }
        ax = bx;
        ay = by;
        qa = q;
        if (closing) break;
    }
    return 2 * sum;
}

bool IsPointInPolygon(int32_t x, int32_t y, const int32_t* points, int32_t count) {
    ArraySourceState state{points, count, 0};
    return WindingTest(x, y, &ArrayVertexSource, &state) != 0;
}

bool IsPointInRing(const shell::ChartPoint& point, const shell::ChartPoint* ring, int32_t count) {
    if (!ring || count < 3) return false;
    RingSourceState state{point.lon, point.lat, ring, count, 0};
    return WindingTest(0, point.lat, &RingVertexSource, &state) != 0;
}

int32_t CountRayCrossings(int32_t count, const int32_t* points, int32_t x, int32_t y) {
    if (!points || count <= 0) return 0;
    int32_t i = 0;
    while (i < count && points[2 * i] == x) ++i;
    if (i == count) return 0;
    // Which side of the line the chain is on; a vertex on the line keeps the side it came from.
    int64_t side = int64_t{points[2 * i]} - x;
    int32_t crossings = 0;
    for (++i; i < count; ++i) {
        const int64_t px = points[2 * (i - 1)], py = points[2 * (i - 1) + 1];
        const int64_t cx = points[2 * i], cy = points[2 * i + 1];
        if ((side < 0 && cx <= x) || (side >= 0 && cx >= x)) continue;
        const int64_t yAtX = py + (x - px) * (cy - py) / (cx - px);
        side = cx - x;
        if (yAtX > y) ++crossings;
    }
    return crossings;
}

bool IsPointInRings(int32_t ringCount, const int32_t* sizes, const int32_t* points, int32_t x, int32_t y) {
    if (!sizes || !points) return false;
    int32_t crossings = 0;
    const int32_t* ring = points;
    for (int32_t r = 0; r < ringCount; ++r) {
        if (sizes[r] <= 0) continue;
        crossings += CountRayCrossings(sizes[r], ring, x, y);
        ring += 2 * static_cast<std::ptrdiff_t>(sizes[r]);
    }
    return crossings % 2 == 1;
}

bool IsPointInFace(const shell::ChartPoint& point, const std::vector<std::vector<shell::ChartPoint>>& rings) {
    std::vector<int32_t> sizes, points;
    for (const std::vector<shell::ChartPoint>& ring : rings) {
        if (ring.size() < 3) continue;
        const bool closed = ring.front() == ring.back();
        sizes.push_back(static_cast<int32_t>(ring.size() + (closed ? 0 : 1)));
        auto add = [&](const shell::ChartPoint& p) {
            points.push_back(lonDelta(point.lon, p.lon));
            points.push_back(p.lat);
        };
        for (const shell::ChartPoint& p : ring) add(p);
        if (!closed) add(ring.front());
    }
    return IsPointInRings(static_cast<int32_t>(sizes.size()), sizes.data(), points.data(), 0, point.lat);
}

}  // namespace chart::manager
