#pragma once

// The reset of the whole display: everything back to the plain chart,
// north up. The windows and panels over the chart close, the hidden tool
// bar and right-hand panel come back, the overlays (radar, AIS, ARPA,
// NAVTEX, weather) go off, an open route, symbol or line edit is finished,
// the shown tracks and mariner objects are hidden, the supplementary chart
// products are switched off and the chart turns north up.
//
// The right button on a Std button ("StdBtn", its twin and the small one
// over the hidden tool bar) runs it ("ResetDisplay"); the standard display
// run by the program itself (without a button) runs it after selecting the
// standard display. Main thread only.

namespace mainwindow {
class Controls;
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

// The reset, as one change of the main view: the chart is drawn once at the
// end, also when a step fails (the command's edge counts the failure).
void ResetDisplay(ProgramContext& context, mainwindow::Controls& controls);

// The standard display category; the mariner's user display choice stays
// as it is stored, for the User button to bring back. Without a sender (the
// program selects it) the display is reset as well.
void StandardDisplay(ProgramContext& context, mainwindow::Controls& controls, bool sender);

// Registers "ResetDisplay" and lets the right button on the Std buttons run it.
void ConnectDisplayReset(mainwindow::MainWindow& window);

}  // namespace pelvo3
