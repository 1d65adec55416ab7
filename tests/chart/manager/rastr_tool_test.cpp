#include <gtest/gtest.h>

#include <cstring>

#include "chart/manager/rastr_tool.h"

using namespace chart::manager;

namespace {

using Outline = std::vector<RastrPoint>;

// Outlines of a region's rectangles; empty when the tool refuses.
std::vector<Outline> Outlines(const std::vector<RegionRect>& rects, bool* filled = nullptr) {
    CRastrTool tool;
    const bool ok = FillRastrToolFromRects(rects, &tool);
    if (filled) *filled = ok;
    int32_t n = 0, total = 0;
    const int32_t* counts = nullptr;
    const RastrPoint* points = nullptr;
    std::vector<Outline> out;
    if (!tool.GetPolygons(&n, &counts, &points, &total)) return out;
    for (int32_t i = 0, at = 0; i < n; at += counts[i], ++i) out.emplace_back(points + at, points + at + counts[i]);
    return out;
}

TEST(RastrTool, OutlineCases) {
    struct Case {
        const char* name;
        std::vector<RegionRect> rects;
        std::vector<Outline> outlines;
    } cases[] = {
        {"one rectangle", {{0, 0, 10, 10}}, {{{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}}}},
        {"side by side",
         {{0, 0, 10, 10}, {20, 0, 30, 10}},
         {{{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}}, {{20, 10}, {30, 10}, {30, 0}, {20, 0}, {20, 10}}}},
        {"touching bands",
         {{0, 0, 10, 10}, {0, 10, 20, 20}},
         {{{0, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}, {0, 20}}}},
        {"square ring",
         {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}},
         {{{20, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 20}},
          {{0, 30}, {30, 30}, {30, 20}, {30, 10}, {30, 0}, {0, 0}, {0, 10}, {0, 20}, {0, 30}}}},
        {"gap between bands",
         {{0, 0, 10, 10}, {0, 20, 10, 30}},
         {{{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}}, {{0, 30}, {10, 30}, {10, 20}, {0, 20}, {0, 30}}}},
    };
    for (const Case& c : cases) {
        bool filled = false;
        EXPECT_EQ(Outlines(c.rects, &filled), c.outlines) << c.name;
        EXPECT_TRUE(filled) << c.name;
    }
}

TEST(RastrTool, BadInput) {
    bool filled = true;
    Outlines({{20, 0, 30, 10}, {0, 0, 10, 10}}, &filled);  // right to left
    EXPECT_FALSE(filled);
    CRastrTool tool;
    EXPECT_FALSE(tool.AddRun(0, 5, 5));
    EXPECT_FALSE(tool.AddRun(0, 6, 5));
    EXPECT_FALSE(FillRastrToolFromRects({}, &tool));
    EXPECT_FALSE(tool.EndLines());
    EXPECT_TRUE(tool.AddRun(0, 0, 5));
    int32_t n = 7, total = 7;
    EXPECT_FALSE(tool.GetPolygons(&n, nullptr, nullptr, &total));  // one line only
    EXPECT_EQ(n, 0);

    // RGNDATA with a count beyond its size is refused; a good one works.
    std::vector<uint8_t> rgn(32 + 16, 0);
    uint32_t count = 2;
    std::memcpy(rgn.data() + 8, &count, 4);
    EXPECT_FALSE(FillRastrToolFromRegion(rgn.data(), rgn.size(), &tool));
    count = 1;
    std::memcpy(rgn.data() + 8, &count, 4);
    const int32_t rect[4] = {0, 0, 10, 10};
    std::memcpy(rgn.data() + 32, rect, 16);
    CRastrTool fresh;
    EXPECT_TRUE(FillRastrToolFromRegion(rgn.data(), rgn.size(), &fresh));
    EXPECT_TRUE(fresh.GetPolygons(&n, nullptr, nullptr, &total));
    EXPECT_EQ(total, 5);
    EXPECT_FALSE(FillRastrToolFromRegion(nullptr, 0, &fresh));
}

}  // namespace
