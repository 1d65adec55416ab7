#include "shell/cycles/chart_cursor.h"

namespace cycles {

namespace {

constexpr int32_t kEdge = 20;
constexpr int32_t kCorner = 200;
constexpr int32_t kTopCorner = 267;

int32_t ToolCursor(const ChartCursorInput& in) {
    if (in.moveObject) return in.moveObjectArea ? kCursorDeleteArea : kCursorDrag;
    if (in.restrictionDrawing) return kCursorDeleteArea;
    if (in.query) return kCursorHelp;
    if (in.routeIndex) return kCursorArrow;
    if (in.drawingMode == 1 || in.drawingMode == 3 || in.drawingMode == 5 || in.drawingMode == 7) return kCursorDelete;
    if (in.drawingMode == 2) return kCursorHook;
    if (in.trackCut) return kCursorCut;
    if (in.trackColour) return kCursorDrag;
    if (in.symbolEditing) return kCursorArrow;
    if (in.symbolMoving) return in.symbolPicked ? kCursorDrag : kCursorArrow;
    if (in.picking) return in.picked ? kCursorDrag : kCursorArrow;
    if (in.lineEditMode == 1 || in.lineEditMode == 3) return kCursorHook;
    if (in.lineEditMode == 2 && in.routePickArmed) return kCursorHook;
    if (in.routeMode == 2 || in.routeMode == 3 || in.lineEditMode == 2 || in.lineEditMode == 3) return kCursorArrow;
    if (in.dragArmed) return kCursorDrag;
    return kCursorEcdis;
}

}  // namespace

int32_t SelectChartCursor(const ChartCursorInput& in) {
    const bool leftEdge =
        in.x < kEdge ||
        (in.x < 48 && ((in.routeBar && in.y < 420) || (in.symbolBar && in.y < 804) || (in.lineBar && in.y < 488)));
    if (leftEdge) return in.y < kCorner ? kCursorMoveNW : (in.y > in.height - kCorner ? kCursorMoveSW : kCursorMoveW);
    if (in.x > in.width - kEdge)
        return in.y < kCorner ? kCursorMoveNE : (in.y <= in.height - kCorner ? kCursorMoveE : kCursorMoveSE);
    if (in.y < kEdge && !in.onNotice)
        return in.x < kTopCorner ? kCursorMoveNW : (in.x <= in.width - kTopCorner ? kCursorMoveN : kCursorMoveNE);
    if (in.y > in.height - kEdge || in.bottomDialogTop - 40 < in.y)
        return in.x < kTopCorner ? kCursorMoveSW : (in.x <= in.width - kTopCorner ? kCursorMoveS : kCursorMoveSE);

    int32_t cursor = ToolCursor(in);
    // The arrow stays only while an edited object has nothing picked.
    if (cursor == kCursorArrow && !((in.routeMode == 3 || in.lineEditMode == 3) && in.nothingPicked))
        cursor = kCursorDrag;
    if (in.ecsOnce && cursor == kCursorEcdis) cursor = kCursorEcs;
    return cursor;
}

}  // namespace cycles
