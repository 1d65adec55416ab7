#pragma once
// Point-in-polygon tests of the danger checks: a winding test over any
// vertex source (screen points, or a ring of chart positions taken relative
// to the test longitude so that rings across the 180th meridian work) and an
// even-odd ray test over several rings.
#include <cstdint>

#include "shell/route_types.h"

namespace chart::manager {

// Delivers the next vertex; false at the end.
using VertexSource = bool (*)(void* state, int32_t* x, int32_t* y);

struct ArraySourceState {
    const int32_t* points = nullptr;  // x, y pairs
    int32_t count = 0;
    int32_t next = 0;
};
bool ArrayVertexSource(void* state, int32_t* x, int32_t* y);

struct RingSourceState {
    int32_t x0 = 0;
    int32_t y0 = 0;
    const shell::ChartPoint* points = nullptr;
    int32_t count = 0;
    int32_t next = 0;
};
// Longitudes relative to x0 (wrapping in 32 bits); closes the ring with its
// first point unless the last one equals it.
bool RingVertexSource(void* state, int32_t* x, int32_t* y);

// Quadrant of (dx, dy); -1 for (0, 0).
int32_t VectorQuadrant(int64_t dx, int64_t dy);

// 0 outside, 1 on a vertex, 2 on an edge, otherwise twice the quadrant sum
// (+-8 for one turn).
int32_t WindingTest(int32_t x, int32_t y, VertexSource source, void* state);
// points: x, y pairs.
bool IsPointInPolygon(int32_t x, int32_t y, const int32_t* points, int32_t count);
bool IsPointInRing(const shell::ChartPoint& point, const shell::ChartPoint* ring, int32_t count);

}  // namespace chart::manager
