#include "programs/pelvo3/tides/program_tides.h"

#include <QGuiApplication>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_search.h"
#include "chart/view/object_search.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/commands/side_panels.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_registry.h"
#include "overlay/draw_primitives.h"
#include "overlay/small_drawers.h"
#include "platform/geodesy/geodesy.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/context/program_context.h"
#include "routemonitor/monitor_types.h"
#include "sensors/own_ship.h"
#include "shell/text/ship_time.h"
#include "shell/common/colour.h"
#include "shell/geometry/route_geometry.h"
#include "shell/settings_block.h"
#include "tides/tt_chart_markers.h"
#include "tides/windows/tt_tide_graph.h"
#include "tides/windows/tt_kernel_tide_win.h"
#include "tides/windows/tt_total_tide_win.h"
#include "tides/windows/tt_wp_tide_panel_widget.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

// Over the chart, under the own ship and the targets.
constexpr int kTideMarkersLayer = 300;
constexpr const char* kTideLayerName = "tides";
// Pixels around a click the charts' tide objects are looked for in.
constexpr int32_t kMarkerPickRadius = 10;

void TideButtonCommand(ProgramContext& context, mainwindow::Controls& controls) {
    auto* tides = dynamic_cast<ProgramTides*>(context.tides);
    controls.SetChecked("btnTide", tides && tides->TideButton());
}

}  // namespace

tides::TTWinColors TideWindowColours(int scheme) {
    if (scheme != 1 && scheme != 2) scheme = 0;
    const mainwindow::WindowColours w = mainwindow::MakeWindowColours(scheme);
    const uint32_t window = w.window;
    const uint32_t p15t = w.ui[15].text, p15b = w.ui[15].background;
    const uint32_t nodta = chartkernel::ToColorRef(chartkernel::SchemeColour(scheme == 1 ? 3 : 4, chartkernel::Colour::NODTA));
    auto s = [](uint32_t c, float k) { return shell::common::ScaleRgb(c, k, k, k); };
    tides::TTWinColors c;
    c.seriesColor = w.indicationColours[3];
    c.belowSafeColor = w.indicationColours[0];
    c.markColor = w.indicationColours[4];
    c.textColor = w.windowText;
    if (scheme == 0) {
        c.arrowColor = c.spareColor1 = shell::common::ScaleRgb(p15b, 0.8f, 1.2f, 1.2f);
        c.arrowOutlineColor = p15t;
        c.backgroundColor = window;
        c.shadingColor = s(window, 0.9f);
        c.twilight1Color = s(window, 0.8f);
        c.twilight2Color = s(window, 0.7f);
        c.nightColor = s(window, 0.6f);
        c.spareColor2 = w.windowText;
    } else {
        c.arrowColor = c.spareColor1 = p15t;
        c.arrowOutlineColor = c.spareColor2 = p15b;
        c.backgroundColor = s(nodta, 0.6f);
        c.shadingColor = c.twilight1Color = s(nodta, 0.4f);
        c.twilight2Color = s(nodta, 0.2f);
        c.nightColor = window;
    }
    return c;
}

tides::TTKernelColours KernelTideColours(int scheme) {
    // The scheme's greys around the drawing colours dark green, blue and red.
    const mainwindow::WindowColours w = mainwindow::MakeWindowColours(scheme);
    tides::TTKernelColours c;
    c.background = w.tide[7];
    c.text = w.tide[6];
    c.curve = w.tide[3];
    c.present = w.tide[5];
    c.cursor = w.tide[2];
    return c;
}

ProgramTides::ProgramTides(ProgramContext& context) : context_(context) {
    // The mouse over the tide window is the operator at work.
    operatorActivity = [this] {
        if (OperatorPresence* presence = context_.services.operatorActivity) presence->NoteOperatorActivity();
    };
    // The tide manager with its station caches and chart data worker, after the weather.
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kTides, "tides", [this] {
        Start();
        ConnectMainWindow(*context_.mainWindow);
    });
    steps_.Join(steps.second, SecondOrder::kTides, "tides", [this] { SecondTick(); });
    steps_.Join(steps.minute, MinuteOrder::kTides, "tides", [this] { MinuteTick(); });
    steps_.Join(steps.hour, HourOrder::kTides, "tides", [this] { HourTick(); });
    steps_.Join(steps.mainViewDrawn, MainViewDrawnOrder::kTides, "tides", [this] { OnMainViewRedrawn(); });
    steps_.Join(steps.stop, StopOrder::kTides, "tides", [this] { Stop(); });
}

