#include "programs/pelvo3/weather/program_weather_routing.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "interaction/route_loading.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_route_standards.h"
#include "shell/settings_block.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"
#include "weatherrouting/exchange_poll.h"
#include "weatherrouting/routing_button.h"
#include "weatherrouting/sw_routing_manager.h"
#include "weatherrouting/ui/routing_message_panel.h"
#include "weatherrouting/ui/sw_routing_window.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

// Over the routes, under the own ship.
constexpr int kRoutingLayer = 250;
constexpr const char* kRoutingLayerName = "weatherrouting";

void RoutingButtonCommand(ProgramContext& context, mainwindow::Controls&) {
    if (auto* routing = dynamic_cast<ProgramWeatherRouting*>(context.weatherRouting)) routing->RoutingButton();
}
void Route1Command(ProgramContext& context, mainwindow::Controls&) {
    if (context.weatherRouting) context.weatherRouting->Route(1);
}
void Route2Command(ProgramContext& context, mainwindow::Controls&) {
    if (context.weatherRouting) context.weatherRouting->Route(2);
}
void SwapCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.weatherRouting) context.weatherRouting->SwapRoutes();
}

// The "{SW}" item of a stored route's information: the name of its kept answer.
std::string RoutingItem(userobjects::TDbObj& store, int32_t id) {
    const std::string info = store.ReadInfo(id, 1);
    const size_t at = info.find("{SW}");
    if (at == std::string::npos) return "";
    const size_t end = info.find_first_of("\r\n", at);
    return info.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
}

// The routing button's two pictures: a route with a coloured leg when a
// result is at hand (image 19), a plain route when none is (image 20).
QIcon RoutingButtonImage(int image) {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint points[] = {{3, 20}, {10, 9}, {20, 4}};
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.drawLine(points[0], points[1]);
    painter.setPen(QPen(image == SWRouting::kImageResult ? QColor(0, 170, 0) : QColor(40, 40, 40), 2));
    painter.drawLine(points[1], points[2]);
    if (image == SWRouting::kImageResult) {
        painter.setPen(QPen(QColor(220, 0, 0), 2));
        painter.drawLine(QPoint(10, 9), QPoint(15, 6));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    for (const QPoint& p : points) painter.drawEllipse(p, 2, 2);
    painter.end();
    return QIcon(picture);
}

}  // namespace

ProgramWeatherRouting::ProgramWeatherRouting(ProgramContext& context) : context_(context) {
    requestRedraw = [this] {
        if (OverlayRepaint* repaint = context_.services.repaint) repaint->RequestOverlayRepaint();
    };
    // The routing window closes the weather window when it shows.
    weatherWindowVisible = [this] {
        const WeatherPresentation* weather = context_.services.weather;
        return weather && weather->WeatherWindowShown();
    };
    closeWeatherWindow = [this] {
        if (WeatherPresentation* weather = context_.services.weather) weather->WeatherButton();
    };
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kWeatherRouting, "weather routing", [this] {
        // Weather routing: its window, the exchange poll and the coloured results.
        UserObjectStore* objects = context_.services.userObjectStore;
        Start(win::ProgramFolder(), objects ? objects->store() : nullptr);
        ConnectMainWindow(*context_.mainWindow);
    });
    steps_.Join(steps.stop, StopOrder::kWeatherRouting, "weather routing", [this] { Stop(); });
}

ProgramWeatherRouting::~ProgramWeatherRouting() { Stop(); }

