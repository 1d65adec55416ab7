#pragma once

// Which cursor the chart shows where the pointer stands: the move arrows
// along the edges (the chart pans that way), the cursors of the tool in
// use, and the plain chart cross. Numbers are the screen cursor numbers the
// start-up loads (9 "ECDIS", 17 "ECS", 18..25 the move arrows "MOVEN" ..
// "MOVENW", 5 "DELETE", 6 "CUT", 7 "HOOK", 8 "DELAREA"); negative numbers
// are the toolkit's own: -2 arrow, -12 drag, -20 help.

#include <cstdint>

namespace cycles {

enum ChartCursorNumber : int32_t {
    kCursorArrow = -2,
    kCursorDrag = -12,
    kCursorHelp = -20,
    kCursorDelete = 5,
    kCursorCut = 6,
    kCursorHook = 7,
    kCursorDeleteArea = 8,
    kCursorEcdis = 9,
    kCursorEcs = 17,
    kCursorMoveN = 18,
    kCursorMoveNE = 19,
    kCursorMoveE = 20,
    kCursorMoveSE = 21,
    kCursorMoveS = 22,
    kCursorMoveSW = 23,
    kCursorMoveW = 24,
    kCursorMoveNW = 25,
};

struct ChartCursorInput {
    int32_t x = 0, y = 0;           // pointer over the chart panel
    int32_t width = 0, height = 0;  // of the chart panel
    bool routeBar = false, symbolBar = false, lineBar = false;
    bool onNotice = false;              // the pointer is on a notice box at the top
    int32_t bottomDialogTop = 1 << 30;  // top of a docked dialog covering the chart's bottom
    // Tools, in the order they decide.
    bool moveObject = false;
    bool moveObjectArea = false;  // the move tool's area setting
    bool restrictionDrawing = false;
    bool query = false;
    bool routeIndex = false;
    int32_t drawingMode = 0;  // 1, 3, 5, 7 delete; 2 hook
    bool trackCut = false;
    bool trackColour = false;
    bool symbolEditing = false;
    bool symbolMoving = false, symbolPicked = false;
    bool picking = false, picked = false;  // bearing list or calculator picking
    int32_t lineEditMode = 0;
    bool routePickArmed = false;
    int32_t routeMode = 0;
    bool dragArmed = false;
    // What is picked while an object is edited: waypoint, leg, line point (-1 none).
    bool nothingPicked = true;
    bool ecsOnce = false;  // show "ECS" instead of "ECDIS" once
};

int32_t SelectChartCursor(const ChartCursorInput& in);

}  // namespace cycles
