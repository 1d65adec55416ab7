#pragma once

// The weather-routing window ("SeaWare Routing"): the request page, the
// weather graph page and the result tables page, switched by code. It
// wires its controls to the plain classes of weatherrouting/ (manager,
// settings, request composer, summary, tables) and reaches the program
// only through its host.

#include <QRect>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "shell/common/hook_slots.h"
#include "shell/route_types.h"
#include "weatherrouting/routing_settings.h"
#include "weatherrouting/weather_records.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTabWidget;

namespace weather {
class WeatherGraph;
class TimeSeriesProviderArray;
}  // namespace weather

namespace SWRouting {

class SWRoutingManager;

namespace ui {

// What the routing window needs of the main window:
// - activeRoute: the route being edited;
// - message: a message on the main window's panel (first line, second line) with "OK" for 60 s;
// - redraw: the chart and its overlay;
// - routingButton: btnSWRouting down or up;
// - timeMarker: route time marker 1 (primary) or 2 (secondary): shown at a
//   chart position, or hidden;
// - routeId: the database id of the primary (1) or secondary (2) route, 0 when none is loaded;
// - weatherWindowVisible, closeWeatherWindow: the weather window's;
// - layoutPanels: the main window lays out its panels and dialogs, this
//   window among them (RoutingWindowPlacement), each time a page comes to the front.
#define PELVO_ROUTING_WINDOW_HOOKS(HOOK)                             \
    HOOK(activeRoute, const shell::R_typ*())                         \
    HOOK(message, void(const std::string&, const std::string&))      \
    HOOK(redraw, void())                                             \
    HOOK(routingButton, void(bool down))                             \
    HOOK(timeMarker, void(int route, bool shown, GeoPoint position)) \
    HOOK(routeId, int32_t(int route))                                \
    HOOK(weatherWindowVisible, bool())                               \
    HOOK(layoutPanels, void())                                       \
    HOOK(closeWeatherWindow, void())

struct RoutingWindowHost {
    PELVO_HOOK_MEMBERS(PELVO_ROUTING_WINDOW_HOOKS)
    // Test seam: the program leaves it empty. The save dialog (title,
    // proposed path, filter): the chosen file, or empty when cancelled.
    // Without it the standard file dialog asks.
    std::function<std::filesystem::path(const std::string&, const std::filesystem::path&, const std::string&)>
        chooseSaveFile;
};

// Where the main window puts the routing window, frames in screen
// coordinates: with the request page in front at the chart area's top left
// corner (below the tool bars, beside the bars on the left), its size kept;
// with the graph or tables page at the chart area's left edge and as wide
// as the chart area, its top left to the window (the foot of its monitor).
QRect RoutingWindowPlacement(bool requestPage, const QRect& chartArea, const QRect& frame);

class SWRoutingWindow : public QWidget, public shell::HookOwner {
public:
    // Reads the settings file and settles the exchange directory.
    SWRoutingWindow(SWRoutingManager& manager, std::filesystem::path programFolder, RoutingWindowHost host,
                    QWidget* parent = nullptr);

    bool IsEnabled() const { return settings_.enabled; }
    bool IsRequestPageShown() const;
    bool DemoMode() const { return demoMode_; }
    const std::filesystem::path& NavboxDir() const { return navboxDir_; }
    std::filesystem::path RoutingFolder() const { return programFolder_ / "Routing"; }
    int SelectedSlot() const { return selectedSlot_; }

    void SelectRoute(int slot);
    void RefreshResults();
    void ShowRequestPage();
    void ShowGraph();
    void ShowResultTable();

    // "Send Request": composes and writes the request, shows the outcome, hides.
    bool SendRequest();
    bool SaveTableData(const std::filesystem::path& file);
    bool SaveGraphImage(const std::filesystem::path& file);
    // The "Save..." buttons: ask for the file, write it, tell the outcome.
    void ExportTables();
    void ExportGraph();
    // The graph's cursor moved to an OLE date (above 1.797e300: off the graph).
    void GraphCursorMoved(double oleDate);
    void SetDaysShown(int days);
    // The export dialogs' proposed names.
    std::string ProposedTableFile() const;
    std::string ProposedGraphFile() const;

    void ReadSettings();
    void WriteSettings();

