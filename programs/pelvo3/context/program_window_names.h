#pragma once

// Names the program's own parts register their windows under, for the parts
// in other folders that look them up.

namespace pelvo3 {

// The waypoint list of the route worked on, by its registered name.
inline constexpr const char* kWaypointListWindow = "TWpDlg";

}  // namespace pelvo3
