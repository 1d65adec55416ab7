#pragma once

// The right-hand panel's read-outs that change form on a click, by the
// names the window knows them by: the GPS panel and its large-figure form,
// and the cursor panel's four forms in turn. The caller arranges the
// sensor panels afterwards.

#include <string_view>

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

}  // namespace mainwindow::readoutcycles
