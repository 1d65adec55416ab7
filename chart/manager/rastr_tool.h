#pragma once
// Outlines of a raster area: horizontal runs, scan line by scan line, become
// closed outline polygons (holes traced the other way round), so that an
// area can be outlined with polylines instead of rectangle by rectangle.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace chart::manager {

struct RastrPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const RastrPoint&, const RastrPoint&) = default;
};

class CRastrTool {
public:
    CRastrTool() = default;
    ~CRastrTool() { Clear(); }

    void Clear();
    // Run [x1, x2) on scan line y. False when x1 >= x2 (nothing added) or
    // when the run does not start after the previous run of its line (added
    // all the same).
    bool AddRun(int32_t y, int32_t x1, int32_t x2);
    // The next run begins a new scan line even on the same y.
    void ForceNewLine() { newLine_ = true; }
    // Closes the open block (needs two lines or more).
    bool EndLines();
    // Closes the last block and collects all outlines; the arrays stay valid
    // until the next call, Clear or destruction.
    bool GetPolygons(int32_t* outlineCount, const int32_t** counts, const RastrPoint** points, int32_t* totalPoints);

    struct EndRef {
        int32_t run = -1;
        uint8_t side = 0;  // 0 left, 1 right
    };

private:
    struct Run {
        int32_t y = 0;
        int32_t x1 = 0;
        EndRef leftLink;
        uint8_t leftVisited = 0;
        int32_t x2 = 0;
        EndRef rightLink;
        uint8_t rightVisited = 0;
    };
    struct Vertex {
        int32_t x, y, next;
    };
    struct Outline {
        int32_t count, first;
    };

    EndRef& LinkOf(EndRef end);
    void Link(EndRef from, EndRef to) { LinkOf(from) = to; }
    void TopClose(int32_t r) { Link({r, 1}, {r, 0}); }
    void BottomClose(int32_t r) {
        Link({r, 0}, {r, 1});
        starts_.push_back({r, 0});
    }
    void LinkLines(int32_t uStart, int32_t uEnd, int32_t lStart, int32_t lEnd);
    void CloseBlock();

    int32_t state_ = 0;
    bool newLine_ = true;
    std::vector<Run> runs_;
    int32_t lines_[3] = {-1, -1, -1};  // before previous, previous, current
    std::vector<EndRef> starts_;
    std::vector<Vertex> vertices_;
    std::vector<Outline> outlines_;
    std::vector<RastrPoint> resultPoints_;
    std::vector<int32_t> resultCounts_;
};

struct RegionRect {
    int32_t left, top, right, bottom;
};

// Feeds the rectangles of a region (banded, top to bottom, left to right).
bool FillRastrToolFromRects(const std::vector<RegionRect>& rects, CRastrTool* tool);
// The rectangles of an RGNDATA block: 32-byte header (rectangle count at
// 8), then the rectangles; false for no rectangles or a count beyond the
// block's size.
bool RegionDataRects(const uint8_t* regionData, size_t size, std::vector<RegionRect>* rects);
// The same fed to the tool.
bool FillRastrToolFromRegion(const uint8_t* regionData, size_t size, CRastrTool* tool);

}  // namespace chart::manager
