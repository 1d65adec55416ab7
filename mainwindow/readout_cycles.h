#pragma once

// The right-hand panel's read-outs that change form on a click, by the
// names the window knows them by: the GPS panel and its large-figure form,
// and the cursor panel's four forms in turn. The caller arranges the
// sensor panels afterwards.

#include <string_view>

#include "mainwindow/commands/ebl_vrm.h"

namespace mainwindow {
class Controls;
}

namespace mainwindow::readoutcycles {

// The large-figure GPS panel shows or hides; the plain one stands in
// while it is hidden.
void ToggleGpsPanel(Controls& controls);

// The cursor panel's forms in turn: the plain panel (by the name given),
// then "CursPanelB", "CursPanelX", "CursPanelY" and back; with none shown
// the plain panel shows.
void NextCursorPanel(Controls& controls, std::string_view plainPanel);

// The bearing read-out's forms in turn: the plain row (by the name given),
// "BrgPanelX" (the values at a glance), "BrgPanelY" (the EBL and VRM typed
// in) and back; a form the window lacks is passed over. The typed form
// starts afresh: EBL 0.0 degrees, VRM 1 NM, the up-down as the EBL control
// pressed last and at 0, the edits saying so. Returns the form now shown;
// the typed one ends a running event mark's bearing (the mark stays).
enum class BearingForm { kPlain = 0, kGlance = 1, kTyped = 2 };
BearingForm NextBearingPanel(Controls& controls, std::string_view plainPanel, eblvrm::TypedBearing& typed);

}  // namespace mainwindow::readoutcycles