ProgramTides::~ProgramTides() { Stop(); }

void ProgramTides::Start(tides::TTServerFactory servers) {
    if (manager_) return;
    manager_ = std::make_unique<tides::TTManager>(std::move(servers));
    manager_->Start(this);
    context_.tides = this;
    if (manager_->available()) manager_->SetTimeZone(context_.records.settings.timeZone);
    // The charts' product 81 is the tide server's display while it runs.
    if (chart::manager::MapManager* charts = context_.chartManager) {
        charts->tideServerDisplay.available = [this] { return manager_ && manager_->available(); };
        charts->tideServerDisplay.enabled = [this] { return manager_ && manager_->IsMapDataEnabled(); };
        charts->tideServerDisplay.setEnabled = [this](bool on) {
            if (manager_) manager_->SetMapDataEnabled(on);
        };
    }
    if (context_.windows) {
        context_.windows->Register(mainwindow::windowname::kTotalTide, [this]() -> std::unique_ptr<QWidget> {
            tides::TTWindowHooks hooks;
            hooks.redrawMainView = [this] {
                if (context_.mainView) context_.mainView->Invalidate();
            };
            hooks.isGeoPointVisible = [this](const GeoPoint& p) {
                return context_.mainView && context_.mainView->IsGeoPointVisible(p.lon, p.lat);
            };
            hooks.setCentre = [this](const GeoPoint& p) {
                if (context_.mainView) context_.mainView->SetCentre(p);
            };
            hooks.setTideButton = [this](bool down) { SetTideButton(down); };
            hooks.paintOverlay = [this] {
                if (window_) window_->Overlay().update();
            };
            hooks.referenceWaypoint = [this] { return ReferenceWaypoint(); };
            hooks.etaAtWaypoint = [this](int waypoint) { return EtaAtWaypoint(waypoint); };
            hooks.updateWpTideWindow = [this] { UpdateWpTideWindow(); };
            hooks.wpTideWindowPanelVisible = [this] { return wpPanel_ && !wpPanel_->isHidden(); };
            hooks.showPlace = [this] {
                tides::TTShowPlace place;
                const QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
                if (screen) place.screenHeight = screen->availableGeometry().height();
                if (window_) {
                    const QWidget* side = shell::NamedChild<QWidget*>(*window_, "ToolBar2");
                    const QWidget* panel = shell::NamedChild<QWidget*>(*window_, "MainPanel");
                    place.sideToolbar = side && side->isVisible();
                    place.hideChecked = window_->WindowControls().IsChecked("ckHide2");
                    place.sideToolbarWidth = side ? side->width() : 0;
                    place.mainPanelLeft = panel ? panel->mapToGlobal(QPoint(0, 0)).x() : 0;
                }
                return place;
            };
            auto window = std::make_unique<tides::TTotalTideWin>(
                *manager_, [this] { return ShipTimeNow(); }, hooks);
            window->InitGraphs();
            colourScheme_ = context_.records.settings.colourScheme;
            window->ApplyColors(TideWindowColours(colourScheme_));
            return window;
        });
        context_.windows->Register(mainwindow::windowname::kTideInfo, [this]() -> std::unique_ptr<QWidget> {
            // Over the chart manager's calculators; without charts it opens for nothing.
            chart::manager::MapManager* charts = context_.chartManager;
            tides::TTKernelWindowHooks hooks;
            hooks.viewNow = [] { return win::NowUtcDateTime(); };
            hooks.tidesProduct = [this](bool shown) { TidesProduct(shown); };
            hooks.tideButtonUp = [this] { SetTideButton(false); };
            hooks.layoutPanels = [this] { PlaceKernelTideWindow(); };
            hooks.operatorActivity = [this] {
                if (operatorActivity) operatorActivity();
            };
            auto window = std::make_unique<tides::TTideWin>(charts ? charts->TideHeightCalculator() : nullptr,
                                                            charts ? charts->TideStreamCalculator() : nullptr,
                                                            std::move(hooks));
            window->ApplyColors(KernelTideColours(context_.records.settings.colourScheme));
            return window;
        });
    }
}

