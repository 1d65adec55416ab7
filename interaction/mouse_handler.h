#pragma once

// The chart's mouse: a press clicks at once (the release only counts as
// operator activity), and every move keeps the cursor position, finds the
// lights, labels and route waypoints under the cursor for the overlay, lets
// the point or handle being edited follow the cursor and decides whether the
// overlay is repainted now.

#include "chart/view/chart_viewport.h"
#include "interaction/chart_click.h"
#include "interaction/chart_host.h"
#include "interaction/interaction_state.h"

namespace interaction {

// Hover: strictly less than this many pixels in x and in y.
constexpr int kHoverTolerance = 20;

class MouseHandler {
public:
    MouseHandler(InteractionState& state, chart::view::ChartViewport& view, ChartHost& host, ChartClickHandler& clicks)
        : s_(state), view_(view), host_(host), clicks_(clicks) {}

    void MouseDown(MouseButton button, int x, int y) { clicks_.ChartClick(true, button, x, y); }
    void MouseUp() { host_.NoteOperatorActivity(); }
    // True when the overlay was painted at once.
    bool MouseMove(int x, int y);

private:
    void Hover();
    void Drags();
    bool RepaintNow();

    InteractionState& s_;
    chart::view::ChartViewport& view_;
    ChartHost& host_;
    ChartClickHandler& clicks_;
    bool vertexDragged_ = false;     // a manual update's vertex followed this move
    bool cameraAimFollows_ = false;  // the camera's aiming point followed this move
};

}  // namespace interaction
