#include "chart/manager/polygon_tests.h"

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
    *x = static_cast<int32_t>(static_cast<uint32_t>(p->lon) - static_cast<uint32_t>(s->x0));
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

}  // namespace chart::manager
