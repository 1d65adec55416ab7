#pragma once

// The editing overlays in the running program: the route drawing settings,
// display measures, colours and symbol sheet of the chart's own overlay (so
// a route being edited is drawn as the chart draws it), the monitored route's
// target, and the open-waypoint panel WpErrPanel that the overlays and the
// main cycle show and hide.

#include "interaction/edit_overlay.h"

class QMainWindow;
class QPainter;
class QWidget;
namespace shell {
struct SettingsRecord;
}  // namespace shell

namespace pelvo3 {

struct ProgramContext;

// `window` is the program's main window throughout.
// Paints the editing layers over the chart area. `in` holds what the
// interaction reads of the window (line bar, cross bearing, route buttons);
// the rest is filled here. The cross-bearing box is cleared and WpErrPanel
// shown or hidden as the layers ask.
void PaintProgramEditOverlay(QPainter& painter, ProgramContext& context, QMainWindow& window,
                             interaction::InteractionState& state, interaction::EditOverlayInputs in);

// The main cycle's rule: WpErrPanel shows while the active route has an id,
// more than one waypoint and an open waypoint, else it is hidden.
void UpdateOpenWaypointPanel(QMainWindow& window, const shell::R_typ* activeRoute, int colourScheme);

// A route being drawn that carries no route defaults (lane, turn radius,
// speed) takes the program's, as it would from the store once reloaded, so
// its legs show their lanes, turns and speeds while it is drawn.
void FillDrawnRouteDefaults(shell::R_typ* route, const shell::SettingsRecord& settings);

// The window's WpErrPanel, made (hidden) when the window has none.
QWidget* OpenWaypointPanel(QMainWindow& window, int colourScheme);

}  // namespace pelvo3
