#pragma once

// Names the program's own parts register their windows under, for the parts
// in other folders that look them up.

namespace pelvo3 {

// The waypoint list of the route worked on, by its registered name.
inline constexpr const char* kWaypointListWindow = "TWpDlg";

// The settings pages (the tool dialog), by their registered name.
inline constexpr char kSettingsPagesWindow[] = "ToolDlg";

// The route-monitoring panel of the main window, by its object name.
inline constexpr char kMonitorPanel[] = "WpPanel";

}  // namespace pelvo3
