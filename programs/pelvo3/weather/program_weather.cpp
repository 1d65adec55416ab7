#include "programs/pelvo3/weather/program_weather.h"

#include "sensors/own_ship.h"

#include <QMainWindow>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "chart/view/map_view.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/commands/display_commands.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "overlay/marks.h"
#include "overlay/overlay_pass.h"
#include "overlay/small_drawers.h"
#include "overlay/weather_drawings.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/ole_date.h"
#include "platform/win/program_folder.h"
#include "platform/win/registry.h"
#include "platform/win/system_id.h"
#include "alerts/alarm_manager.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_overlay_colours.h"
#include "routeplanning/route_times.h"
#include "shell/globals.h"
#include "shell/navtex/navtex_store.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/text/ship_time.h"
#include "weather/download/weather_dl_manager.h"
#include "weather/ui/graph_control.h"
#include "weather/ui/navtex_window.h"
#include "weather/ui/weather_chart_layer.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"
#include "weather/weather_readout.h"
#include "weather/weather_view.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

constexpr const char* kProductName = "Kestra";
constexpr const char* kProductVersion = "4.7.0.11";
constexpr const char* kReadOutLayer = "weather";

// The weather display's view of the main chart view.
class MainViewLink final : public weather::WeatherView {
public:
    explicit MainViewLink(ProgramContext& context) : context_(context) {}
    bool IsInitialised() const override { return context_.mainView && context_.mainView->IsReady(); }
    void Redraw() override {
        if (!context_.mainView) return;
        context_.mainView->BeginUpdate();
        context_.mainView->EndUpdate(false);
    }
    // The layer reads the classes' styles from the manager itself.
    void SetWeatherProperty(int32_t, int32_t) override {}
    bool Centre(GeoPoint* out) const override {
        if (!IsInitialised()) return false;
        *out = context_.mainView->Centre();
        return true;
    }
    // The own ship's position while it has one ("Vessel Pos" of the graph).
    bool OwnShipPosition(GeoPoint* out) const override {
        const sensors::OwnShipState& own = context_.records.ownShip;
        if (!out || !own.ownPositionValid) return false;
        *out = GeoPoint{own.ownPosition.lon, own.ownPosition.lat};
        return true;
    }

private:
    ProgramContext& context_;
};

ProgramWeather* runningWeather = nullptr;  // the commands' way to the weather parts

void WeatherButtonCommand(ProgramContext&, mainwindow::Controls& controls) {
    controls.SetChecked("WeatherBtn", runningWeather && runningWeather->WeatherButton());
}

void NavtexButtonCommand(ProgramContext&, mainwindow::Controls& controls) {
    controls.SetChecked("NavtexBtn", runningWeather && runningWeather->NavtexButton());
}

// The rectangle between two corners picked on the chart (degrees); the
// shorter way round in longitude.
weather::DegreeRect CornersRect(double lon1, double lat1, double lon2, double lat2) {
    double west = std::min(lon1, lon2), east = std::max(lon1, lon2);
    if (east - west > 180.0) std::swap(west, east);
    return {west, std::min(lat1, lat2), east, std::max(lat1, lat2)};
}

// The area dragged from the first corner: the corner held inside the model's
// coverage, then drawn in towards the first corner (the aspect kept) until
// the area is within the model's largest.
weather::DegreeRect DraggedArea(const weather::WeatherWindow& window, double lon1, double lat1, GeoPoint corner) {
    const weather::DegreeRect& coverage = window.ModelCoverage();
    corner.lat = std::clamp(corner.lat, deg2nrm(coverage.south), deg2nrm(coverage.north));
    if (coverage.west < coverage.east && coverage.east - coverage.west < 360.0) {
        // In degrees: 180 east has no chart unit of its own.
        const double lon = std::clamp(nrm2deg(corner.lon), coverage.west, coverage.east);
        corner.lon = deg2nrm(std::min(lon, 179.999999));
    }
    const GeoPoint limited = overlay::LimitAreaSize(GeoPoint{deg2nrm(lon1), deg2nrm(lat1)}, corner, window.MaxAreaSqDeg());
    return CornersRect(lon1, lat1, nrm2deg(limited.lon), nrm2deg(limited.lat));
}

}  // namespace

