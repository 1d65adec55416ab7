#pragma once

// The settings the start brings into range before the program runs (the
// ship's dimensions, the stored dates, the waypoint standards and the
// routes' defaults), carried to the windows that show them: the data
// page's copy date, the waypoint list's "Info", the track and object
// selections. The windows made later take the same values when made.

namespace interaction::ui {
class WaypointListWindow;
}  // namespace interaction::ui
namespace mainwindow {
class SettingsPages;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;


// Runs once in the start's initial state, after the settings are loaded.
void ApplyInitialSettings(ProgramContext& context);

// The waypoint list's "Info" from [Setup] info_lane, checked and fixed
// with the autopilot function; a click is kept in the settings.
void ShowLegInfoSetting(interaction::ui::WaypointListWindow& list, ProgramContext& context);

// The data page's copy date from [Dialogs] copy_after; a date the mariner
// picks is kept in the settings.
void ConnectCopyDate(mainwindow::SettingsPages& pages, ProgramContext& context);

}  // namespace pelvo3
