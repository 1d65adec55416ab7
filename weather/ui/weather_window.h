#pragma once

// The weather window: along the bottom of the screen, its left half always
// holds the time line, the choice of what the chart draws (the easy view's
// eight buttons or the custom view's lists) and the page buttons; or, in
// its place, the message sheet. A page button widens the window with a side
// page: units, alarm conditions, the graph with its value grid, or the
// forecast data (the downloaded files by age, Load, Import, Delete,
// Details). The rules live in plain classes (display_views, graph_rows,
// window_messages, forecast_list, time_line, units_page) and in
// WeatherManager2; this window wires them to controls.

#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/common/hook_slots.h"
#include "shell/route_types.h"
#include "weather/display_views.h"
#include "weather/download_area.h"
#include "weather/download/weather_file_info.h"
#include "weather/download/weather_links.h"
#include "weather/weather_records.h"

class QCheckBox;
class QListWidget;
class QProgressBar;
class QTimer;
class QDateEdit;
class QTimeEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QWidget;

namespace weatherdl {
class WeatherDLManager;
}

namespace weather {

class AlarmEditorPage;
class WeatherGraph;
class WeatherManager2;
class TimeSeriesProviderArray;
class TimeSeriesProviderFixedPoint;

// What the weather window needs of the program:
// - forecasts: the downloaded forecasts, newest first;
// - centre: the chart's centre in degrees; false when there is no chart;
// - overlayChanged: the chart's overlay is to be painted again;
// - deleteForecast, deleteOldForecasts: the download's catalogue: entry i
//   deleted, or those older than `days`; false with the download's error text;
// - showArea: a forecast's coverage on the chart (degrees), or none;
// - route: planned route 1 or 2 for the route graphs; null when none is loaded;
// - weatherDeparture, setWeatherDeparture, weatherDepartures: the waypoint
//   editor's weather departures of route 1 or 2 (OLE, UTC; 1.0 not set),
//   read and written, and its switch that has the routes' times follow them
//   while the graph page shows. Without them the window keeps the
//   departures itself;
// - routePositionAtTime: the routes' weather-time markers placed at the
//   display time (OLE, UTC; mode 3 both routes), or taken off (mode 0);
// - refreshRouteTable: the waypoint editor's route table again (its ETAs
//   follow a departure set here);
// - downloadReady, takeDownloadError: the download: ready for the data page,
//   and its last error (taken: it is emptied). Without them the data page
//   works on the file list;
// - colourScheme: the colour scheme (0 day, 1 dusk, 2 night) for the forecast ages;
// - zoneSteps: the ship's time zone in signed 10-minute steps (UTC = local + zone);
// - download: the weather download, through which forecasts are ordered;
//   null (or none) leaves the data page to the downloaded files;
// - chartArea: the visible chart (degrees), its display scale denominator
//   and its centre; false without a chart;
// - showCoverage: the chosen model's coverage on the chart, or none.
#define PELVO_WEATHER_WINDOW_HOOKS(HOOK)                                                   \
    HOOK(forecasts, std::vector<weatherdl::WeatherFileInfo>())                             \
    HOOK(centre, bool(double* lat, double* lon))                                           \
    HOOK(overlayChanged, void())                                                           \
    HOOK(deleteForecast, bool(int index, std::string* error))                              \
    HOOK(deleteOldForecasts, bool(double days, int* deleted, std::string* error))          \
    HOOK(showArea, void(bool shown, double west, double south, double east, double north)) \
    HOOK(route, const shell::R_typ*(int route))                                            \
    HOOK(weatherDeparture, double(int route))                                              \
    HOOK(setWeatherDeparture, void(int route, double departure))                           \
    HOOK(weatherDepartures, void(bool on))                                                 \
    HOOK(routePositionAtTime, void(int mode, double time))                                 \
    HOOK(refreshRouteTable, void())                                                        \
    HOOK(downloadReady, bool())                                                            \
    HOOK(takeDownloadError, std::string())                                                 \
    HOOK(colourScheme, int())                                                              \
    HOOK(zoneSteps, int())                                                                 \
    HOOK(download, weatherdl::WeatherDLManager*())                                         \
    HOOK(chartArea, bool(DegreeRect* visible, double* scale, double* lat, double* lon))    \
    HOOK(showCoverage, void(bool shown, const DegreeRect& coverage))

class WeatherWindow : public QWidget, public weatherdl::WeatherWindowLink, public shell::HookOwner {
    Q_OBJECT
public:
    struct Hooks {
        PELVO_HOOK_MEMBERS(PELVO_WEATHER_WINDOW_HOOKS)
        // Test seams: the program leaves them empty, and the standard
        // dialogs ask. Yes/No (caption, text) and the file for "Import"
        // (empty: none); the graph picture's file, proposed in the screens
        // folder (empty: not saved); the folder a request file carried by
        // e-mail is saved in, or whose reply files ("*.jwp", then "*.dat")
        // are loaded (empty: none).
        std::function<bool(const std::string& caption, const std::string& text)> confirm;
        std::function<std::string()> chooseImportFile;
        std::function<std::string(const std::string& proposed)> chooseGraphFile;
        std::function<std::string(const std::string& caption)> chooseFolder;
        std::filesystem::path weatherFolder;  // where "Import" starts looking
        std::filesystem::path legendFolder;   // the legend pictures ("Weatherlegend")
        std::filesystem::path screensFolder;  // where the graph picture is proposed
        // The data centre's address for the instructions of requests carried by e-mail.
        std::string dataCentreEmail = "weather@datacentre.example";
    };