void LoadNavtexFilters(const settingsfile::NavtexFileValues& stored, weather::NavtexFilters* filters) {
    // Values never read (no settings file yet) select nothing at all: the
    // list then shows every message, as a new installation does.
    bool any = false;
    for (size_t i = 0; i < filters->area.size(); ++i) any = any || stored.areaFlags[i] || stored.typeFlags[i];
    if (!any) return;
    for (size_t i = 0; i < filters->area.size(); ++i) {
        filters->area[i] = stored.areaFlags[i] ? 1 : 0;
        filters->type[i] = stored.typeFlags[i] ? 1 : 0;
    }
}

void StoreNavtexFilters(const weather::NavtexFilters& filters, settingsfile::NavtexFileValues& stored) {
    for (size_t i = 0; i < filters.area.size(); ++i) {
        stored.areaFlags[i] = filters.area[i] != 0;
        stored.typeFlags[i] = filters.type[i] != 0;
    }
}

ProgramWeather::ProgramWeather(ProgramContext& context) : context_(context) {
    navtexFilters_.area.fill(1);
    navtexFilters_.type.fill(1);
    // The weather and the radar overlays take turns.
    radarOff = [this] {
        if (RadarOverlay* radar = context_.services.radar; radar && radar->On()) radar->RadarOff();
    };
    context_.services.weather = this;
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kWeather, "weather", [this] {
        // The weather managers, after the chart side.
        Start(win::ProgramFolder());
        ConnectMainWindow(*context_.mainWindow);
    });
    steps_.Join(steps.stop, StopOrder::kWeather, "weather", [this] { Stop(); });
}

ProgramWeather::~ProgramWeather() {
    Stop();
    if (context_.services.weather == this) context_.services.weather = nullptr;
}

bool ProgramWeather::WeatherWindowShown() const { return weatherWindow_ && weatherWindow_->isVisible(); }

void ProgramWeather::RouteTableRefreshed(int route, bool resample) {
    if (weatherWindow_) weatherWindow_->RouteTableRefreshed(route, resample);
}

void ProgramWeather::Start(const std::filesystem::path& programFolder) {
    // The chart kernel's setup gives a workstation its system id; here the
    // program is that setup.
    win::Registry registry(programFolder / win::Registry::kFileName);
    win::EnsureSystemId(registry);
    programFolder_ = programFolder;
    weatherdl::WeatherDLEnvironment environment;
    environment.programFolder = programFolder.string();
    Start(environment);
}

void ProgramWeather::Start(const weatherdl::WeatherDLEnvironment& environment) {
    if (download_) return;
    if (programFolder_.empty()) programFolder_ = environment.programFolder;
    display_ = std::make_unique<weather::WeatherManager2>(
        programFolder_.empty() ? std::filesystem::path() : programFolder_ / "Weather.ini");
    display_->shortDate = weather::WorkstationShortDate;
    display_->longTime = weather::WorkstationLongTime;
    download_ = std::make_unique<weatherdl::WeatherDLManager>(environment);
    download_->appName = kProductName;
    download_->appVersion = kProductVersion;
    download_->SetDisplayManager(display_.get());
    // A failure is seen when the weather window opens.
    download_->Init();
    context_.weatherDisplay = display_.get();
    context_.weatherDownload = download_.get();
}

