#pragma once

// The one operation that acts on a click on the main chart: mouse presses,
// keys and function keys that click, and the position dialog's typed
// position all come here. It reads the interaction state and runs exactly
// one action: drawing or editing a route, line or area, placing or moving a
// mark, picking to select or delete, the query pick report, the ETA check,
// the default click and the zoom of the right and middle buttons.

#include <functional>
#include <string>

#include "chart/view/chart_viewport.h"
#include "interaction/chart_host.h"
#include "interaction/interaction_state.h"
#include "interaction/object_editor.h"
#include "interaction/object_picker.h"
#include "interaction/route_recentre.h"
#include "shell/common/hook_slots.h"

namespace userobjects {
class TDbObj;
}

namespace interaction {

// The ETA-check pair after a hit h (a waypoint index or kOwnShipHit):
// F and T in and out, P the target waypoint of monitoring.
void EtaCheckClick(int h, int* from, int* to, int target, int toWaypoint);

class ChartClickHandler : public shell::HookOwner {
public:
    ChartClickHandler(InteractionState& state, userobjects::TDbObj& store, chart::view::ChartViewport& view,
                      ChartHost& host);

    // sender: a real click (false when a key, the position dialog or the
    // program simulates it). x, y in chart pixels.
    void ChartClick(bool sender, MouseButton button, int x, int y);

    ObjectEditor& editor() { return editor_; }
    ObjectPicker& picker() { return picker_; }
    // How the drawing follows the chart window (the look-ahead bars).
    RecentreSettings recentre;

    // The language's question texts by AuxText number; none: empty.
    PELVO_HOOK_SLOT(auxText, std::string(int number));
    // Route monitoring may end (asks while it runs); none: yes.
    PELVO_HOOK_SLOT(endRouteMonitoring, bool());
    // The past-tracks window's track-to-route conversion: its deviation
    // limit (hundredths of a mile) while allowed, -1 otherwise; none: off.
    PELVO_HOOK_SLOT(trackToRouteDeviation, int());
    // A line picked with the line selection (select mode 3) becomes the
    // selected line of the user objects; none: only the edit takes it.
    PELVO_HOOK_SLOT(lineSelected, void(int32_t id));

    // Pixels per nautical mile at the window's centre.
    double PixelsPerNm();
    // Centres the chart on a screen point; true on success.
    bool CentreAtScreen(int x, int y);

private:
    void LeftClick(bool sender);
    void RightClick(bool sender);
    void MiddleClick();
    void CommonTail(MouseButton button);
    void BearingLeftClick();
    void BearingRightClick();
    bool BearingMiddleClick();
    bool NearRadarCursor() const;
    void RouteFromBearingLine();

    void AreaSelect();
    void QueryPick();
    void DeletePick();
    void PlaceSymbol();
    void MoveSymbol();
    void SelectPick(bool sender);
    void TwoPointFigure();
    void DrawPoint();
    void EditClick();
    void DropPoint();
    void IndexLineClick();
    bool DefaultLeftClick(bool sender);
    bool RerouteFromOwnShip(shell::R_typ& route);
    bool RouteEditRightClick();
    void LineEditRightClick();
    bool EtaCheckRightClick();

    bool WaypointProtected(int index) const;
    bool LegProtected(int leg) const;
    bool ScreenOf(const GeoPoint& g, ScreenPoint* out) { return picker_.ToScreen(g, out); }
    void WritePointField(int waypoint, bool turn);
    void FinishDrawing();

    InteractionState& s_;
    userobjects::TDbObj& store_;
    chart::view::ChartViewport& view_;
    ChartHost& host_;
    ObjectEditor editor_;
    ObjectPicker picker_;
    bool ownShipHit_ = false;
    bool sender_ = true;
};

}  // namespace interaction