    // The graph's types: at a position, or along a planned route.
    enum GraphType { kMapCentre = 0, kVesselPos = 1, kCursorPos = 2, kRoute1 = 3, kRoute2 = 4 };
    // The side pages, opened by the page buttons.
    enum Page { kNoPage = -1, kAlarmsPage, kGraphPage, kUnitsPage, kLegendPage, kDataPage, kPageCount };

    WeatherWindow(WeatherManager2& manager, Hooks hooks, QWidget* parent = nullptr);
    ~WeatherWindow() override;

    // ---- frame --------------------------------------------------------------------------
    // Brings the window into its base state for the data: no side page, the
    // easy view refilled, the load and download messages, the overlay on.
    void RefreshWindow();
    // The message sheet: without the OK button (a notice), or with it.
    void ShowStatusText(const QString& text);
    void ShowMessageText(const QString& text);
    void ShowMainPage();
    bool MessageShown() const;
    QString StatusText() const;  // the message sheet's text
    // A side page by its button; kNoPage closes the open one.
    void OpenPage(Page page);
    Page PageShown() const { return page_; }
    QPushButton* pageButton(Page page) const { return page >= 0 && page < kPageCount ? pageButtons_[page] : nullptr; }
    QComboBox* cursorInfoBox() const { return cursorInfo_; }
    // 0 none, 1 cyclone, 2 visible classes, 3 all, 4 detailed.
    int CursorInfoMode() const { return cursorInfoMode_; }

    // ---- display views ----------------------------------------------------------------
    QPushButton* easyButton(int button) const;
    QComboBox* customList(int list) const;
    QCheckBox* customBox(int box) const;
    QPushButton* viewModeButton() const { return viewMode_; }
    bool CustomViewShown() const;
    void ToggleViewMode();

    // ---- time line ----------------------------------------------------------------------
    void SetTimeStep(int step);
    QSlider* timeLine() const { return timeLine_; }
    QLabel* timeLabel() const { return timeLabel_; }

    // ---- forecast data ----------------------------------------------------------------
    void FillForecastList();
    // Starts loading a forecast file or folder; false while a load runs.
    bool Load(const std::string& path);
    // The end of a load, on the main thread.
    void LoadEnded();
    QTableWidget* forecastList() const { return forecasts_; }
    void SelectForecast(int row);  // a data row, from 1
    void LoadSelected();
    void Import();
    void DeleteSelected();
    void DeleteOld();
    void ShowDetails(bool current);
    QGroupBox* details() const { return details_; }
    QLabel* detailsText() const { return detailsText_; }