void ProgramWeatherRouting::Start(const std::filesystem::path& programFolder, userobjects::TDbObj* store) {
    if (manager_) return;
    programFolder_ = programFolder;
    store_ = store;
    manager_ = std::make_unique<SWRouting::SWRoutingManager>();
    SWRouting::ui::RoutingWindowHost host;
    host.activeRoute = [this]() -> const shell::R_typ* { return context_.records.editedRoute; };
    host.message = [this](const std::string& a, const std::string& b) { Message(a, b); };
    host.redraw = [this] { Redraw(); };
    host.routingButton = [this](bool down) {
        if (mainWindow_) mainWindow_->WindowControls().SetChecked("btnSWRouting", down);
    };
    host.timeMarker = [this](int route, bool shown, GeoPoint at) {
        if (route == 1 || route == 2) markers_[route] = {shown, at};
    };
    host.layoutPanels = [this] { PlaceWindow(); };
    host.weatherWindowVisible = [this] { return weatherWindowVisible && weatherWindowVisible(); };
    host.closeWeatherWindow = [this] {
        if (closeWeatherWindow) closeWeatherWindow();
    };
    host.routeId = [this](int route) {
        return route == 1 ? context_.records.primaryRoute.routeId : context_.records.secondaryRoute.routeId;
    };
    window_ = std::make_unique<SWRouting::ui::SWRoutingWindow>(*manager_, programFolder_, std::move(host));
    SWRouting::ExchangePoller::Hooks hooks;
    hooks.message = [this](const std::string& a, const std::string& b) { Message(a, b); };
    hooks.importRoute = [this](const std::filesystem::path& file) { return ImportRoute(file); };
    hooks.offer = [this](const std::string& name) {
        const SWRouting::ImportOffer offer = SWRouting::OfferFor(name, context_.records.primaryRoute.routeId != 0,
                                                                 context_.records.secondaryRoute.routeId != 0);
        if (panel_) panel_->Show(offer.line1, offer.line2, offer.question ? 2 : 0, offer.seconds);
    };
    poller_ = std::make_unique<SWRouting::ExchangePoller>(*manager_, std::move(hooks));
    context_.weatherRouting = this;
}

void ProgramWeatherRouting::Stop() {
    second_.Detach();
    tenSecondTimer_.reset();
    if (mainWindow_) {
        mainWindow_->Overlay().Remove(kRoutingLayerName);
        mainWindow_ = nullptr;
    }
    if (context_.weatherRouting == this) context_.weatherRouting = nullptr;
    if (window_) window_->hide();
    poller_.reset();
    window_.reset();
    manager_.reset();
}

void ProgramWeatherRouting::ConnectMainWindow(mainwindow::MainWindow& window, bool startTimers) {
    if (!manager_) return;
    mainWindow_ = &window;
    // The button is added once.
    if (auto* bar = shell::NamedChild<QToolBar*>(window, "ToolBar1");
        bar && !shell::OptionalNamedChild<QToolButton*>(window, "btnSWRouting")) {
        auto* button = new QToolButton(bar);
        button->setObjectName("btnSWRouting");
        button->setText("Routing");
        button->setToolTip("SeaWare weather routing");
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(RoutingButtonImage(SWRouting::kImageNoResult));
        button->setProperty("imageIndex", SWRouting::kImageNoResult);
        bar->addWidget(button)->setObjectName("btnSWRoutingAction");
    }
    mainwindow::CommandRegistry& commands = window.Commands();
    commands.Register("btnSWRoutingClick", RoutingButtonCommand);
    window.BindClick("btnSWRouting", "btnSWRoutingClick");
    // Route 1, route 2 and the swap: the main window's own commands when it has them.
    if (!commands.Has("Rt1Execute")) commands.Register("Rt1Execute", Route1Command);
    if (!commands.Has("Rt2Execute")) commands.Register("Rt2Execute", Route2Command);
    if (!commands.Has("RtSwapExecute")) commands.Register("RtSwapExecute", SwapCommand);
    panel_ = new SWRouting::ui::RoutingMessagePanel(&window.ChartArea());
    panel_->onYes = [this] { ActivateImportedRoute(); };
    window.Overlay().AddLayer(kRoutingLayerName, kRoutingLayer, [this](QPainter& painter) { PaintResults(painter); });
    SecondTick();
    if (startTimers) {
        second_.Attach(context_.steps.cycleSecond, CycleSecondOrder::kWeatherRouting, "weather routing",
                       [this] { SecondTick(); });
        tenSecondTimer_ = std::make_unique<QTimer>();
        QObject::connect(tenSecondTimer_.get(), &QTimer::timeout, [this] { TenSecondTick(); });
        tenSecondTimer_->start(10000);
    }
}

