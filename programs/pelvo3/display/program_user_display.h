#pragma once

// The User button: back to the display the mariner chose with the detail
// buttons (base, standard or one of the three user settings), as the
// settings keep it in the display state byte, with the magnification kept
// for the user display. Unless the choice holds the paper-chart symbols, the
// AIO bases bring back their Admiralty Information Overlay as the mariner
// last left it. Main thread only.

namespace mainwindow {
class Controls;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

// "UserExecute". Nothing changes while the chart views cannot take it.
void UserDisplay(ProgramContext& context, mainwindow::Controls& controls);

}  // namespace pelvo3
