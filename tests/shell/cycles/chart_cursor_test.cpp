// The chart's cursor: move arrows along the edges and corners, the tool
// cursors in their order, the arrow that becomes the drag cursor unless an
// edited object has nothing picked, and the one-time "ECS" cursor.
#include <gtest/gtest.h>

#include "shell/cycles/chart_cursor.h"

namespace {

using namespace cycles;

ChartCursorInput At(int32_t x, int32_t y) {
    ChartCursorInput in;
    in.x = x;
    in.y = y;
    in.width = 1000;
    in.height = 800;
    return in;
}

TEST(ChartCursor, EdgesAndCorners) {
    struct Case {
        int32_t x, y, cursor;
    } cases[] = {
        {10, 100, kCursorMoveNW}, {10, 400, kCursorMoveW},   {10, 700, kCursorMoveSW}, {990, 100, kCursorMoveNE},
        {990, 600, kCursorMoveE}, {990, 601, kCursorMoveSE}, {500, 10, kCursorMoveN},  {100, 10, kCursorMoveNW},
        {500, 790, kCursorMoveS}, {500, 400, kCursorEcdis},
    };
    for (const Case& c : cases) EXPECT_EQ(SelectChartCursor(At(c.x, c.y)), c.cursor) << c.x << "," << c.y;

    ChartCursorInput bar = At(30, 300);
    bar.routeBar = true;
    EXPECT_EQ(SelectChartCursor(bar), kCursorMoveW);
    ChartCursorInput notice = At(500, 10);
    notice.onNotice = true;
    EXPECT_EQ(SelectChartCursor(notice), kCursorEcdis);
    ChartCursorInput dialog = At(500, 500);
    dialog.bottomDialogTop = 520;
    EXPECT_EQ(SelectChartCursor(dialog), kCursorMoveS);
}

TEST(ChartCursor, ToolsAndTheArrowRule) {
    ChartCursorInput in = At(500, 400);
    in.query = true;
    EXPECT_EQ(SelectChartCursor(in), kCursorHelp);
    in = At(500, 400);
    in.drawingMode = 3;
    EXPECT_EQ(SelectChartCursor(in), kCursorDelete);
    in = At(500, 400);
    in.routeMode = 3;  // an edited route with nothing picked keeps the arrow
    EXPECT_EQ(SelectChartCursor(in), kCursorArrow);
    in.nothingPicked = false;
    EXPECT_EQ(SelectChartCursor(in), kCursorDrag);
    in = At(500, 400);
    in.ecsOnce = true;
    EXPECT_EQ(SelectChartCursor(in), kCursorEcs);
}

}  // namespace
