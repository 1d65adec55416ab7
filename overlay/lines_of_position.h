#pragma once

// The navigation calculator's lines of position on the chart: three
// bearing lines with an arrow or end circle and three distance circles,
// each with its value and observation time. Slots 0 to 5 are the fixed
// lines (chart layer), slot 6 to 11 the same lines while being placed
// (overlay pass).

#include <QPoint>

#include <array>
#include <string>

#include "overlay/overlay_canvas.h"

namespace overlay {

struct LopSlot {
    GeoPoint start, end;      // a latitude of 0: empty
    float bearing = 0;        // the arrow's direction, degrees
    bool circleMark = false;  // a small circle at the start instead of the arrow
};

struct LinesOfPosition {
    std::array<LopSlot, 12> slot{};  // by slot number
    std::array<bool, 6> shown{};     // the calculator's check boxes
    std::array<std::string, 6> values;
    std::array<std::string, 6> times;  // masked " hh:mm"
    bool extend = false;               // bearing lines across the chart
    // Written: the screen ends of each slot as drawn last.
    std::array<QPoint, 12> screenStart{}, screenEnd{};
};

// The six lines of slot k .. k + 5 (k 0 or 6), moved by (dx, dy).
void DrawLinesOfPosition(OverlayCanvas& c, LinesOfPosition& lines, int k, int dy = 0, int dx = 0);

}  // namespace overlay
