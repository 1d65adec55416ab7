#pragma once

// The overlay layers of what is being drawn or edited on the chart: the
// restriction line's rubber band, the cross-bearing constraint of a
// two-point figure, the last legs of a route being drawn with the next
// waypoint's number, the legs around a moved waypoint with its number or
// its turn and lane label, the line being drawn or edited, the preview of a
// two-point figure or area selection, and the mark being placed.

#include "interaction/interaction_state.h"
#include "overlay/overlay_canvas.h"

namespace interaction {

struct EditOverlayInputs {
    bool lineBarShown = false;
    bool waypointGridHovered = false;
    bool primaryRoute = true;  // the edited route is the primary route
    int targetWaypoint = -1;   // route monitoring's target, for the turn-label ring
    int inTurn = 0;
    int crossBearing = 0;  // the first three characters of edCross as a number
    const QImage* symbolSheet = nullptr;
};

// Layer 17: with a cross bearing b (1..360) the figure's second point lies
// on the reverse bearing from its first point at the cursor's distance;
// cursorGeo, secondGeo and cursorPoint then stand there. A bearing of 361
// or more is cleared (*cross 0). True when the cursor was constrained.
bool ConstrainCrossBearing(InteractionState& s, chart::view::ChartViewport& view, int* cross);

// Layers 16 to 24 over the work canvas.
void PaintEditOverlays(overlay::OverlayCanvas& c, InteractionState& s, const EditOverlayInputs& in);

}  // namespace interaction