void ProgramWeatherRouting::Message(const std::string& line1, const std::string& line2) {
    if (panel_) panel_->Show(line1, line2, 0, 60);
}

void ProgramWeatherRouting::Redraw() {
    if (requestRedraw) requestRedraw();
}

void ProgramWeatherRouting::RoutingButton() {
    if (!manager_ || !window_) return;
    if (window_->isVisible()) {
        window_->hide();
        return;
    }
    if (manager_->HasRoute(0))
        window_->ShowResultTable();
    else
        window_->ShowRequestPage();
}

void ProgramWeatherRouting::Route(int slot) {
    if (!manager_) return;
    context_.records.editedRoute = slot == 1 ? &context_.records.primaryRoute : &context_.records.secondaryRoute;
    if (window_) window_->SelectRoute(slot);
    Redraw();
}

void ProgramWeatherRouting::SwapRoutes() {
    if (!manager_) return;
    std::swap(context_.records.primaryRoute, context_.records.secondaryRoute);
    std::swap(resultFor_[1], resultFor_[2]);
    if (window_) window_->RefreshResults();
    Redraw();
}

void ProgramWeatherRouting::SecondTick() {
    if (!manager_ || !window_) return;
    if (panel_) panel_->Tick();
    LoadRoutingResult();
    UpdateRoutingButton();
}

void ProgramWeatherRouting::UpdateRoutingButton() {
    if (!mainWindow_) return;
    auto shown = [this](const char* name) {
        const QWidget* w = context_.windows ? context_.windows->Find(name) : nullptr;
        return w && w->isVisible();
    };
    SWRouting::RoutingButtonInputs in;
    in.managerExists = manager_ != nullptr;
    in.routingEnabled = window_ && window_->IsEnabled();
    in.routeListShown = shown(mainwindow::windowname::kRouteList);
    in.routeGenerationShown = shown("TCRoutesDlg");
    in.activeRouteMode = context_.records.editedRoute ? context_.records.editedRoute->mode : 0;
    in.hasResult = manager_ && manager_->HasRoute(0);
    const SWRouting::RoutingButtonState state = SWRouting::RoutingButtonFor(in);
    mainwindow::Controls& controls = mainWindow_->WindowControls();
    for (const char* name : {"btnSWRouting", "btnSWRouting2"}) {
        if (!controls.Has(name)) continue;  // the side bar's twin comes once the frame made it
        controls.SetVisible(name, state.visible);
        controls.SetEnabled(name, state.enabled);
    }
    if (!state.enabled) return;
    auto* button = shell::NamedChild<QToolButton*>(*mainWindow_, "btnSWRouting");
    if (!button || button->property("imageIndex").toInt() == state.image) return;
    button->setIcon(RoutingButtonImage(state.image));
    button->setProperty("imageIndex", state.image);
}

// The main window's panel layout for this window: beside the tool bars on
// the request page, along the chart area's foot on the other pages.
void ProgramWeatherRouting::PlaceWindow() {
    if (!mainWindow_ || !window_ || !window_->isVisible()) return;
    QWidget& chart = mainWindow_->ChartArea();
    const QRect area(chart.mapToGlobal(QPoint(0, 0)), chart.size());
    const QRect frame = window_->frameGeometry();
    const QRect placed = SWRouting::ui::RoutingWindowPlacement(window_->IsRequestPageShown(), area, frame);
    const int frameWidth = frame.width() - window_->width();
    window_->move(placed.topLeft());
    if (placed.width() != frame.width()) window_->resize(std::max(1, placed.width() - frameWidth), window_->height());
}

void ProgramWeatherRouting::TenSecondTick() {
    if (!manager_ || !window_ || !poller_ || !store_ || !window_->IsEnabled()) return;
    if (panel_ && panel_->IsShown()) return;  // the answer waits until the panel closes
    // The main settings' waypoint defaults, as the route files carry them.
    const userobjects::WaypointStandards standards = WaypointStandardsOf(context_.records.settings);
    SWRouting::WaypointDefaults defaults;
    defaults.crossTrack = standards.lane;
    defaults.speed = standards.speed;
    defaults.turnRadius = standards.turnRadius;
    poller_->Poll(window_->NavboxDir(), window_->RoutingFolder(), defaults);
}

