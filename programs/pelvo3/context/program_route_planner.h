#pragma once

// Route planning as the other parts use it: the waypoint editor and its
// clock, the ETA list, the editor's table and the search-and-rescue dialog.
// The context holds it while route planning runs.

#include "programs/pelvo3/context/program_route_services.h"

namespace routeplanning {
class EtaList;
}
namespace interaction::ui {
class WaypointListWindow;
}
namespace shell {
struct R_typ;
}

namespace pelvo3 {

class RoutePlanner : public WaypointEditing {
public:
    // The editor's controls of a waypoint list window just made.
    virtual void WireWaypointEditor(interaction::ui::WaypointListWindow& list) = 0;
    // The route's legs and ETAs again, the editor's table refilled when it
    // shows; false when the route has no waypoints.
    virtual bool RefreshRouteTable(shell::R_typ& route, interaction::ui::WaypointListWindow* list) = 0;
    virtual void RefreshRow(shell::R_typ& route, int index, interaction::ui::WaypointListWindow* list) = 0;
    // The search-and-rescue dialog shown, or hidden when shown; true when it ends shown.
    virtual bool ToggleSar() = 0;
    virtual void ToggleEtaList() = 0;
    virtual void UpdateEtaList() = 0;
    virtual const routeplanning::EtaList& EtaState() const = 0;

protected:
    ~RoutePlanner() override = default;
};

}  // namespace pelvo3
