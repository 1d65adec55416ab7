#pragma once

// "Select by name/id": the mariner picks a stored route to load (forward or
// with Retour), a past track to show or a line to edit; sorts and searches
// the routes, imports a route from LST, RTZ or RTZP files and exports the
// loaded route. The logic lives in RouteListModel, the object painter (which
// collects the entries while it walks the stored routes), the route loader,
// the copies and the route exporter; this window only wires them up.

#include <QWidget>

#include <functional>

#include "shell/route_types.h"
#include "userobjects/route_export.h"
#include "userobjects/ui/window_host.h"
#include "shell/common/hook_slots.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace userobjects {
class TDbObj;
class UserObjectPainter;
}  // namespace userobjects

namespace userobjects::ui {

enum class ListKind { kTracks = 1, kRoutes = 2, kLines = 3 };

class RouteListWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    RouteListWindow(TDbObj& store, UserObjectPainter& painter, RouteExporter& exporter, WindowHost& host,
                    QWidget* parent = nullptr);

    // The route the editor works on (the primary or the secondary route).
    PELVO_HOOK_SLOT(activeRoute, shell::R_typ*());
    // The main window finishes route editing (OK).
    PELVO_HOOK_SLOT(finishRouteEditing, void());
    // A route import or selection: the waypoint list and the data-copy
    // options refresh, a send to the transfer peer may be requested.
    PELVO_HOOK_SLOT(routeChanged, void());
    // A track or line was chosen: the chart stops picking that kind.
    PELVO_HOOK_SLOT(chartPickEnded, void());
    QString retourCaption = "Retour";

    // Shows the list of one kind of object.
    void ShowFor(ListKind kind);
    // The entries collected by the last walk over the stored routes.
    void FillRouteList();

    // Handlers (public for tests and scripted use).
    void SortChosen(int item);
    void SearchChosen(int item);
    void SearchTextChanged(const QString& text);
    void ItemChosen(int index);
    void SelectClicked(bool reversed = false);
    void ImportClicked();
    void ExportClicked();
    void OkClicked();

    QComboBox* list() const { return list_; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* exportButton() const { return export_; }

private:
    void UpdateSortSearchControls();
    void CollectRoutes();
    void AfterRouteImport();

    TDbObj& store_;
    UserObjectPainter& painter_;
    RouteExporter& exporter_;
    WindowHost& host_;
    ListKind kind_ = ListKind::kRoutes;
    QComboBox* list_;
    QPushButton *select_, *retour_, *import_, *export_, *ok_;
    QRadioButton *sort_, *search_;
    QComboBox *sortItems_, *searchItems_;
    QLineEdit* text_;
    QLabel* textLabel_;
};

}  // namespace userobjects::ui