    // The limit editors of both pages: wind in knots, waves in half metres.
    void SetWindPosition(int position);
    void SetWavePosition(int position);
    void ShowLimits(bool shown);
    void PlaceTimeMarkers(int row);

    // The request page's controls, for the program's tests.
    QLineEdit* RouteNameEdit() const { return routeName_; }
    QComboBox* PriorityBox() const { return priority_; }
    QTableWidget* SummaryGrid() const { return summary_; }
    QTableWidget* WaypointGrid() const { return waypoints_; }
    QTableWidget* ParamGrid() const { return params_; }
    weather::WeatherGraph* Graph() const { return graph_; }
    QSpinBox* DaysEdit() const { return days_; }
    bool WindAlarm() const { return windAlarm_; }
    bool WaveAlarm() const { return waveAlarm_; }
    const std::vector<TWGraphParam>& ParamRows() const { return paramRows_; }
    RequestPageValues PageValues() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildRequestPage();
    QWidget* BuildGraphPage();
    QWidget* BuildTablePage();
    QWidget* LimitEditors(QSpinBox** wind, QSpinBox** wave, QLabel** windText, QLabel** waveText);
    void SetPageValues(const RequestPageValues& values);
    void PriorityChanged(int index);
    void FillRouteSummary();
    void RefreshWaypointTable();
    void SetUpGraph();
    void SetGraphUnits();
    void ApplySeriesVisibility();
    void FeedGraphData();
    void FitDaysToData();
    void FillParamGrid();
    void DrawLegends();
    void Export(bool table);
    void LimitsChanged();
    void Redraw();
    // A page came to the front: the graph and tables pages stand at the
    // foot of the monitor; then the main window places the window.
    void PlaceForPage();

    SWRoutingManager& manager_;
    std::filesystem::path programFolder_;
    RoutingWindowHost host_;
    PELVO_HOOK_STRUCT(host_);
    RoutingSettings settings_;
    std::filesystem::path navboxDir_;
    bool demoMode_ = false;
    int selectedSlot_ = 1;
    bool relativeDirections_ = true;
    bool showPeriods_ = false;
    bool limitsShown_ = false;
    std::vector<TWGraphParam> paramRows_;

    QStackedWidget* stack_ = nullptr;
    QWidget *requestPage_ = nullptr, *graphPage_ = nullptr, *tablePage_ = nullptr;
    // Request page.
    QLineEdit *routeName_ = nullptr, *draught_ = nullptr, *trim_ = nullptr, *displacement_ = nullptr, *lcg_ = nullptr,
              *tpi_ = nullptr, *containers_ = nullptr, *fuelCosts_ = nullptr, *dayCosts_ = nullptr,
              *earlyCosts_ = nullptr, *lateCosts_ = nullptr;
    QLabel* containersLabel_ = nullptr;
    QDateTimeEdit *departure_ = nullptr, *arrival_ = nullptr;
    QLabel* arrivalLabel_ = nullptr;
    QComboBox *priority_ = nullptr, *accuracy_ = nullptr, *spread_ = nullptr;
    QTabWidget* settingsTabs_ = nullptr;
    QCheckBox* maxWavesOn_ = nullptr;
    QSpinBox *maxWaves_ = nullptr, *speedMin_ = nullptr, *speedMax_ = nullptr;
    // Graph and tables pages.
    QTableWidget* params_ = nullptr;
    weather::WeatherGraph* graph_ = nullptr;
    std::shared_ptr<weather::TimeSeriesProviderArray> provider_;
    bool graphSetUp_ = false;
    QSpinBox* days_ = nullptr;
    QLabel* graphTitle_ = nullptr;
    bool windAlarm_ = false, waveAlarm_ = false;
    QTableWidget *summary_ = nullptr, *waypoints_ = nullptr;
    QSpinBox *windTable_ = nullptr, *waveTable_ = nullptr, *windGraph_ = nullptr, *waveGraph_ = nullptr;
    QLabel *windTableText_ = nullptr, *waveTableText_ = nullptr, *windGraphText_ = nullptr, *waveGraphText_ = nullptr;
    std::vector<QWidget*> limitPanels_;
    bool updatingLimits_ = false;
};

}  // namespace ui
}  // namespace SWRouting
