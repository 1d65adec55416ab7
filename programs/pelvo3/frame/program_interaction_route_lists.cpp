// The route and point lists beside the edit, and the search patterns stored as objects.
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/frame/program_interaction_host.h"

#include <algorithm>
#include <charconv>
#include <signal.h>
#include <syslog.h>

#include "interaction/chart_click.h"
#include "interaction/route_loading.h"
#include "mainwindow/commands/data_transfer.h"
#include "userobjects/ui/past_tracks_window.h"
#include "interaction/ui/waypoint_list_window.h"
#include "mainwindow/window_names.h"
#include "userobjects/ui/point_list_window.h"
#include "mainwindow/main_window.h"
#include "platform/geodesy/geodesy.h"
#include "shell/globals.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/object_info.h"
#include "programs/pelvo3/routes/program_route_planning.h"
#include "programs/pelvo3/context/program_mariner_objects.h"

namespace pelvo3 {

// A stored route is picked on the chart or by name: the route list opens
// with the routes while the pick lasts and goes when it ends.
void ProgramInteraction::ShowRouteListForPick() {
    if (!context_.userObjects) return;
    if (state_.selectMode == 2) {
        context_.userObjects->OpenWindow(QStringLiteral("routes"));
    } else if (context_.windows) {
        context_.windows->Hide(mainwindow::windowname::kRouteList);
    }
}

void ProgramInteraction::ToggleWaypointList() {
    if (!context_.windows || !context_.windows->IsRegistered(kWaypointListWindow)) return;
    const QWidget* shown = context_.windows->Find(kWaypointListWindow);
    const bool show = !(shown && shown->isVisible());
    if (show) {
        context_.windows->Show(kWaypointListWindow);
        RefreshWaypointList();
    } else {
        context_.windows->Hide(kWaypointListWindow);
    }
    SetButtonDown("btnCalcRt", show);
}

void ProgramInteraction::ChooseEtaCheckPoint(int point) {
    Sync();
    interaction::InteractionState& s = state_;
    if (s.toWaypoint == -1) s.toWaypoint = s.fromWaypoint;
    interaction::EtaCheckClick(point, &s.etaCheckFrom, &s.etaCheckTo, s.fromWaypoint, s.toWaypoint);
    if (host_) host_->SetShown("pnChkWp", s.etaCheckFrom != -1 && s.etaCheckTo != -1);
    s.redrawRequested = true;
    WriteBackMonitoring();
    if (window_) window_->Overlay().update();
}

bool ProgramInteraction::StoreSarObject(const std::vector<GeoPoint>& points, bool route, int colour) {
    if (!clicks_ || points.size() < 2 || points.size() > static_cast<size_t>(shell::kRouteMaxWaypoints)) return false;
    Sync();
    interaction::InteractionState& s = state_;
    // Stored as drawing stores them, on a scratch route: the routes in use stay as they are.
    auto scratch = std::make_unique<shell::R_typ>();
    shell::R_typ* const edited = s.editedRoute;
    const int pointCount = s.pointCount;
    const int32_t objectId = s.editedObjectId;
    const int lineType = s.lineType;
    const int lineColour = s.lineColour;
    s.editedRoute = scratch.get();
    s.lineType = 0;
    s.lineColour = std::clamp(colour, 1, 6);
    bool stored = true;
    for (size_t i = 0; i < points.size() && stored; ++i) {
        s.pointCount = static_cast<int>(i) + 1;
        stored = clicks_->editor().CreateUserObjectAt(
            points[i], (route ? interaction::kCreateRoute : interaction::kCreateLine) + interaction::kSarOffset, false);
    }
    s.editedRoute = edited;
    s.pointCount = pointCount;
    s.editedObjectId = objectId;
    s.lineType = lineType;
    s.lineColour = lineColour;
    s.redrawRequested = true;
    if (window_) window_->Overlay().update();
    return stored;
}

void ProgramInteraction::SyncPointList() {
    userobjects::PointListTarget& t = pointListTarget_;
    t.route = state_.lineEditMode < 2;
    t.activeRoute = context_.records.editedRoute;
    t.selectedLine = &state_.editedObjectId;
    t.lineColourCode = state_.lineColour;
    t.newObjectPointCount = &state_.pointCount;  // the points of the object being drawn so far
    t.routeSync = context_.userObjects && context_.userObjects->store() && context_.userObjects->store()->routeSync;
}

void ProgramInteraction::RefreshWaypointList() {
    SyncPointList();
    if (auto* points = context_.windows ? context_.windows->Find<userobjects::ui::PointListWindow>(
                                              mainwindow::windowname::kPointList)
                                        : nullptr;
        points && points->isVisible())
        points->Refill();

    auto* list = context_.windows ? context_.windows->Find<interaction::ui::WaypointListWindow>(kWaypointListWindow)
                                  : nullptr;
    shell::R_typ* route = context_.records.editedRoute;
    if (!route) return;
    if (context_.routePlanning)
        context_.routePlanning->RefreshRouteTable(*route, list);
    else if (list && list->isVisible())
        list->ShowRoute(*route);
}

void ProgramInteraction::RefreshWaypointRow(int index) {
    shell::R_typ* route = context_.records.editedRoute;
    auto* list = context_.windows ? context_.windows->Find<interaction::ui::WaypointListWindow>(kWaypointListWindow)
                                  : nullptr;
    if (!route || !list || !list->isVisible()) return;
    if (context_.routePlanning) context_.routePlanning->RefreshRow(*route, index, list);
    else list->RefreshRow(*route, index);
}

}  // namespace pelvo3