void ProgramWeather::ConnectMainWindow(mainwindow::MainWindow& window) {
    if (!display_ || window_) return;
    window_ = &window;
    runningWeather = this;
    viewLink_ = std::make_unique<MainViewLink>(context_);
    display_->Init(viewLink_.get());
    // The main view draws the layer in its passes at small scales.
    layer_ = std::make_shared<weather::WeatherChartLayer>(*display_);
    if (context_.mainView) context_.mainView->SetWeather(layer_);
    auto overlayChanged = [&window] { window.Overlay().update(); };
    weather::WeatherWindow::Hooks hooks;
    hooks.forecasts = [this] { return download_ ? download_->weatherFiles : std::vector<weatherdl::WeatherFileInfo>{}; };
    hooks.centre = [this](double* lat, double* lon) {
        GeoPoint c;
        if (!display_->GetViewCentre(&c)) return false;
        *lat = nrm2deg(c.lat);
        *lon = nrm2deg(c.lon);
        return true;
    };
    // Closed by Escape or its frame, the window lets its button up too.
    hooks.overlayChanged = [this, &window, overlayChanged] {
        overlayChanged();
        if (weatherWindow_ && !weatherWindow_->isVisible()) window.WindowControls().SetChecked("WeatherBtn", false);
    };
    hooks.deleteForecast = [this](int index, std::string* error) {
        if (!download_) return false;
        const bool ok = download_->DeleteWeatherFile(index) >= 0;
        if (!ok && error) *error = std::exchange(download_->errorText, std::string());
        return ok;
    };
    hooks.deleteOldForecasts = [this](double days, int* deleted, std::string* error) {
        if (!download_) return false;
        int32_t count = 0;
        const bool ok = download_->DeleteOldWeatherFiles(days, count) >= 0;
        if (deleted) *deleted = count;
        if (!ok && error) *error = std::exchange(download_->errorText, std::string());
        return ok;
    };
    hooks.showArea = [this](bool shown, double west, double south, double east, double north) {
        area_ = {shown, west, south, east, north};
    };
    hooks.weatherFolder = programFolder_ / "Weather";
    hooks.legendFolder = programFolder_ / "Weatherlegend";
    hooks.screensFolder = programFolder_ / "Screens";
    hooks.downloadReady = [this] { return download_ && download_->initialised; };
    hooks.takeDownloadError = [this] {
        return download_ ? std::exchange(download_->errorText, std::string()) : std::string();
    };
    hooks.colourScheme = [] { return static_cast<int>(shell::colourScheme); };
    hooks.zoneSteps = [] { return static_cast<int>(shell::text::shipTimeZone); };
    hooks.download = [this] { return download_.get(); };
    hooks.chartArea = [this](weather::DegreeRect* visible, double* scale, double* lat, double* lon) {
        chart::view::MapView* view = context_.mainView;
        if (!view || !view->IsReady()) return false;
        const chart::view::ClientRect client = view->ScreenArea();
        int32_t nLat[2] = {}, nLon[2] = {};
        // The visible chart's corners: bottom left and top right.
        if (view->ScreenToGeo(0, client.Height() - 1, &nLat[0], &nLon[0]) < 0 ||
            view->ScreenToGeo(client.Width() - 1, 0, &nLat[1], &nLon[1]) < 0)
            return false;
        *visible = {nrm2deg(nLon[0]), nrm2deg(nLat[0]), nrm2deg(nLon[1]), nrm2deg(nLat[1])};
        *scale = view->Scale();
        const GeoPoint centre = view->Centre();
        *lat = nrm2deg(centre.lat);
        *lon = nrm2deg(centre.lon);
        return true;
    };
    hooks.showCoverage = [this](bool shown, const weather::DegreeRect& coverage) {
        coverage_ = {shown, coverage.west, coverage.south, coverage.east, coverage.north};
    };
    hooks.route = [this](int route) -> const shell::R_typ* {
        const shell::R_typ& r = route == 1 ? context_.records.primaryRoute : context_.records.secondaryRoute;
        return r.count >= 2 ? &r : nullptr;
    };
    // The route times of the graph page are the waypoint editor's.
    hooks.weatherDeparture = [this](int route) {
        if (!context_.services.waypointEditing) return routeplanning::WaypointEditor::kDepartureNotSet;
        const routeplanning::WaypointEditor& editor = context_.services.waypointEditing->EditorState();
        return route == 1 ? editor.route1WeatherDeparture : editor.route2WeatherDeparture;
    };
    hooks.setWeatherDeparture = [this](int route, double departure) {
        if (!context_.services.waypointEditing) return;
        routeplanning::WaypointEditor& editor = context_.services.waypointEditing->Editor();
        (route == 1 ? editor.route1WeatherDeparture : editor.route2WeatherDeparture) = departure;
    };
    hooks.weatherDepartures = [this](bool on) {
        if (WaypointEditing* planning = context_.services.waypointEditing) planning->Editor().weatherDepartures = on;
    };
    // A departure set on the graph page: the editor's ETAs count from it.
    hooks.refreshRouteTable = [this] {
        if (WaypointList* list = context_.services.waypointList) list->RefreshWaypointList();
    };
    hooks.routePositionAtTime = [this, overlayChanged](int mode, double time) {
        WaypointEditing* planning = context_.services.waypointEditing;
        if (!planning) return;
        // The markers while the route button is down; off at any time.
        const bool routeShown = window_ && window_->WindowControls().Has("RouteBtn") &&
                                window_->WindowControls().IsChecked("RouteBtn");
        if (mode != 0 && !routeShown) return;
        bool redraw = mode == 0;
        planning->Editor().RoutePositionAtTime(mode, time, context_.records.primaryRoute,
                                               context_.records.secondaryRoute, planning->Now(), &redraw);
        if (redraw) overlayChanged();
    };
    weatherWindow_ = std::make_unique<weather::WeatherWindow>(*display_, hooks, &window);
    // Where request files carried by e-mail are saved, and what is told of them.
    download_->SetWeatherWindow(weatherWindow_.get());

    LoadNavtexFilters(settingsfile::settingsFileValues.navtex, &navtexFilters_);
    navtexList_ = std::make_unique<weather::NavtexList>(std::span<shell::navtexmsgtyp>(shell::navtexRing, shell::kNavtexRingSlots),
                                                        shell::navtex::navtexNewest, navtexFilters_);
    weather::NavtexWindow::Hooks navtex;
    // The ship's time is the computer's UTC clock; the list shows the ship's local time.
    navtex.shipNow = [] { return win::NowUtcDateTime(); };
    navtex.clockNow = [] { return win::NowUtcDateTime(); };
    navtex.zoneSteps = [] { return static_cast<int>(shell::text::shipTimeZone); };
    navtex.masks = [] { return &shell::navtexMasks; };
    navtex.writeStore = [this] {
        return shell::navtex::WriteNavtexFile(shell::navtex::NavtexStorePath(programFolder_),
                                              std::span<const shell::navtexmsgtyp>(shell::navtexRing, shell::kNavtexRingSlots),
                                              shell::navtex::navtexNewest);
    };
    // The new-message alert of the NAVTEX window (instance 2032, alert 1032).
    navtex.alert = [this](bool raise) {
        alerts::AlarmManager* alarms = context_.alarmManager;
        if (!alarms) return;
        if (raise) alarms->RaiseAlert(2032, 1032);
        else alarms->ClearAlert(2032, 1032);
    };
    navtex.navtexButtonDown = [&window] { return window.WindowControls().IsChecked("NavtexBtn"); };
    navtex.centreChart = [this](int32_t lon, int32_t lat) {
        if (!context_.mainView) return;
        context_.mainView->SetCentre(GeoPoint{lon, lat});
        context_.mainView->BeginUpdate();
        context_.mainView->EndUpdate(false);
    };
    navtex.overlayChanged = overlayChanged;
    navtex.report = [&window](const QString& text) { window.WindowControls().SetText("pnMessage", text.toStdString()); };
    // The area and type filters are kept in the main settings file ([MenuSetup] nt_sel_area, nt_sel_type).
    navtex.filtersChanged = [this] { StoreNavtexFilters(navtexFilters_, settingsfile::settingsFileValues.navtex); };
    navtexWindow_ = std::make_unique<weather::NavtexWindow>(*navtexList_, navtex, &window);

    // The two tool buttons, down while their window shows.
    if (auto* bar = shell::NamedChild<QToolBar*>(window, "ToolBar1")) {
        const char* const buttons[][3] = {{"WeatherBtn", "Weather", "Weather"}, {"NavtexBtn", "Navtex", "NAVTEX messages"}};
        for (const auto& b : buttons) {
            auto* button = new QToolButton(bar);
            button->setObjectName(b[0]);
            button->setText(b[1]);
            button->setToolTip(b[2]);
            button->setCheckable(true);
            bar->addWidget(button);
        }
    }
    window.Commands().Register("WeatherBtnClick", WeatherButtonCommand);
    // The key '6' runs the same command under the name the keys use.
    window.Commands().Register("WeatherExecute", WeatherButtonCommand);
    window.Commands().Register("NavtexBtnClick", NavtexButtonCommand);
    window.BindClick("WeatherBtn", "WeatherBtnClick");
    window.BindClick("NavtexBtn", "NavtexBtnClick");

    // The weather at the cursor while the overlay shows.
    window.Overlay().AddLayer(kReadOutLayer, overlay::kLayerCursorReadouts,
                              [this](QPainter& painter) { PaintReadOut(painter); });
    mainwindow::ChartOverlay::Pointer pointer;
    // The download area picked on the chart: a click at one corner, a click at the other.
    pointer.click = [this](int x, int y) {
        if (!weatherWindow_ || !weatherWindow_->AreaSelecting() || !context_.mainView) return false;
        int32_t lat = 0, lon = 0;
        if (context_.mainView->ScreenToGeo(x, y, &lat, &lon) < 0) return true;
        if (!areaCorner_.shown) {
            areaCorner_ = {true, nrm2deg(lon), nrm2deg(lat), 0, 0};
            return true;
        }
        weatherWindow_->SetCoverageArea(DraggedArea(*weatherWindow_, areaCorner_.west, areaCorner_.south, GeoPoint{lon, lat}));
        areaCorner_.shown = false;
        weatherWindow_->SetAreaSelectMode(true);
        return true;
    };
    pointer.move = [this](int x, int y) {
        cursor_ = QPoint(x, y);
        if (weatherWindow_ && weatherWindow_->AreaSelecting() && areaCorner_.shown && context_.mainView) {
            int32_t lat = 0, lon = 0;
            if (context_.mainView->ScreenToGeo(x, y, &lat, &lon) >= 0)
                weatherWindow_->SetCoverageArea(
                    DraggedArea(*weatherWindow_, areaCorner_.west, areaCorner_.south, GeoPoint{lon, lat}));
            return true;
        }
        if (weatherWindow_ && !weatherWindow_->AreaSelecting()) areaCorner_.shown = false;
        // The grid's values at the cursor; "Cursor Pos": the graph follows the mouse.
        if (weatherWindow_ && weatherWindow_->isVisible() && weatherWindow_->GraphShown() && context_.mainView) {
            int32_t lat = 0, lon = 0;
            if (context_.mainView->ScreenToGeo(x, y, &lat, &lon) >= 0)
                weatherWindow_->UpdateCursorValues(nrm2deg(lat), nrm2deg(lon));
        }
        return display_ && display_->IsShown();
    };
    window.Overlay().AddPointer(kReadOutLayer, std::move(pointer));
}