// At the foot of the main window, at its left edge.
void ProgramTides::PlaceKernelTideWindow() {
    auto* kernel =
        context_.windows ? context_.windows->Find<tides::TTideWin>(mainwindow::windowname::kTideInfo) : nullptr;
    if (!kernel || !window_ || !kernel->isVisible()) return;
    const QPoint foot = window_->mapToGlobal(QPoint(0, window_->height() - kernel->frameGeometry().height()));
    kernel->move(foot);
}

void ProgramTides::Stop() {
    delete wpPanel_.data();
    if (window_) {
        window_->Overlay().Remove(kTideLayerName);
        window_ = nullptr;
    }
    if (context_.tides == this) context_.tides = nullptr;
    if (context_.windows) {
        context_.windows->Unregister(mainwindow::windowname::kTotalTide);
        context_.windows->Unregister(mainwindow::windowname::kTideInfo);
    }
    if (chart::manager::MapManager* charts = context_.chartManager) charts->tideServerDisplay = {};
    manager_.reset();
}

tides::TDateTime ProgramTides::ShipTimeNow() const {
    // The present in UTC: the local clock without its daylight saving shift
    // plus the ship's zone.
    return shell::text::UtcNow();
}

tides::TTotalTideWin* ProgramTides::Window(bool make) const {
    if (!context_.windows) return nullptr;
    return make ? context_.windows->Get<tides::TTotalTideWin>(mainwindow::windowname::kTotalTide)
                : context_.windows->Find<tides::TTotalTideWin>(mainwindow::windowname::kTotalTide);
}

void ProgramTides::PostMapData() {
    // From the worker: the data are applied on the main thread.
    QMetaObject::invokeMethod(
        &receiver_,
        [this] {
            if (manager_ && context_.mainView) tides::ApplyMarkerData(*manager_, *context_.mainView);
        },
        Qt::QueuedConnection);
}

void ProgramTides::OnMainViewRedrawn() {
    if (manager_ && context_.mainView) tides::UpdateMarkersAfterRedraw(*manager_, *context_.mainView, ShipTimeNow());
}

void ProgramTides::PaintMarkers(QPainter& painter) const {
    if (!manager_ || !Window(false) || !manager_->IsMapDataEnabled()) return;
    chart::view::MapView* view = context_.mainView;
    const double density = view && view->PixelsPerMetre() > 0 ? view->PixelsPerMetre() : 3937;
    const auto placed = [](int32_t x, int32_t y) { return x != tides::kNoScreen && y != tides::kNoScreen; };
    // The stations in the tide window's symbol colours: stream arrows as
    // long as their rate, tidal-height diamonds over them.
    const tides::TTWinColors colours = TideWindowColours(context_.records.settings.colourScheme);
    painter.save();
    painter.setPen(QPen(tides::TTColor(colours.arrowOutlineColor), 1));
    painter.setBrush(tides::TTColor(colours.arrowColor));
    for (const auto& [number, r] : manager_->mapStream)
        if (r.owner && placed(r.screenX, r.screenY))
            overlay::DrawTideStreamArrow(&painter, QPoint(r.screenX, r.screenY), density, r.current.rate,
                                         deg2rad(r.current.direction));
    for (const auto& [number, r] : manager_->mapTide)
        if (r.owner && placed(r.screenX, r.screenY))
            overlay::DrawTideHeightSymbol(&painter, QPoint(r.screenX, r.screenY), density);
    // The hovered station's name and predictions stacked beside it.
    const std::vector<std::string> lines = tides::HoverBoxLines(*manager_);
    if (!lines.empty()) {
        const bool tide = manager_->hoverTide;
        const int x = tide ? manager_->hoveredTide.screenX : manager_->hoveredStream.screenX;
        const int y = tide ? manager_->hoveredTide.screenY : manager_->hoveredStream.screenY;
        const int o = static_cast<int>(density / 1000) * 3;
        QFont font(QStringLiteral("Arial Narrow"));
        font.setPointSize(15);
        font.setBold(true);
        painter.setFont(font);
        const int height = QFontMetrics(font).height();
        int h = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            overlay::DrawTextBox(painter, x + o, y + h, QColor(Qt::white),
                                 QString::fromLatin1(lines[i].data(), static_cast<qsizetype>(lines[i].size())),
                                 Qt::black, tide && i == 2, 1.0);
            h += height - 2;
        }
    }
    painter.restore();
}

