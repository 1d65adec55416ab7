#pragma once

// The main window's switches and the panels that float over the chart, by
// the names the program reaches them with: the "Hide" switches of the tool
// bars and the right-hand panel, the vertical tool bar with its twin
// buttons, the compact cursor panel that stands in for the right-hand
// panel, the logo, the symbol-set buttons, the notice bar, the standby and
// service-mode panels, the keyboard help, the function keyboard's EBL and
// VRM read-outs, the bearing tool's panels, the bearing variants of the
// right-hand panel, the GPS panel's large form and the cursor panel's other
// forms, the ETA and speed-to-go check with its four pages and the
// brilliance panel.
// All start hidden except the switches; the program shows them. Captions are the English defaults; the language step replaces them.

class QMainWindow;
class QToolBar;
class QWidget;

namespace mainwindow {

void BuildFramePanels(QMainWindow& window);

// Puts a floating panel (standby, service mode) immediately left of the main
// panel "MainDock", or at the window's right edge while that is hidden; its
// top stays where the layout put it.
void PlaceBesideMainPanel(const QWidget& window, QWidget& panel);

// Gives each button of the horizontal tool bar that has none a twin on the
// vertical one (its name with a "2"): a click on the twin presses the
// original, and the twin follows the original's state. A twin starts with
// the original's picture (icon, font and marks). Buttons added to the
// horizontal bar later get theirs on the next call.
void MirrorToolBarButtons(QToolBar& top, QToolBar& side);

}  // namespace mainwindow
