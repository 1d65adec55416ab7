#pragma once

// The target display buttons of the tool bar: "Ais", "Arpa1" and "Arpa2"
// (their side-bar twins end in "2"). Each shows or hides its kind of target
// on the chart, and the target window goes when the target it shows is of
// the kind switched off. A right click on an ARPA button makes that radar
// the active one, marked by the pair's picture; a right click on "Ais"
// opens the AIS list (the targets glue watches for it). Main thread only.

#include <string>

namespace mainwindow {
class Controls;
class MainWindow;
}  // namespace mainwindow
class QWidget;
struct ProgramContext;

namespace pelvo3 {

// The picture the ARPA buttons show: the active radar's pair the selected one.
inline constexpr const char* kArpaPicture = "imageIndex";
inline constexpr int kArpaSelectedPicture = 36, kArpaPlainPicture = 19;

// The buttons on the top tool bar, down from the start (every target is
// drawn), with their commands "AisExecute", "Arpa1Execute" and
// "Arpa2Execute". Once; the frame gives the side bar their twins.
void BuildTargetButtons(mainwindow::MainWindow& window);

// What "AisExecute", "Arpa1Execute" or "Arpa2Execute" does after its
// button changed, for the keys that reach it through the interaction.
void TargetButtonCommand(ProgramContext& context, mainwindow::Controls& controls, const std::string& name);

// The ARPA pairs' pictures for the active radar (1 or 2).
void ShowActiveRadar(QWidget& window, bool radar1);

}  // namespace pelvo3
