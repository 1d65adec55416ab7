#pragma once

// The waypoint editor: the route's waypoints in a table beside the chart
// (position, leg, lane, turn, rate of turn, speed, ETA), refilled whenever
// the route changes while it shows; the lane and leg-information switches,
// the index up-down that picks a waypoint, the required arrival at a
// waypoint (the speed to go), and the on-screen keyboard.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "shell/route_types.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QDateTimeEdit;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace interaction {
struct WaypointRow;
}

namespace interaction::ui {

class OnScreenKeyboard;

class WaypointListWindow : public QWidget, public shell::HookOwner {
public:
    explicit WaypointListWindow(QWidget* parent = nullptr);

    // The whole table; `departure` (OLE date-time) times the ETAs, 0 none.
    void ShowRoute(const shell::R_typ& route, double departure = 0);
    // One row again (position, leg, lane, turn, rate of turn); rows outside
    // the route are ignored.
    void RefreshRow(const shell::R_typ& route, int index, double departure = 0);
    // The waypoint's row selected and scrolled to; -1 clears the selection.
    void SelectWaypoint(int index);
    QTableWidget* grid() const { return grid_; }
    // "Info": the legs' information is shown on the chart. A state set here
    // is not reported; one the mariner clicks is.
    void ShowLegInfo(bool checked, bool enabled);
    QCheckBox* legInfo() const { return showInfo_; }
    PELVO_HOOK_SLOT(legInfoChanged, void(bool));
    // "Lane": the route lanes are drawn.
    QCheckBox* lanes() const { return showLanes_; }
    PELVO_HOOK_SLOT(lanesChanged, void(bool));

    // The index up-down: the cross-track limit (0.01 NM) of the selected
    // row's leg, shown from the route (its default when the leg has none).
    // Its minimum is 1 with the autopilot function, else 0. It takes input
    // only while the route is being drawn or edited and a row with a leg
    // is selected; a value typed is reported with the row (from 0).
    QSpinBox* index() const { return udIdx_; }
    void SetIndexMinimum(int minimum);
    void SetIndexEditable(bool editable);
    PELVO_HOOK_SLOT(indexChanged, void(int waypoint, int lane));

    // The required arrival: the check box, the waypoint number and the time
    // (UTC). Reported as an index from 0 (-1 none) and seconds since 1970.
    void ShowRequiredArrival(int index, int64_t when);
    QCheckBox* arrival() const { return ckArrival_; }
    QSpinBox* arrivalWaypoint() const { return udArrWp_; }
    QDateTimeEdit* arrivalTime() const { return dtpArrival_; }
    PELVO_HOOK_SLOT(arrivalChanged, void(int index, int64_t when));

    // The on-screen keyboard (btnKbd).
    void ToggleKeyboard();
    OnScreenKeyboard* keyboard() const { return keyboard_; }

    // The window was closed by the mariner.
    PELVO_HOOK_SLOT(closed, void());

protected:
    void closeEvent(class QCloseEvent* event) override;
    void hideEvent(class QHideEvent* event) override;

private:
    void SetRow(int r, const WaypointRow& row);
    void TakeLane(const shell::R_typ& route, int r);
    void ShowIndex();
    void ArrivalEdited();

    QTableWidget* grid_;
    QCheckBox* showInfo_;
    QCheckBox* showLanes_;
    QSpinBox* udIdx_;
    QCheckBox* ckArrival_;
    QSpinBox* udArrWp_;
    QDateTimeEdit* dtpArrival_;
    QToolButton* btnKbd_;
    OnScreenKeyboard* keyboard_;
    bool filling_ = false;
    bool indexEditable_ = false;
    std::vector<int> lanes_;  // each row's cross-track limit; -1 no leg
};

}  // namespace interaction::ui