bool ProgramTides::MouseMove(int x, int y) { return manager_ && tides::HoverMarkers(*manager_, x, y); }

bool ProgramTides::Click(int x, int y, std::string* error) {
    if (!manager_) return false;
    const std::string number = tides::MarkerStationAt(*manager_, x, y);
    if (number.empty()) return false;
    tides::TTotalTideWin* window = Window(true);
    if (!window) return false;
    if (window->isVisible() && window->model().data.stationNumber == number) {
        window->hide();
        return true;
    }
    if (!window->SelectStation(number)) {
        if (error) *error = window->LastErrorText();
        return true;
    }
    window->show();
    return true;
}

tides::TTotalTideWin* ProgramTides::ShownWindow() const {
    tides::TTotalTideWin* w = Window(false);
    return w && manager_ && manager_->available() && w->isVisible() ? w : nullptr;
}

void ProgramTides::SecondTick() {
    // The tide windows follow the day, dusk and night colours.
    if (context_.records.settings.colourScheme != colourScheme_) {
        colourScheme_ = context_.records.settings.colourScheme;
        if (tides::TTotalTideWin* w = Window(false)) w->ApplyColors(TideWindowColours(colourScheme_));
        if (auto* kernel =
                context_.windows ? context_.windows->Find<tides::TTideWin>(mainwindow::windowname::kTideInfo) : nullptr)
            kernel->ApplyColors(KernelTideColours(colourScheme_));
    }
    if (auto* kernel =
            context_.windows ? context_.windows->Find<tides::TTideWin>(mainwindow::windowname::kTideInfo) : nullptr)
        if (kernel->isVisible()) kernel->UpdateDiagram();
    if (tides::TTotalTideWin* w = ShownWindow()) w->SecondTick();
    if (--secondsToPanelUpdate_ <= 0) {
        secondsToPanelUpdate_ = 10;
        UpdateWpTideWindow();
    }
}

void ProgramTides::MinuteTick() {
    if (tides::TTotalTideWin* w = ShownWindow()) w->MinuteTick();
}

void ProgramTides::HourTick() {
    if (tides::TTotalTideWin* w = ShownWindow()) w->HourTick();
}

bool ProgramTides::ShowChartTideAt(int x, int y) {
    chart::view::MapView* view = context_.mainView;
    chart::manager::MapManager* charts = context_.chartManager;
    GeoPoint point{};
    if (!view || !charts || !view->ToGeo(x, y, &point)) return false;
    chart::view::TideStationRef station;
    std::vector<chartkernel::GUID> piracy;
    // The search reports failure without a station even when it found piracy reports.
    const bool stationFound = view->Search().SearchObjectsAt(point, kMarkerPickRadius, &station, &piracy) &&
                              station.object != chartkernel::GUID{};
    chartkernel::ComPtr<chartkernel::IGeoObject> object;
    if (stationFound && charts->GetTidePortObject(station.object, object.Put()) == 1) return ShowTideInfo(object.Get());
    // No tide object: the piracy incidents under the click.
    ChartInformation* information = context_.services.chartInformation;
    return !piracy.empty() && information && information->ShowPiracyAt(piracy);
}

bool ProgramTides::ShowTideInfo(chartkernel::IGeoObject* object) {
    if (!context_.windows) return false;
    auto* window = context_.windows->Get<tides::TTideWin>(mainwindow::windowname::kTideInfo);
    return window && window->ShowTideInfo(object);
}

// The charts' tides layer (product 183) is on while the kernel window shows
// and goes back off only where the window switched it on.
void ProgramTides::TidesProduct(bool shown) {
    chart::manager::MapManager* charts = context_.chartManager;
    if (!charts || charts->TideDatabaseName().empty()) return;
    const std::string& database = charts->TideDatabaseName();
    constexpr int32_t kTidesLayer = chartkernel::kTidesProduct;
    if (shown) {
        std::vector<chart::manager::TMapSupplementaryData> products;
        charts->GetSupplementaryProducts(database, &products);
        tidesProductWasOn_ = true;
        for (const chart::manager::TMapSupplementaryData& p : products)
            if (p.code == kTidesLayer) tidesProductWasOn_ = p.enabled;
        if (!tidesProductWasOn_) {
            charts->SetSupplementaryProduct(database, kTidesLayer, true, true);
            if (context_.mainView) context_.mainView->Invalidate();
        }
    } else if (!tidesProductWasOn_) {
        charts->SetSupplementaryProduct(database, kTidesLayer, false, true);
        tidesProductWasOn_ = true;
        if (context_.mainView) context_.mainView->Invalidate();
    }
}