void ProgramWeather::PaintArea(QPainter& painter) const {
    chart::view::MapView* view = context_.mainView;
    if (!view || !weatherWindow_ || !weatherWindow_->isVisible()) return;
    // Hatched only on small-scale charts, where a forecast area shows whole.
    if (view->Scale() < overlay::kWeatherAreaMinScale) return;
    const auto corners = [view](const Area& area) {
        overlay::WeatherAreaCorners out;
        if (!area.shown) return out;
        int32_t x = 0, y = 0;
        if (view->GeoToScreenDeg(area.north, area.east, &x, &y) < 0) return out;
        out.northEast = QPoint(x, y);
        if (view->GeoToScreenDeg(area.south, area.west, &x, &y) < 0) return out;
        out.southWest = QPoint(x, y);
        out.shown = true;
        return out;
    };
    const chart::view::ClientRect client = view->ScreenArea();
    const QRect mapRect(0, 0, client.Width(), client.Height());
    const overlay::OverlayColours colours = OverlayColoursOf(context_.records.settings.colourScheme);
    // The chosen model's coverage, then the download area over it.
    overlay::DrawWeatherCoverage(painter, mapRect, colours, corners(coverage_));
    overlay::DrawWeatherDownloadArea(painter, mapRect, colours, corners(area_));
}