    // ---- forecast orders --------------------------------------------------------------
    enum DataPage { kDataLoad, kDataSetupRequest, kDataRequestActive, kDataRequestComplete, kDataSubscription, kDataConfig };
    int DataPageShown() const;
    // "Download New": the request under way, or a new request.
    void DownloadNew();
    // The request page rebuilt: the subscription's models, the previous request's choices.
    void InitRequestPage();
    void ModelChosen();
    // The download area from the visible chart, clipped to the model.
    void UpdateDownloadArea();
    void UpdateStartButton();
    void StartRequest();
    void ShowRequestState(bool fresh);
    void ContinueRequest();
    void CancelRequest();
    // One step of the 500 ms polling of the request under way.
    void Poll();
    void ShowDownloadComplete();
    void LoadAndReturn();
    // The subscription's products, their limits and parameters.
    void ShowSubscriptionDetails();
    QString SubscriptionText() const;
    // The connection configuration page, and "Save Config".
    void InitConfigPage();
    void SaveConfig();
    QComboBox* modelList() const { return models_; }
    QComboBox* periodList() const { return periods_; }
    QComboBox* timeStepList() const { return timeSteps_; }
    QListWidget* paramList() const { return requestParams_; }
    QCheckBox* cyclonesBox() const { return includeCyclones_; }
    QPushButton* startButton() const { return start_; }
    QLabel* sizeLabel() const { return size_; }
    QLabel* areaLabel() const { return areaSize_; }
    QLabel* requestCaption() const { return requestCaption_; }
    QProgressBar* progress() const { return progress_; }
    QPushButton* loadReturnButton() const { return loadReturn_; }
    QLabel* fileLine(int i) const { return i == 0 || i == 1 ? fileLines_[static_cast<size_t>(i)] : nullptr; }
    QTimer* pollTimer() const { return dlTimer_; }
    const DegreeRect& downloadArea() const { return downloadArea_; }
    // E-mail: the reply files of a folder handed to the request under way.
    void LoadReplyFiles(const std::string& folder);
    QLabel* instructions() const { return instructions_; }
    QLabel* requestFileLine() const { return requestFileLine_; }

    // ---- the download's view of the window ---------------------------------------------
    std::string RequestFolder() const override { return requestFolder_; }
    void SetRequestFolder(const std::string& folder) override { requestFolder_ = folder; }
    std::string RequestFileName() const override { return requestFileName_; }
    void SetRequestFileName(const std::string& name) override { requestFileName_ = name; }
    bool DataButtonDown() const override { return page_ == kDataPage; }
    bool RequestPageActive() const override;
    bool RequestFileLabelVisible() const override;
    void ShowRequestFileLabel(const std::string& text) override;
    // Picking the area on the chart: "Select on Map" starts it (the chart
    // then hands the rectangle while it is picked, and at its end), "Select
    // Screen" returns to the visible chart.
    void MapCoverageClicked();
    void SetCoverageArea(const DegreeRect& rect);
    void SetAreaSelectMode(bool picked);
    bool AreaSelecting() const { return areaSelecting_; }
    // The chosen model's coverage and its largest area (square degrees).
    const DegreeRect& ModelCoverage() const { return modelCoverage_; }
    double MaxAreaSqDeg() const { return maxAreaSqDeg_; }
    QPushButton* mapCoverageButton() const { return mapCoverage_; }
    QLabel* cornerLabel(int i) const { return i >= 0 && i < 4 ? corners_[static_cast<size_t>(i)] : nullptr; }

    // ---- alarms -------------------------------------------------------------------------
    AlarmEditorPage* alarmPage() const { return alarms_; }

    // ---- graph and value grid ----------------------------------------------------------
    WeatherGraph* graph() const { return graph_; }
    QComboBox* graphTypeBox() const { return graphType_; }
    int GraphTypeShown() const { return graphTypeShown_; }
    bool GraphShown() const { return page_ == kGraphPage; }
    // Shows the chosen graph type; a route graph that cannot be made falls
    // back to the type shown before (a position), or to the map centre.
    void GraphTypeChanged();
    // The graph at a chart position (degrees): the cursor's while the type
    // is "Cursor Pos".
    void ShowGraphAtPosition(double lat, double lon);
    // The ship's places along both routes over the forecast (at most 10 days), with their alarm states.
    void RefreshRoutePoints();
    const std::vector<TWRoutePoint>& routePoints(int route) const { return route == 1 ? route1_ : route2_; }
    QTableWidget* paramGrid() const { return grid_; }
    const std::vector<TWGraphParam>& graphRows() const { return rows_; }
    // A row's check box clicked (or its space key): the curves follow.
    void ToggleGridRow(int row);
    bool RelativeDirections() const { return relativeDirections_; }
    // The values at the chart cursor for the display time (degrees).
    void UpdateCursorValues(double lat, double lon);
    // The values under the graph's time cursor; above 1.797e300: none.
    void GraphCursorMoved(double time);
    QWidget* routeTimePanel() const { return routeTime_; }
    // The graph's days (1 to 10) and the full-window graph.
    void SetGraphDays(int days);
    QPushButton* fullGraphButton() const { return fullGraph_; }
    // Ctrl+S while the graph shows: the graph as a JPEG picture; false when none was written.
    bool SaveGraphImage();
    // The departure pickers of route 1 or 2 (shown in the ship's zone), and
    // the departure the route graphs sail from (OLE, UTC); kDepartureNotSet
    // until the graph page first shows the route.
    QDateEdit* departureDate(int route) const { return route == 1 || route == 2 ? departureDates_[route - 1] : nullptr; }
    QTimeEdit* departureTime(int route) const { return route == 1 || route == 2 ? departureTimes_[route - 1] : nullptr; }
    double Departure(int route) const;
    // Fills the pickers from the departures (the next full hour when none);
    // with askRecompute, a departure set here has the editor's table refreshed.
    void InitRouteDepartureTimes(bool askRecompute = false);
    // The waypoint editor refreshed route 1 or 2: while the graph page
    // shows, the pickers follow, the routes are sampled again (with
    // `resample`, while the chart shows the routes) and the graph turns to
    // that route.
    void RouteTableRefreshed(int route, bool resample);
    // A picker changed: the date follows the hour across midnight, the
    // departure is stored and the route graphs sail from it.
    void DeparturePickerChanged(int route, bool timePicker);
    // The routes' time markers follow the display time.
    void MarkRouteTimes(double time);

