#include "manualupdate/geo_clipper.h"

#include <cmath>

namespace manualupdate {

namespace {
int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }
}  // namespace

bool GeoClipper::SetRect(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, uint32_t start) {
    xmin_ = xmin;
    ymin_ = ymin;
    xmax_ = xmax;
    ymax_ = ymax;
    return Begin(start);
}

bool GeoClipper::Begin(int64_t index) {
    input_.clear();
    if (index != -1) {
        if (index < 0 || static_cast<uint64_t>(index) >= capacity_) {
            full_ = true;
            return false;
        }
        count_ = figureStart_ = static_cast<uint32_t>(index);
    } else {
        figureStart_ = count_;
    }
    return true;
}

bool GeoClipper::Reserve(uint32_t n, uint32_t* index) {
    if (static_cast<uint64_t>(count_) + n >= capacity_) {
        full_ = true;
        return false;
    }
    if (index) *index = count_;
    count_ += n;
    return true;
}

bool GeoClipper::Inside(int stage, int32_t x, int32_t y) const {
    switch (stage) {
        case 0: return y >= ymin_;
        case 1: return x <= xmax_;
        case 2: return y <= ymax_;
        default: return x >= xmin_;
    }
}

ScreenPoint GeoClipper::Crossing(int stage, const ScreenPoint& p, int32_t x, int32_t y) const {
    double px = p.x, py = p.y;
    switch (stage) {
        case 0: return {Round(px + (ymin_ - py) * (x - px) / (y - py)), ymin_};
        case 1: return {xmax_, Round(py + (xmax_ - px) * (y - py) / (x - px))};
        case 2: return {Round(px + (ymax_ - py) * (x - px) / (y - py)), ymax_};
        default: return {xmin_, Round(py + (xmin_ - px) * (y - py) / (x - px))};
    }
}

void GeoClipper::Emit(int32_t x, int32_t y) {
    if (full_ || count_ >= capacity_) {
        full_ = true;
        return;
    }
    // A point equal to the last one of the figure is written once.
    if (count_ > figureStart_ && out_[count_ - 1] == ScreenPoint{x, y}) return;
    out_[count_] = {x, y};
    Reserve(1);
}

bool GeoClipper::AddPoint(int32_t x, int32_t y) {
    if (full_) return false;
    input_.push_back({x, y});
    return true;
}

bool GeoClipper::Close() {
    // Each stage clips the whole ring against one edge of the rectangle.
    std::vector<ScreenPoint> ring = std::move(input_), next;
    input_.clear();
    for (int stage = 0; stage < 4 && !ring.empty(); ++stage) {
        next.clear();
        for (size_t i = 0; i < ring.size(); ++i) {
            const ScreenPoint& prev = ring[(i + ring.size() - 1) % ring.size()];
            const ScreenPoint& cur = ring[i];
            bool in = Inside(stage, cur.x, cur.y), prevIn = Inside(stage, prev.x, prev.y);
            if (in != prevIn) next.push_back(Crossing(stage, prev, cur.x, cur.y));
            if (in) next.push_back(cur);
        }
        ring.swap(next);
    }
    for (const ScreenPoint& p : ring) Emit(p.x, p.y);
    // A closed figure does not repeat its first point at its end.
    while (count_ > figureStart_ + 1 && out_[count_ - 1] == out_[figureStart_]) --count_;
    if (full_) return false;
    figureStart_ = count_;
    return true;
}

int GeoClipper::ClipSegment(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) const {
    auto code = [&](int32_t x, int32_t y) {
        return (x < xmin_ ? 1 : x > xmax_ ? 2 : 0) | (y < ymin_ ? 8 : y > ymax_ ? 4 : 0);
    };
    int c1 = code(*x1, *y1), c2 = code(*x2, *y2);
    for (int guard = 0; guard < 16; ++guard) {
        if (!(c1 | c2)) return 1;
        if (c1 & c2) return 0;
        bool firstEnd = c1 != 0;
        int c = firstEnd ? c1 : c2;
        double ax = *x1, ay = *y1, bx = *x2, by = *y2;
        int32_t x, y;
        if (c & 1) {
            x = xmin_;
            y = Round(ay + (xmin_ - ax) * (by - ay) / (bx - ax));
        } else if (c & 2) {
            x = xmax_;
            y = Round(ay + (xmax_ - ax) * (by - ay) / (bx - ax));
        } else if (c & 8) {
            y = ymin_;
            x = Round(ax + (ymin_ - ay) * (bx - ax) / (by - ay));
        } else {
            y = ymax_;
            x = Round(ax + (ymax_ - ay) * (bx - ax) / (by - ay));
        }
        if (firstEnd) {
            *x1 = x;
            *y1 = y;
            c1 = code(x, y);
        } else {
            *x2 = x;
            *y2 = y;
            c2 = code(x, y);
        }
    }
    return 0;
}

}  // namespace manualupdate
