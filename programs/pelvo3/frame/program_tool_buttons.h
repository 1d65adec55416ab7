#pragma once

// The bridge-tool buttons of the tool bar (their side-bar twins end in
// "2"): "Overlay" (the radar picture), "Conning" (the conning display),
// "Bearing" (the bearing tool), "EventMark" (an event mark or man overboard
// at the own ship) and "Pos." (the position dialog). A click runs the
// button's command from the command registry, the same command the keys
// and the function keyboard run, so the button shows the state the command
// leaves. The right button: the bearing list on "Bearing", a mark without a
// bearing on "EventMark", the radar's video input (or the picture-in-picture
// program's picture) on "Overlay"; any button but the left on "Conning": the
// anchor watch. Main thread only.

#include "mainwindow/tool_bar_buttons.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

inline constexpr mainwindow::ToolButton kToolButtons[] = {
    {"RadarBtn", "Overlay", "Radar overlay", "RadarExecute"},
    {"ConningBtn", "Conning", "Conning display", "ConningBtnClick"},
    {"BearingBtn", "Bearing", "Bearing and distance (right button: bearing list)", "BearingExecute"},
    {"EventMarkBtn", "EventMark", "Event mark or MOB", "EventMarkExecute"},
    {"btnPosition", "Pos.", "Show position dialog", "btnPositionClick"},
};

// The buttons on the top tool bar, up, after the target buttons. Once;
// the frame gives the side bar their twins.
void BuildToolButtons(mainwindow::MainWindow& window, const ProgramContext& context);

}  // namespace pelvo3