void ProgramWeather::PaintReadOut(QPainter& painter) const {
    PaintArea(painter);
    if (!display_ || !display_->IsShown() || !context_.mainView || cursor_.x() < 0) return;
    int32_t lat = 0, lon = 0;
    if (context_.mainView->ScreenToGeo(cursor_.x(), cursor_.y(), &lat, &lon) < 0) return;
    const GeoPoint at{lon, lat};
    std::vector<weather::TWValue> values;
    if (display_->GetPointValues(&at, &values) != weather::S_OK || values.empty()) return;
    // The window's "Cursor Info" choice; while its graph shows, the grid carries the values.
    int mode = weatherWindow_ ? weatherWindow_->CursorInfoMode() : 2;
    if (weatherWindow_ && weatherWindow_->GraphShown()) mode = std::min(mode, 1);
    // The overlay's text panel, beside the cursor.
    const overlay::OverlayColours colours = OverlayColoursOf(context_.records.settings.colourScheme);
    painter.save();
    overlay::DrawTextPanel(painter, cursor_.x() + 10, cursor_.y() - 6, weather::CursorReadOut(values, mode),
                           QGuiApplication::palette().color(QPalette::Window), colours.Of(overlay::Token::SNDG2));
    painter.restore();
}

bool ProgramWeather::WeatherButton() {
    if (!weatherWindow_) return false;
    if (weatherWindow_->isVisible()) {
        weatherWindow_->hide();
        return false;
    }
    if (radarOff) radarOff();
    // The forecast times follow the ship's zone (10-minute steps).
    if (display_) display_->SetTimeOffset(mainwindow::displaycommands::WeatherTimeOffset(shell::text::shipTimeZone), false);
    weatherWindow_->show();
    weatherWindow_->raise();
    return true;
}