void ProgramTides::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    mainwindow::ChartOverlay& overlay = window.Overlay();
    overlay.AddLayer(kTideLayerName, kTideMarkersLayer, [this](QPainter& painter) { PaintMarkers(painter); });
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.move = [this](int x, int y) { return MouseMove(x, y); };
    pointer.click = [this](int x, int y) {
        std::string error;
        const bool hit = Click(x, y, &error);
        if (!error.empty() && window_) window_->WindowControls().SetText("pnMessage", error);
        // Off the markers: a tide or stream object of the charts under the click, or piracy reports.
        return hit || ShowChartTideAt(x, y);
    };
    overlay.AddPointer(kTideLayerName, std::move(pointer));
    window.Commands().Register("btnTideClick", TideButtonCommand);
    window.BindClick("btnTide", "btnTideClick");
    // The button serves while tides can be had at all.
    const bool tides = (manager_ && manager_->available()) ||
                       (context_.chartManager && !context_.chartManager->TideDatabaseName().empty());
    window.WindowControls().SetEnabled("btnTide", tides);

    wpPanel_ = new tides::TTWpTidePanelWidget(&window.ChartArea());
    wpPanel_->captionClicked = [this] {
        tides::TTotalTideWin* tideWindow = Window(false);
        if (!tideWindow || !tideWindow->SelectedWindow().station) return;
        tideWindow->SelectStation(tideWindow->SelectedWindow().station->stationNumber);
        tideWindow->show();
    };
}

tides::TTWpTidePanelWidget* ProgramTides::wpTidePanel() const { return wpPanel_.data(); }

// At the chart's right edge, below the route-monitoring panel.
void ProgramTides::PlaceWpTidePanel() {
    if (!wpPanel_ || !window_) return;
    constexpr int kMonitorPanelFoot = 248;
    wpPanel_->move(window_->ChartArea().width() - wpPanel_->width() - 8, kMonitorPanelFoot);
    wpPanel_->raise();
}

shell::geometry::RouteTimingContext ProgramTides::TimingContext() const {
    shell::geometry::RouteTimingContext timing;
    // The ETA-check panel's speed times every leg while its ETA page shows.
    if (window_) {
        const mainwindow::Controls& controls = window_->WindowControls();
        timing.etaCheckVisible = controls.IsVisible("pnChkWp") && controls.IsVisible("pnChkETA");
        timing.etaCheckSpeed = controls.Value("udChkWp") * 0.1;
    }
    const MonitoredRoute* monitor = context_.services.routeMonitoring;
    const shell::R_typ& route = context_.records.primaryRoute;
    if (!monitor || !monitor->state().monitoring) return timing;
    // From the own ship along the route: the waypoint being steered to and
    // the ship's distance to it.
    const int next = monitor->state().fromWaypoint;
    if (next < 0 || next >= route.count || next >= shell::kRouteSlots) return timing;
    const sensors::ChartPosition& ship = context_.records.ownShip.ownPosition;
    double distance = 0;
    InvPosComputation({ship.lon, ship.lat}, {route.wp[next].lon, route.wp[next].lat}, &distance, nullptr);
    timing.toWaypointIndex = next;
    timing.distanceToWaypoint = static_cast<float>(distance);
    timing.waypointPanelVisible = true;
    return timing;
}

int ProgramTides::ReferenceWaypoint() const {
    const shell::R_typ& route = context_.records.primaryRoute;
    // No waypoint is selected by a route editor here: the route's last.
    return route.routeId != 0 && route.count > 0 ? route.count - 1 : -1;
}

