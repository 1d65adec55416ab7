#include "platform/chartkernel/plane_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace chartkernel {

void NBox::add(const NPoint& p) {
    if (empty()) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        return;
    }
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
}

void NBox::add(const NBox& b) {
    if (b.empty()) return;
    add(NPoint{b.x0, b.y0});
    add(NPoint{b.x1, b.y1});
}

bool RingsHold(const NPoint* points, const uint32_t* parts, uint32_t partCount, const NPoint& p) {
    bool inside = false;
    uint32_t at = 0;
    for (uint32_t r = 0; r < partCount; ++r) {
        const uint32_t n = parts[r];
        for (uint32_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
            const NPoint& a = points[at + i];
            const NPoint& b = points[at + j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
        }
        at += n;
    }
    return inside;
}

NPoint AnchorOfShape(GeometryKind kind, const NPoint* points, const uint32_t* parts, uint32_t partCount,
                     const NBox& box) {
    NPoint anchor{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    if (partCount == 0) return anchor;
    if (kind == GeometryKind::Point) return points[0];
    if (kind == GeometryKind::Line) {
        // Halfway along the first part. The steps are radians, far from
        // where a plain square root over- or underflows (std::hypot guards
        // that at many times the cost).
        const uint32_t n = parts[0];
        const NPoint* p = points;
        auto step = [p](uint32_t k) {
            const double dx = p[k].x - p[k - 1].x, dy = p[k].y - p[k - 1].y;
            return std::sqrt(dx * dx + dy * dy);
        };
        double length = 0;
        for (uint32_t k = 1; k < n; ++k) length += step(k);
        double walked = 0;
        anchor = p[0];
        for (uint32_t k = 1; k < n; ++k) {
            const double d = step(k);
            if (walked + d >= length / 2 && d > 0) {
                const double t = (length / 2 - walked) / d;
                return {p[k - 1].x + (p[k].x - p[k - 1].x) * t, p[k - 1].y + (p[k].y - p[k - 1].y) * t};
            }
            walked += d;
        }
        return anchor;
    }
    if (kind != GeometryKind::Area) return anchor;
    // The middle of the widest inside span on a few heights.
    double best = -1;
    std::vector<double> xs;
    for (double h : {0.5, 0.35, 0.65, 0.2, 0.8}) {
        const double y = box.y0 + (box.y1 - box.y0) * h;
        xs.clear();
        uint32_t at = 0;
        for (uint32_t r = 0; r < partCount; ++r) {
            const uint32_t n = parts[r];
            for (uint32_t a = 0, b = n ? n - 1 : 0; a < n; b = a++) {
                const NPoint& pa = points[at + a];
                const NPoint& pb = points[at + b];
                if ((pa.y > y) != (pb.y > y)) xs.push_back(pa.x + (pb.x - pa.x) * (y - pa.y) / (pb.y - pa.y));
            }
            at += n;
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            if (xs[k + 1] - xs[k] > best) {
                best = xs[k + 1] - xs[k];
                anchor = {(xs[k] + xs[k + 1]) / 2, y};
            }
        if (best > (box.x1 - box.x0) * 0.3) break;
    }
    return anchor;
}

}  // namespace chartkernel
