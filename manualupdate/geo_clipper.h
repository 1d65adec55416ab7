#pragma once

// Clipping of screen geometry to a rectangle: closed polygons through four
// Sutherland-Hodgman stages (ymin, xmax, ymax, xmin) when closed, single
// segments by Cohen-Sutherland. Output goes into a buffer of fixed
// capacity; consecutive duplicate points are written once. A full buffer is
// reported (Full), never overrun.

#include <cstdint>
#include <vector>

namespace manualupdate {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

class GeoClipper {
public:
    explicit GeoClipper(uint32_t capacity) : capacity_(capacity) { out_.resize(capacity); }

    // The rectangle, and the first figure starting at the output index.
    bool SetRect(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, uint32_t start = 0);
    // A new figure at the output index (-1: where the output is).
    bool Begin(int64_t index = -1);
    // One point of a polygon; false once the buffer is full.
    bool AddPoint(int32_t x, int32_t y);
    // Closes the polygon through every stage and starts the next figure.
    bool Close();
    // 1 with the visible part written back, 0 when nothing is visible.
    int ClipSegment(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) const;
    // Room for n points written by the caller at the old count.
    bool Reserve(uint32_t n, uint32_t* index = nullptr);

    uint32_t Count() const { return count_; }
    uint32_t FigureStart() const { return figureStart_; }
    bool Full() const { return full_; }
    const ScreenPoint* Points() const { return out_.data(); }
    ScreenPoint* Points() { return out_.data(); }

private:
    bool Inside(int stage, int32_t x, int32_t y) const;
    ScreenPoint Crossing(int stage, const ScreenPoint& a, int32_t x, int32_t y) const;
    void Emit(int32_t x, int32_t y);

    uint32_t capacity_;
    std::vector<ScreenPoint> out_;
    uint32_t count_ = 0;
    uint32_t figureStart_ = 0;
    bool full_ = false;
    int32_t xmin_ = -1, ymin_ = -1, xmax_ = -1, ymax_ = -1;
    std::vector<ScreenPoint> input_;  // the points of the polygon being fed
};

}  // namespace manualupdate