bool ProgramWeather::NavtexButton() {
    if (!navtexWindow_) return false;
    if (navtexWindow_->isVisible()) {
        navtexWindow_->hide();
        return false;
    }
    navtexWindow_->show();
    navtexWindow_->raise();
    return true;
}

void ProgramWeather::OverlayOff() {
    if (display_ && display_->IsShown()) display_->Hide();
    if (weatherWindow_) weatherWindow_->hide();
    if (!window_) return;
    for (const char* button : {"WeatherBtn", "WeatherBtn2"})
        if (window_->WindowControls().Has(button)) window_->WindowControls().SetChecked(button, false);
    window_->Overlay().update();
}

void ProgramWeather::CloseWindows() {
    if (weatherWindow_) weatherWindow_->hide();
    if (navtexWindow_) navtexWindow_->hide();
    if (!window_) return;
    for (const char* button : {"WeatherBtn", "WeatherBtn2", "NavtexBtn", "NavtexBtn2"})
        window_->WindowControls().SetChecked(button, false);
    window_->State().navtexWanted = false;
}

void ProgramWeather::Stop() {
    if (runningWeather == this) runningWeather = nullptr;
    if (window_) {
        window_->Overlay().Remove(kReadOutLayer);
        window_ = nullptr;
    }
    // Off the drawing pass before the manager it reads goes.
    if (layer_ && context_.mainView) context_.mainView->SetWeather(nullptr);
    navtexWindow_.reset();
    navtexList_.reset();
    if (download_) download_->SetWeatherWindow(nullptr);
    weatherWindow_.reset();
    layer_.reset();
    if (!download_) return;
    context_.weatherDownload = nullptr;
    context_.weatherDisplay = nullptr;
    download_->Shutdown();
    download_.reset();
    display_.reset();
    viewLink_.reset();
}

}  // namespace pelvo3
