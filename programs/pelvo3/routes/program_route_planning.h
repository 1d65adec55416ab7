#pragma once

// Route planning in the running program: the waypoint editor's route
// times, lane switch, required arrival, index minimum and keyboard; the
// ETA list window beside the route monitor; the search-and-rescue dialog
// with its pattern preview and search grids over the chart and its
// "Route" and "Line"; the routes' time markers; the rendezvous points of
// the targets on the monitored route, hovered and held with the mouse.
// Main thread only.

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_route_planner.h"
#include "platform/win/ole_date.h"
#include "routeplanning/eta_list.h"
#include "routeplanning/rendezvous.h"
#include "routeplanning/route_times.h"
#include "routeplanning/search_pattern.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}
namespace overlay {
struct OverlayCanvas;
}
namespace interaction::ui {
class WaypointListWindow;
}
namespace shell {
struct R_typ;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramRoutePlanning : public QObject, public shell::HookOwner, public RoutePlanner {
public:
    static constexpr const char* kRendezvousPointer = "rendezvous";
    static constexpr const char* kSarWindow = "TSarDlg";
    static constexpr const char* kEtaListWindow = "TEtaList";
    static constexpr int kLayerRendezvous = 35;

    explicit ProgramRoutePlanning(ProgramContext& context);
    ~ProgramRoutePlanning() override;
    ProgramRoutePlanning(const ProgramRoutePlanning&) = delete;
    ProgramRoutePlanning& operator=(const ProgramRoutePlanning&) = delete;

    // The windows, the overlay layers and the rendezvous pointer go in.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();
    // Every second: the ETA list while it shows.
    void SecondTick();

    // The waypoint editor's controls wired (when the window is made).
    void WireWaypointEditor(interaction::ui::WaypointListWindow& list) override;
    // The legs and ETAs of the route again and the editor's table refilled
    // when it shows; false when the route has no waypoints.
    bool RefreshRouteTable(shell::R_typ& route, interaction::ui::WaypointListWindow* list) override;
    // One row again: the waypoint's leg recomputed and its row refilled.
    void RefreshRow(shell::R_typ& route, int index, interaction::ui::WaypointListWindow* list) override;
    // The index up-down of the editor: the leg's cross-track limit, taken
    // only while the route is drawn or edited.
    bool SetLegIndex(int waypoint, int lane, interaction::ui::WaypointListWindow* list);

    // Shows the search-and-rescue dialog, or hides it when shown.
    bool ToggleSar() override;
    // Shows the ETA list, or hides it when shown.
    void ToggleEtaList() override;
    void UpdateEtaList() override;
    // The rendezvous points shown or not (the ETA list's check box).
    void ShowRendezvous(bool on);

    // The pattern stored as a route or a line ("S.A.R."); false when it
    // could not be stored.
    // A line takes the dialog's colour (1..6).
    PELVO_HOOK_SLOT(storeSarObject, bool(const std::vector<GeoPoint>& points, bool route, int colour));
    // The overlay is to be painted again.
    PELVO_HOOK_SLOT(repaint, void());
    // The language's AuxText texts.
    PELVO_HOOK_SLOT(auxText, std::string(int key));
    // Route 1 or 2's table was refreshed: the weather window's graph
    // follows (`resample`: the chart shows the routes).
    PELVO_HOOK_SLOT(routeTableRefreshed, void(int route, bool resample));
    // The ship's date-time the route times count from (OLE, UTC, as the
    // weather window's departures); every user of the editor's times asks it.
    PELVO_HOOK_SLOT(now, double());
    double Now() const override { return now ? now() : win::NowUtcDateTime(); }

    routeplanning::RDVManager& Rendezvous() { return rdv_; }
    routeplanning::SarPlanner& Sar() { return sar_; }
    routeplanning::WaypointEditor& Editor() override { return editor_; }
    routeplanning::EtaList& Eta() { return eta_; }
    const routeplanning::WaypointEditor& EditorState() const override { return editor_; }
    const routeplanning::EtaList& EtaState() const override { return eta_; }

    // The layers, the pointer and the pattern's start.
    void DrawSearchPattern(overlay::OverlayCanvas& c);
    void DrawSearchGrids(overlay::OverlayCanvas& c);
    void DrawRouteTimePositions(overlay::OverlayCanvas& c);
    void DrawRendezvous(overlay::OverlayCanvas& c);
    bool RendezvousClick(int x, int y);
    bool RendezvousMove(int x, int y);
    GeoPoint SarStart() const;
    // The speed the rendezvous are computed with (kn).
    double RendezvousSpeed() const;

private:
    void Repaint();
    bool Visible(const char* name) const;
    int EditedRouteNumber() const;
    void ApplySarColours();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    routeplanning::RDVManager rdv_;
    routeplanning::SarPlanner sar_;
    routeplanning::WaypointEditor editor_;
    routeplanning::EtaList eta_;
    int sarScheme_ = -1;  // the scheme the colour panels show
};

}  // namespace pelvo3