    // ---- legend -------------------------------------------------------------------------
    QComboBox* legendList() const { return legendList_; }
    const std::string& LegendShown() const { return legendShown_; }

    // ---- units --------------------------------------------------------------------------
    QComboBox* unitsList(size_t row) const { return row < unitsLists_.size() ? unitsLists_[row] : nullptr; }

signals:
    void loadEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* MakeMainSheet();
    QWidget* MakeMessageSheet();
    QWidget* MakeEasyView();
    QWidget* MakeCustomView();
    QWidget* MakeOptions();
    QWidget* MakeGraphPage();
    QWidget* MakeDataPage();
    QWidget* MakeUnitsPage();
    QWidget* MakeLegendPage();
    void ClosePage();
    void SizeFor(Page page);
    void PageButtonToggled(Page page, bool down);
    void AreaOff();
    // Leaving the download pages: the area and a forecast's coverage leave the chart.
    void ChartDrawingsOff();
    void EnableDisplayControls(bool enabled);
    // Refills the easy buttons, the custom lists, or both, from the manager.
    void FillDisplayControls(bool easy, bool custom);
    void EasyClicked(int button);
    void CustomChanged(bool valuesList);
    void RefreshTimeLine();
    void OpenGraphPage();
    void BuildGraphRowsFromParams();
    void FillParamGrid();
    void ApplySeriesVisibility();
    void ApplyGraphUnits();
    void PutGridTexts(const std::vector<std::optional<std::string>>& texts, bool cursorColour);
    void OpenDataPage();
    QWidget* MakeRequestPage();
    QWidget* MakeRequestActivePage();
    QWidget* MakeRequestCompletePage();
    QWidget* MakeSubscriptionPage();
    QWidget* MakeConfigPage();
    weatherdl::WeatherDLManager* Download() const;
    bool DownloadReady() const;
    void ShowError(std::string& error);
    void ShowDataPageIndex(int page);
    void ShowAreaSize(AreaResult result);
    int32_t ChosenModel() const;
    void FillUnitsPage();
    void ShowLegend(int32_t paramClass, int32_t units);
    bool Confirm(const std::string& caption, const std::string& text);
    void ShowArea(const weatherdl::WeatherFileInfo& f);
    void OverlayChanged();

    WeatherManager2& manager_;
    Hooks hooks_;
    PELVO_HOOK_STRUCT(hooks_);
    bool updatingControls_ = false;
    Page page_ = kNoPage;
    int cursorInfoMode_ = 1;
    std::vector<TWParam> params_;
    EasyView easy_{};
    CustomView custom_;

    // Left: main sheet or message sheet.
    QStackedWidget* left_ = nullptr;
    QWidget* mainSheet_ = nullptr;
    QWidget* messageSheet_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* messageButtons_ = nullptr;
    QSlider* timeLine_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    std::array<QPushButton*, 5> timeStepButtons_{};
    QStackedWidget* visibility_ = nullptr;
    std::array<QPushButton*, kEasyButtonCount> easyButtons_{};
    std::array<QComboBox*, kCustomListCount> customLists_{};
    std::array<QCheckBox*, kCustomBoxCount> customBoxes_{};
    std::array<QPushButton*, kPageCount> pageButtons_{};
    QLabel* cursorInfoLabel_ = nullptr;
    QComboBox* cursorInfo_ = nullptr;
    QPushButton* viewMode_ = nullptr;
    QString easyModeCaption_ = "Custom";   // shown while the easy view shows
    QString customModeCaption_ = "Easy";   // while the custom view shows

