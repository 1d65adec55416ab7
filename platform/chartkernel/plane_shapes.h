#pragma once

// Shapes in a plane of a cell's own units (x east, y north, doubles): the
// box of points, the even-odd test over rings and the point a shape's
// symbol and text go to. The drawing works in Mercator units; a small
// form finds its dangers' surrounding water with the same tests.

#include <cstdint>

#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {

// A point of a cell. In the drawing's Mercator units: x radians of
// longitude east of the cell's reference meridian, y isometric latitude.
struct NPoint {
    double x = 0.0;
    double y = 0.0;
};

struct NBox {
    double x0 = 0.0, y0 = 0.0, x1 = -1.0, y1 = -1.0;  // empty when x1 < x0
    bool empty() const { return x1 < x0 || y1 < y0; }
    bool meets(const NBox& o) const {
        return !empty() && !o.empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
    void add(const NPoint& p);
    void add(const NBox& b);
};

// Where a shape's symbol and text go: the point of a point feature, a point
// inside an area (on its widest span at mid height), halfway along the
// first part of a line; the middle of the bounds otherwise.
NPoint AnchorOfShape(GeometryKind kind, const NPoint* points, const uint32_t* parts, uint32_t partCount,
                     const NBox& box);

// Even-odd test over rings given by part sizes.
bool RingsHold(const NPoint* points, const uint32_t* parts, uint32_t partCount, const NPoint& p);

}  // namespace chartkernel
