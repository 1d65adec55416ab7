#pragma once

// The overlay layers of what is being drawn or edited on the chart: the
// restriction line's rubber band, the cross-bearing constraint of a
// two-point figure, the last legs of a route being drawn with the next
// waypoint's number, the legs around a moved waypoint with its number or
// its turn and lane label, the open-waypoint panel, the line being drawn or
// edited, the preview of a two-point figure or area selection, and the mark
// being placed.
//
// The legs of a route being edited are drawn by the same leg, great-circle
// and wheel-over drawers as the routes on the chart, with the same settings,
// so a route looks the same while it is edited; only the turns next to the
// moving point are computed again here.

#include <optional>
#include <string_view>

#include "interaction/interaction_state.h"
#include "overlay/overlay_canvas.h"
#include "overlay/route_legs.h"
#include "overlay/wheel_over.h"
#include "shell/geometry/route_geometry.h"

namespace interaction {

struct EditOverlayInputs {
    bool lineBarShown = false;
    bool waypointGridHovered = false;
    int targetWaypoint = -1;  // route monitoring's target, for the turn-label ring
    int inTurn = 0;
    // The entered cross bearing (see CrossBearingOfText); 0 none.
    int crossBearing = 0;
    // WpErrPanel is shown now.
    bool openWaypointPanelShown = false;
    const QImage* symbolSheet = nullptr;
    // The settings the chart's routes are drawn with (which route is the
    // primary one, wheel-over distance, lanes shown, ...). The edit state's
    // point count and drags are filled in here.
    overlay::RouteLegSettings legs;
    // The wheel-over marker's settings (distance, night lines); its cursor
    // and hovered waypoint are filled in here.
    overlay::WheelOverSettings wheelOver;
    // The turn computation's program values (track control, minimum radius).
    shell::geometry::TurnContext turns;
};

struct EditOverlayResult {
    // Layer 21: show (true) or hide (false) WpErrPanel; empty: leave it.
    std::optional<bool> openWaypointPanel;
    // Layer 17 found a bearing of 361 or more: the edit box is cleared.
    bool clearCrossBearing = false;
};

// The first three characters of the cross-bearing box as a whole number;
// 0 when they hold none.
int CrossBearingOfText(std::string_view text);

// The point at the cursor's distance from the anchor on the reverse of the
// typed cross bearing b (1..360): the second point of a two-point figure
// whose first point lies on that bearing from it.
GeoPoint CrossBearingPoint(const GeoPoint& anchor, const GeoPoint& cursor, int b);

// Layer 17: with a cross bearing b (1..360) the figure's second point lies
// on the reverse bearing from its first point at the cursor's distance;
// cursorGeo, secondGeo and cursorPoint then stand there. A bearing of 361
// or more is cleared (*cross 0). True when the cursor was constrained.
bool ConstrainCrossBearing(InteractionState& s, chart::view::ChartViewport& view, int* cross);

// Whether WpErrPanel should change: shown while the route has an id, more
// than one waypoint and an open waypoint (a turn that cannot be drawn
// without a delay there), hidden otherwise. Empty when it stays as it is.
std::optional<bool> OpenWaypointPanelChange(const shell::R_typ* route, bool shown);

// The legs of the edited route that the editing layers draw (they follow
// the cursor): the chart's route drawing leaves them to these layers.
bool EditOverlayDrawsLeg(const InteractionState& s, const shell::R_typ& route, int leg);
// The waypoints of the route the chart's route drawing depends on: all but
// the last placed one of a route being drawn, whose turn follows the cursor.
int ChartLayerWaypoints(const InteractionState& s, const shell::R_typ& route);
// The waypoints a drag changes (the moving point, the courses and turns
// next to it): the chart's route drawing is not made again for them while
// the editing layers draw their legs. False when nothing is dragged.
bool DraggedWaypoints(const InteractionState& s, const shell::R_typ& route, int* from, int* to);
// Changes whenever the legs left to the editing layers change (the chart's
// route drawing is made again then).
uint64_t EditedLegsSignature(const InteractionState& s);

// Layers 16 to 24 over the work canvas.
EditOverlayResult PaintEditOverlays(overlay::OverlayCanvas& c, InteractionState& s, const EditOverlayInputs& in);

}  // namespace interaction