    // Right: the side pages.
    QStackedWidget* client_ = nullptr;
    std::array<QWidget*, kPageCount> pages_{};
    // Forecast data.
    std::vector<weatherdl::WeatherFileInfo> files_;
    QLabel* noFiles_ = nullptr;
    QTableWidget* forecasts_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton *delete_ = nullptr, *deleteOld_ = nullptr, *selectedDetails_ = nullptr, *currentDetails_ = nullptr;
    QGroupBox* details_ = nullptr;
    QLabel* detailsText_ = nullptr;
    QStackedWidget* dataPages_ = nullptr;
    // Forecast orders.
    QComboBox* models_ = nullptr;
    QLabel* modelDescription_ = nullptr;
    QComboBox* periods_ = nullptr;
    QComboBox* timeSteps_ = nullptr;
    QListWidget* requestParams_ = nullptr;
    QCheckBox* includeCyclones_ = nullptr;
    QLabel* areaSize_ = nullptr;
    QLabel* size_ = nullptr;
    QPushButton* start_ = nullptr;
    std::vector<QWidget*> modelControls_;  // shown for a forecast model only
    QLabel* requestCaption_ = nullptr;
    QLabel* instructions_ = nullptr;
    QLabel* requestFileLine_ = nullptr;
    std::string requestFolder_, requestFileName_;
    std::string ChooseFolder(const std::string& caption);
    QProgressBar* progress_ = nullptr;
    QPushButton* loadContinue_ = nullptr;
    QLabel* completeCaption_ = nullptr;
    QPushButton* showSubscription_ = nullptr;
    QPlainTextEdit* subscriptionText_ = nullptr;
    struct ConfigControls {
        QWidget* common = nullptr;
        QWidget* http = nullptr;
        QWidget* manualProxy = nullptr;
        QWidget* login = nullptr;
        QComboBox* transfer = nullptr;
        QComboBox* region = nullptr;
        QLineEdit* timeout = nullptr;
        QLineEdit* attachment = nullptr;
        QComboBox* proxy = nullptr;
        QLineEdit* server = nullptr;
        QLineEdit* port = nullptr;
        QCheckBox* manualLogin = nullptr;
        QLineEdit* user = nullptr;
        QLineEdit* password = nullptr;
        QPushButton* save = nullptr;
        QLabel* manual = nullptr;  // shown when the page cannot show the configuration
        bool regionChoice = false;
    } config_;
    std::array<QLabel*, 2> fileLines_{};
    QPushButton* loadReturn_ = nullptr;
    QTimer* dlTimer_ = nullptr;
    QTimer* areaTimer_ = nullptr;  // the area follows the chart while the request page shows
    QPushButton* mapCoverage_ = nullptr;
    QWidget* requestPage_ = nullptr;
    QWidget* areaPanel_ = nullptr;
    std::array<QLabel*, 4> corners_{};  // north, south, west, east
    bool areaFromMap_ = false;
    bool areaSelecting_ = false;
    DegreeRect modelCoverage_{-180, -90, 180, 90};
    double maxAreaSqDeg_ = 400.0;
    double areaSqDeg_ = 0.0;
    DegreeRect downloadArea_;
    std::vector<int32_t> checkedParamIds_;
    // Alarms.
    AlarmEditorPage* alarms_ = nullptr;
    // Graph.
    WeatherGraph* graph_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QWidget* routeTime_ = nullptr;
    std::vector<TWGraphParam> rows_;
    bool relativeDirections_ = false;
    bool cursorValuesShown_ = false;
    std::shared_ptr<TimeSeriesProviderFixedPoint> provider_;
    std::shared_ptr<TimeSeriesProviderArray> routeProvider_;
    QComboBox* graphType_ = nullptr;
    QSpinBox* graphDays_ = nullptr;
    QPushButton* fullGraph_ = nullptr;
    int graphTypeShown_ = kMapCentre;
    std::vector<TWRoutePoint> route1_, route2_;
    std::array<QLabel*, 2> departureLabels_{};
    std::array<QDateEdit*, 2> departureDates_{};
    std::array<QTimeEdit*, 2> departureTimes_{};
    std::array<double, 2> departures_{1.0, 1.0};  // without the editor's hooks
    void SetDeparture(int route, double departure);
    void FollowDepartures(bool on);
    std::array<int, 2> departureHours_{};  // the hour each time picker showed last
    // Legend.
    QComboBox* legendList_ = nullptr;
    QLabel* legendImage_ = nullptr;
    std::string legendShown_;
    // Units.
    std::vector<QComboBox*> unitsLists_;
    QCheckBox* knots_ = nullptr;
};

}  // namespace weather