bool ProgramWeatherRouting::ImportRoute(const std::filesystem::path& routeFile) {
    if (!store_) return false;
    userobjects::CopyOptions options;
    options.routes = options.singleRoute = true;
    userobjects::CopyContext copy;
    copy.file = routeFile;
    copy.showMessages = false;
    copy.weatherRoutingImporting = poller_->IsImporting();
    copy.setImportedRoute = [this](int32_t id, const std::string& name) { poller_->SetImportedRoute(id, name); };
    return userobjects::CopyUserObjects(*store_, options, copy).routes > 0;
}

void ProgramWeatherRouting::ActivateImportedRoute() {
    if (!manager_ || !poller_ || poller_->ImportedRouteId() == 0) return;
    const int slot = SWRouting::ActivationSlot(context_.records.primaryRoute.routeId,
                                               context_.records.secondaryRoute.routeId);
    if (slot == 0) return;
    shell::R_typ& route = slot == 1 ? context_.records.primaryRoute : context_.records.secondaryRoute;
    context_.records.editedRoute = &route;
    if (mainWindow_) {
        mainWindow_->WindowControls().SetChecked("btnR1", slot == 1);
        mainWindow_->WindowControls().SetChecked("btnR2", slot == 2);
        // The route buttons are down while a route is loaded.
        for (const char* button : {"RouteBtn", "RouteBtn2"})
            if (mainWindow_->WindowControls().Has(button)) mainWindow_->WindowControls().SetChecked(button, true);
    }
    if (window_) window_->SelectRoute(slot);
    route.count = 0;
    route.appendMode = 0;
    route.routeId = poller_->ImportedRouteId();
    std::snprintf(route.name, sizeof route.name, "%s", poller_->ImportedRouteName().c_str());
    route.loadPending = 1;
    route.modified = 1;  // through the route check before use
    // Read from the store now, so that the waypoints, legs and times of the
    // activated route are there for everything that shows it; should the
    // store not answer, the next drawing loads it.
    if (store_) {
        if (interaction::LoadStoredRoute(*store_, route, poller_->ImportedRouteId(), true, context_.mainView))
            route.modified = 1;
    }
    UpdateRoutingButton();
    Redraw();
}

// The result slots follow the routes in the route slots: a routed route's
// kept answer is loaded for it, and a slot whose route left is emptied.
void ProgramWeatherRouting::LoadRoutingResult() {
    if (!manager_ || !window_) return;
    for (int slot : {1, 2}) {
        const shell::R_typ& route = slot == 1 ? context_.records.primaryRoute : context_.records.secondaryRoute;
        if (route.loadPending) continue;
        if (route.routeId == resultFor_[slot]) continue;
        const bool had = manager_->Slot(slot).response != nullptr;
        manager_->LoadResponse("", slot);
        resultFor_[slot] = route.routeId;
        if (route.routeId == 0 || !store_) {
            if (had && window_) window_->hide();
            continue;
        }
        const std::string item = RoutingItem(*store_, route.routeId);
        if (item.empty()) continue;
        std::string message;
        if (!SWRouting::LoadRouteResult(*manager_, window_->RoutingFolder(), item, slot, &message)) Message(message, "");
        Redraw();
    }
}

void ProgramWeatherRouting::PaintResults(QPainter& painter) const {
    chart::view::MapView* view = context_.mainView;
    if (!manager_ || !window_ || !view || !window_->IsEnabled() || !window_->isVisible()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The result legs coloured by the weather are the overlay's (under the routes).
    for (int route : {1, 2}) {
        if (!markers_[route].shown) continue;
        int32_t x = 0, y = 0;
        if (!view->ToScreen(markers_[route].position, &x, &y)) continue;
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(route == 1 ? QColor(255, 255, 0) : QColor(0, 200, 255));
        painter.drawEllipse(QPoint(x, y), 7, 7);
    }
    painter.restore();
}

}  // namespace pelvo3
