#pragma once

// The waypoint list: the route's waypoints in a table beside the chart,
// refilled whenever the route changes while it shows.

#include <QWidget>

#include <functional>

#include "shell/route_types.h"

class QCheckBox;
class QTableWidget;

namespace interaction::ui {

class WaypointListWindow : public QWidget {
public:
    explicit WaypointListWindow(QWidget* parent = nullptr);

    void ShowRoute(const shell::R_typ& route);
    // The waypoint's row selected and scrolled to; -1 clears the selection.
    void SelectWaypoint(int index);
    QTableWidget* grid() const { return grid_; }
    // "Info": the legs' information is shown on the chart. A state set here
    // is not reported; one the mariner clicks is.
    void ShowLegInfo(bool checked, bool enabled);
    QCheckBox* legInfo() const { return showInfo_; }
    std::function<void(bool)> legInfoChanged;

    // The window was closed by the mariner.
    std::function<void()> closed;

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    QTableWidget* grid_;
    QCheckBox* showInfo_;
};

}  // namespace interaction::ui
