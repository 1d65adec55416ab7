#pragma once

// The controls around the chart area, by the names the program's handlers
// reach them with: the tool bar along the top, and on the right the alert
// box with its counters, the own-ship sensor panel, depth, wind and the
// clock, and the status lines. Captions are the English defaults; the
// language step replaces them.

class QMainWindow;
class QWidget;

namespace mainwindow {

// Builds the panels into the window; returns the right-hand panel (MainPanel).
QWidget* BuildMainWindowPanels(QMainWindow& window);

// Width of the right-hand panel, pixels.
constexpr int kMainPanelWidth = 270;

}  // namespace mainwindow
