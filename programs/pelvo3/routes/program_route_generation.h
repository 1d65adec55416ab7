#pragma once

// Route generation in the running program: the one route generator, bound
// by the chart manager to the C-Routes database as it opens and released
// when it goes; its window "TCRoutesDlg" (route name, the choices, new and
// delete restriction buttons, Generate and Cancel), opened by the route
// bar's "btnCRoutes"; the chart's clicks give it the destination and the
// restriction lines; the area, the preview legs and the passages drawn on
// the chart. Generate stores the route in the user-object store. Main
// thread only.

#include <QDialog>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"
#include "routeplanning/route_generation.h"
#include "shell/common/hook_slots.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
namespace mainwindow {
class MainWindow;
}
namespace chart::manager {
class MapManager;
}
namespace overlay {
struct OverlayCanvas;
}

namespace userobjects {
class TDbObj;
}

namespace pelvo3 {

struct ProgramContext;

// The route generation window: wires its controls to the generator.
class RouteGenerationWindow : public QDialog {
public:
    explicit RouteGenerationWindow(QWidget* parent = nullptr);
    QLineEdit* routeName() const { return name_; }
    QCheckBox* inshore() const { return inshore_; }
    QCheckBox* deepWater() const { return deepWater_; }
    QCheckBox* ignoreDraught() const { return ignoreDraught_; }
    QAbstractButton* newRestriction() const { return newRestriction_; }
    QAbstractButton* deleteRestriction() const { return deleteRestriction_; }
    QAbstractButton* generate() const { return generate_; }
    QAbstractButton* cancel() const { return cancel_; }
    QLabel* status() const { return status_; }
    // The text shown while a route is generated (the language's).
    QString waitText() const;
    QLabel* destination() const { return destination_; }

private:
    QLineEdit* name_ = nullptr;
    QCheckBox* inshore_ = nullptr;
    QCheckBox* deepWater_ = nullptr;
    QCheckBox* ignoreDraught_ = nullptr;
    QAbstractButton* newRestriction_ = nullptr;
    QAbstractButton* deleteRestriction_ = nullptr;
    QAbstractButton* generate_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* wait_ = nullptr;
    QLabel* destination_ = nullptr;
};

class ProgramRouteGeneration : public shell::HookOwner, public RouteGenerator {
public:
    static constexpr const char* kWindowName = "TCRoutesDlg";

    explicit ProgramRouteGeneration(ProgramContext& context);
    ~ProgramRouteGeneration();
    ProgramRouteGeneration(const ProgramRouteGeneration&) = delete;
    ProgramRouteGeneration& operator=(const ProgramRouteGeneration&) = delete;

    // Before the chart databases open: the chart manager's bind and release.
    void ConnectChartManager(chart::manager::MapManager& charts) override;
    // The window, the route bar's button and the chart layer.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    routeplanning::CRoutesManager& Manager() { return manager_; }
    RouteGenerationWindow* Window() const;

    // The chart's side (the click dispatcher).
    void SetSpecifiedPosition(const GeoPoint& at) override;
    void AddRestrictionLine(const GeoPoint& a, const GeoPoint& b) override;
    bool DeleteRestrictionAtCursor(int x, int y) override;
    void UpdateStopButtons() override;
    // "btnCRoutes": shows or hides the window.
    bool Toggle();
    // "Generate": the route from the own ship to the destination, stored when
    // found. It goes into the first free route slot (primary, then
    // secondary) and through the route check like any route put there; with
    // both slots taken it is only stored.
    bool Generate();
    // The id of the last route stored (0 none).
    int32_t StoredRoute() const { return storedRoute_; }

    // The chart layer's geometry (area, preview legs, passages).
    void DrawLayer(overlay::OverlayCanvas& c) const;
    // Asks for the overlay to be painted again; the interaction's modes.
    PELVO_HOOK_SLOT(repaint, void());
    PELVO_HOOK_SLOT(setRestrictionStep, void(int step));
    PELVO_HOOK_SLOT(setDeleteMode, void(int mode));
    // The route check of route slot 1 or 2.
    PELVO_HOOK_SLOT(checkRoute, void(int slot));

private:
    std::unique_ptr<QWidget> MakeWindow();
    void ShowStatus(const std::string& text, bool error);
    void Repaint();
    // The slot the stored route was loaded into (1, 2), 0 none.
    int UseStoredRoute(userobjects::TDbObj& store, int32_t id);

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    routeplanning::CRoutesManager manager_;
    int32_t storedRoute_ = 0;
    // The window's connections to this part end with it: the window lives in
    // the registry and may close (and so reject) after the part is gone.
    QObject lifetime_;
};

}  // namespace pelvo3
