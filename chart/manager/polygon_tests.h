#pragma once
// Point-in-polygon tests of the danger checks: a winding test over any
// vertex source (screen points, or a ring of chart positions taken relative
// to the test longitude so that rings across the 180th meridian work) and an
// even-odd ray test over several rings.
#include <cstdint>
#include <vector>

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

// Crossings of the ray from (x, y) towards larger y with the open chain of
// points (x, y pairs; the last point is not joined to the first). A vertex
// lying exactly on the ray's line is counted once, and not at all where the
// chain only touches the line and turns back.
int32_t CountRayCrossings(int32_t count, const int32_t* points, int32_t x, int32_t y);
// Even-odd test over several rings (an area with its holes): sizes[i] points
// of ring i, the rings' x, y pairs one after the other. Inside when the
// crossings of all rings together are odd.
bool IsPointInRings(int32_t ringCount, const int32_t* sizes, const int32_t* points, int32_t x, int32_t y);
// The same for a face of chart positions: longitudes are taken relative to
// the point's (wrapping in 32 bits) so that faces across the 180th meridian
// work, and a ring not closed by its first point is closed here.
bool IsPointInFace(const shell::ChartPoint& point, const std::vector<std::vector<shell::ChartPoint>>& rings);

}  // namespace chart::manager