tides::TDateTime ProgramTides::EtaAtWaypoint(int waypoint) const {
    const shell::R_typ& route = context_.records.primaryRoute;
    double time = 0, distance = 0;
    if (waypoint < 0 || !shell::geometry::RouteDistanceAndTimeFromToWaypoint(&route, waypoint, &time, &distance,
                                                                           TimingContext()))
        return 0;
    const shell::geometry::RouteTimingContext timing = TimingContext();
    const double speed = timing.etaCheckVisible ? timing.etaCheckSpeed : route.defaultSpeed * 0.1;
    if (!(speed > 0)) return 0;
    return win::NowLocalDateTime() + time + distance / speed / 24.0;
}

void ProgramTides::UpdateWpTideWindow() {
    if (!manager_ || !manager_->available() || !wpPanel_) return;
    tides::TTotalTideWin* window = Window(false);
    if (!window) return;
    if (window->isVisible() && window->CurrentPage() == tides::TTPage::Safe) window->UpdateSafeWindows();
    const tides::TTSafeInterval& selected = window->SelectedWindow();
    const shell::R_typ& route = context_.records.primaryRoute;
    tides::TTWpTideRoute on;
    on.inUse = route.routeId != 0;
    on.operationState = route.mode;
    on.waypointCount = route.count;
    double time = 0, distance = 0;
    // Without the way from the ship to the waypoint there is no ETA.
    if (selected.selected && selected.waypointIndex >= 0 &&
        shell::geometry::RouteDistanceAndTimeFromToWaypoint(&route, selected.waypointIndex, &time, &distance,
                                                            TimingContext())) {
        on.timeDays = time;
        on.distance = distance;
        on.etaSpeed = route.defaultSpeed * 0.1;
    }
    const bool wasShown = !wpPanel_->isHidden();
    const tides::TTWpTidePanel panel = tides::ComputeWpTidePanel(
        selected, on, manager_->timeBase().shipZone, win::NowLocalDateTime(), wasShown);
    if (panel.dropSelection) {
        window->model().data.selectedInterval.selected = false;
        if (window->isVisible()) window->RefreshPages();
    }
    window->SetEtaMarker(panel.etaUtc);
    if (!panel.shown) {
        wpPanel_->hide();
        return;
    }
    const mainwindow::WindowColours colours = mainwindow::MakeWindowColours(context_.records.settings.colourScheme);
    const mainwindow::ColourPair pair = colours.ui[static_cast<int>(panel.etaColours) & 15];
    wpPanel_->Show(panel, pair.text, pair.background);
    PlaceWpTidePanel();
    wpPanel_->show();
}

void ProgramTides::SetTimeZone(int steps) {
    if (!manager_ || !manager_->available()) return;
    manager_->SetTimeZone(steps);
    if (tides::TTotalTideWin* window = ShownWindow()) window->RefreshPages();
}

void ProgramTides::SetTideButton(bool down) {
    if (window_) window_->WindowControls().SetChecked("btnTide", down);
}

bool ProgramTides::TideButton() {
    chart::view::MapView* view = context_.mainView;
    if (manager_ && manager_->available()) {
        tides::TTotalTideWin* window = Window(true);
        if (!window) return false;
        if (window->isVisible()) {
            window->hide();
            return false;
        }
        std::string number;
        if (!view || !manager_->GetNearestStation(view->Centre(), true, false, &number)) return false;
        window->SelectStation(number);
        window->show();
        return true;
    }
    // Without the tide server: the tides of the chart databases.
    auto* kernel =
        context_.windows ? context_.windows->Find<tides::TTideWin>(mainwindow::windowname::kTideInfo) : nullptr;
    namespace sp = mainwindow::sidepanels;
    if (sp::TideButtonOverChartPorts(kernel && kernel->isVisible(), false).hideWindow) {
        kernel->hide();
        return false;
    }
    chart::manager::MapManager* charts = context_.chartManager;
    bool found = false;
    chartkernel::GUID port{};
    if (charts && view) {
        const GeoPoint centre = view->Centre();
        std::string name;
        double result = 0;
        found = charts->FindNearestTidePort(centre.lon, centre.lat, &port, &name, &result) == 1;
    }
    const sp::TideButton step = sp::TideButtonOverChartPorts(false, found);
    if (step.showPort) {
        chartkernel::ComPtr<chartkernel::IGeoObject> object;
        if (charts->GetTidePortObject(port, object.Put()) == 1) ShowTideInfo(object.Get());
    }
    if (view) view->Redraw();
    // Down also when no port was found, as the chart-kernel window leaves it.
    return step.buttonDown;
}

}  // namespace pelvo3
