#include "programs/pelvo3/routes/program_duravizaro.h"

#include <QMessageBox>
#include <QProcess>
#include <QSocketNotifier>
#include <QToolBar>
#include <QToolButton>

#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "bridge/companion_start.h"
#include "chart/view/map_view.h"
#include "interaction/object_editor.h"
#include "interaction/route_loading.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/context/program_routing_results.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_store.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

ProgramDurAvizaro* runningLink = nullptr;  // the command's way to the link

void DurAvizaroCommand(ProgramContext&, mainwindow::Controls&) {
    if (runningLink) runningLink->Click();
}

}  // namespace

// The store's routes as the link reaches them.
class ProgramDurAvizaro::StoreRoutes : public routeplanning::RouteLibrary {
public:
    explicit StoreRoutes(ProgramContext& context) : context_(context) {}

    std::vector<Entry> Routes() override {
        std::vector<Entry> out;
        userobjects::TDbObj* store = Store();
        if (!store) return out;
        store->ForEachObject(userobjects::kRoute, [&](const userobjects::ObjectRecord& r) {
            out.push_back({r.id, r.Name()});
            return true;
        });
        return out;
    }
    bool Load(int32_t id, shell::R_typ* route) override {
        userobjects::TDbObj* store = Store();
        return store && interaction::LoadStoredRoute(*store, *route, id, true, nullptr);
    }
    int32_t Store(const shell::R_typ& route, int32_t id, std::string* why) override {
        userobjects::TDbObj* store = Store();
        if (!store) {
            *why = "the route store is not open";
            return 0;
        }
        userobjects::ObjectRecord existing;
        const bool replace = id > 0 && store->ReadObject(userobjects::kRoute, id, &existing) == 0;
        if (!replace) id = store->NewObjectId(userobjects::kRoute);
        if (const int rc = store->StoreRoute(route, id, replace); rc != 0) {
            *why = "the route store refused it (error " + std::to_string(rc) + ")";
            return 0;
        }
        return id;
    }

private:
    userobjects::TDbObj* Store() const {
        userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
        return store && store->IsOpen() ? store : nullptr;
    }
    ProgramContext& context_;
};

ProgramDurAvizaro::ProgramDurAvizaro(ProgramContext& context)
    : context_(context), routes_(std::make_unique<StoreRoutes>(context)) {
    repaint = [this] {
        if (OverlayRepaint* overlay = context_.services.repaint) overlay->RequestOverlayRepaint();
    };
    checkRoute = [this](int slot) {
        if (RouteChecks* checks = context_.services.routeChecks) checks->RequestCheck(slot);
    };
    routeplanning::KinderManager::Hooks hooks;
    hooks.present = [this] {
        std::error_code ec;
        return !programFolder_.empty() && std::filesystem::is_regular_file(programFolder_ / kProgramName, ec);
    };
    hooks.running = [] { return bridge::ProcessRunning(kProgramName); };
    hooks.start = [this] {
        return bridge::StartCompanion(programFolder_ / kProgramName, "/proc", [this](const std::filesystem::path& p) {
                   return launch && launch(p);
               }) == bridge::CompanionStart::kStarted;
    };
    hooks.send = [this](const std::string& text) {
        return socket_.IsOpen() &&
               socket_.SendDataTo(plannerSocket_, routeplanning::KinderManager::kCopyDataTag,
                                  reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    hooks.applyRoutes = [this](const std::string& primary, const std::string& secondary,
                               const routeplanning::RouteStart& before, const routeplanning::RouteStart& after) {
        ApplyDurAvizaroRoutes(primary, secondary, before, after);
    };
    hooks.report = [this](const std::string& text) {
        syslog(LOG_WARNING, "pelvo3 DurAvizaro: %s", text.c_str());
        if (notice) notice(text);
    };
    link_ = std::make_unique<routeplanning::KinderManager>(*routes_, std::move(hooks));
    launch = [](const std::filesystem::path& p) {
        return QProcess::startDetached(QString::fromStdString(p.string()), {},
                                       QString::fromStdString(p.parent_path().string()));
    };
    messageBox = [this](const std::string& caption, const std::string& text) {
        QMessageBox::warning(window_, QString::fromStdString(caption), QString::fromStdString(text));
    };
    askYesNo = [this](const std::string& caption, const std::string& text) {
        return QMessageBox::question(window_, QString::fromStdString(caption), QString::fromStdString(text)) ==
               QMessageBox::Yes;
    };
    notice = [](const std::string& text) { ShowNotice("DurAvizaro", text); };
    // The DurAvizaro planner link: its button, its messages, the routes it hands back.
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kDurAvizaro, "DurAvizaro", [this] {
        Start(win::ProgramFolder());
        ConnectMainWindow(*context_.mainWindow);
    });
    steps_.Join(steps.cycleSecond, CycleSecondOrder::kDurAvizaro, "DurAvizaro link", [this] { SecondTick(); });
}

ProgramDurAvizaro::~ProgramDurAvizaro() { Stop(); }

void ProgramDurAvizaro::Start(const std::filesystem::path& programFolder) {
    programFolder_ = programFolder;
    std::error_code ec;
    std::filesystem::create_directories(programFolder / "Temp", ec);
    plannerSocket_ = (programFolder / "Temp" / kPlannerSocketName).string();
    link_->SetPlanner(plannerSocket_, static_cast<uint32_t>(::getuid()));
    const std::string& folder = context_.records.settingsFile.program.duravizaro_route_folder;
    // A folder named without its root lies in the program folder.
    std::filesystem::path routes = folder.empty() ? std::filesystem::path("DurAvizaroRoutes") : std::filesystem::path(folder);
    link_->SetRouteFolder(routes.is_relative() ? programFolder / routes : routes);
    std::string why;
    arrivals_.reset();
    if (!socket_.Bind((programFolder / "Temp" / kSocketName).string(), &why)) {
        syslog(LOG_WARNING, "pelvo3: the DurAvizaro link has no socket: %s", why.c_str());
        return;
    }
    // A message is taken as it comes, as a window's copy-data message is.
    arrivals_ = std::make_unique<QSocketNotifier>(socket_.Handle(), QSocketNotifier::Read);
    QObject::connect(arrivals_.get(), &QSocketNotifier::activated, arrivals_.get(), [this] { Pump(); });
}

void ProgramDurAvizaro::ConnectMainWindow(mainwindow::MainWindow& window) {
    if (window_) return;
    window_ = &window;
    runningLink = this;
    // The route bar's button, added once.
    if (auto* bar = shell::NamedChild<QToolBar*>(window, "RouteBar");
        bar && !shell::OptionalNamedChild<QToolButton*>(window, kButton)) {
        auto* button = new QToolButton(bar);
        button->setObjectName(kButton);
        button->setText("DurAvizaro");
        button->setToolTip("Hand the routes to DurAvizaro");
        // Only where DurAvizaro is installed.
        bar->addWidget(button)->setVisible(link_->Present());
    }
    window.Commands().Register("sbDurAvizaroClick", DurAvizaroCommand);
    window.BindClick(kButton, "sbDurAvizaroClick");
}

void ProgramDurAvizaro::Stop() {
    if (runningLink == this) runningLink = nullptr;
    arrivals_.reset();
    socket_.Close();
    window_ = nullptr;
}

void ProgramDurAvizaro::Pump() {
    if (pumping_) return;
    pumping_ = true;
    ipc::DataBlock block;
    for (int i = 0; i < 16 && socket_.IsOpen() && socket_.ReceiveData(&block, routeplanning::KinderManager::kMessageMaxBytes);
         ++i)
        link_->OnCopyData(block.senderPath, block.senderUid, block.tag, block.bytes);
    pumping_ = false;
}

void ProgramDurAvizaro::SecondTick() {
    Pump();
    link_->SecondTick();
}

bool ProgramDurAvizaro::WaypointBeingPlaced() const {
    const shell::R_typ* route = context_.records.editedRoute;
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    return route && (route->hasOpenWaypoint || (interaction && interaction->State().movingPoint >= 0));
}

void ProgramDurAvizaro::FinishRouteEditing() {
    const shell::R_typ* route = context_.records.editedRoute;
    if (!route || !context_.interaction) return;
    // A route being drawn, or edited with no waypoint in the mariner's hand.
    if (route->mode == 2 || (route->mode == 3 && !WaypointBeingPlaced()))
        context_.interaction->RunInteractionCommand("RtOkExecute");
}

void ProgramDurAvizaro::HideRouteWindows() {
    if (!context_.windows) return;
    for (const char* name : {"TQueryDlg", kWaypointListWindow})
        if (QWidget* w = context_.windows->Find(name); w && w->isVisible()) context_.windows->Hide(name);
}

void ProgramDurAvizaro::Click() {
    if (!link_->Present()) return;
    if (WaypointBeingPlaced() && messageBox)
        messageBox("Error", "Place the waypoint being edited before switching to DurAvizaro.");
    FinishRouteEditing();
    HideRouteWindows();
    if (!link_->SynchroniseRouteFolder() && messageBox) messageBox("Error", link_->LastError());
    if (!link_->SwitchToDurAvizaro() && messageBox) messageBox("Error", link_->LastError());
}

bool ProgramDurAvizaro::EndRouteMonitoring() {
    if (!context_.routeMonitor) return true;
    return context_.routeMonitor->EndMonitoring([this] {
        const shell::R_typ& primary = context_.records.primaryRoute;
        const std::string caption(primary.name, strnlen(primary.name, sizeof primary.name));
        return !askYesNo || askYesNo(caption, "Route monitoring ends.\r\n Do you want to continue?");
    });
}

void ProgramDurAvizaro::SelectRoute(int slot, int32_t id, const std::string& name) {
    shell::R_typ& route = slot == 1 ? context_.records.primaryRoute : context_.records.secondaryRoute;
    route.routeId = id;
    std::snprintf(route.name, sizeof route.name, "%s", name.c_str());
    route.loadPending = 1;
    route.modified = 1;  // through the route check before use
    // Read now, so that everything that shows the route has its waypoints;
    // should the store not answer, the next drawing loads it.
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    if (store && interaction::LoadStoredRoute(*store, route, id, true, context_.mainView)) {
        interaction::RecomputeLegs(route);
        route.mode = 1;
        route.modified = 1;
    }
}

void ProgramDurAvizaro::ApplyDurAvizaroRoutes(const std::string& primary, const std::string& secondary,
                                              const routeplanning::RouteStart&, const routeplanning::RouteStart&) {
    if (!link_->Present()) return;
    FinishRouteEditing();
    HideRouteWindows();
    if (!EndRouteMonitoring()) return;
    shell::ResetRoute(context_.records.primaryRoute);
    shell::ResetRoute(context_.records.secondaryRoute);
    context_.records.editedRoute = nullptr;
    int32_t primaryId = 0, secondaryId = 0;
    std::string label;
    for (const routeplanning::RouteLibrary::Entry& e : routes_->Routes()) {
        if (!link_->RouteLabel(e.id, &label)) continue;
        if (!primary.empty() && label == primary && primaryId == 0) {
            SelectRoute(1, e.id, e.name);
            primaryId = e.id;
        } else if (!secondary.empty() && label == secondary && secondaryId == 0) {
            SelectRoute(2, e.id, e.name);
            secondaryId = e.id;
        }
    }
    mainwindow::Controls* controls = window_ ? &window_->WindowControls() : nullptr;
    const auto set = [controls](const char* name, bool down) {
        if (controls && controls->Has(name)) controls->SetChecked(name, down);
    };
    if (primaryId) {
        context_.records.editedRoute = &context_.records.primaryRoute;
        set("btnR1", true);
        set("btnR2", false);
        for (const char* button : {"RouteBtn", "RouteBtn2"}) set(button, true);
        if (controls) controls->SetVisible("RouteBar", true);
        if (QWidget* bar = window_ ? shell::NamedChild<QWidget*>(*window_, "RouteBar") : nullptr) bar->raise();
    } else {
        for (const char* button : {"btnR1", "btnR2", "RouteBtn", "RouteBtn2"}) set(button, false);
        if (controls) controls->SetVisible("RouteBar", false);
    }
    if (window_) window_->Layout().LayoutPanels();
    // Every route handed back is checked before use, whether or not its
    // start moved: a route changed elsewhere is never used unchecked.
    if (checkRoute) {
        if (primaryId) checkRoute(1);
        if (secondaryId) checkRoute(2);
    }
    if (WaypointList* list = context_.services.waypointList) list->RefreshWaypointList();
    if (context_.weatherRouting) context_.weatherRouting->LoadRoutingResult();
    if (repaint) repaint();
}

}  // namespace pelvo3
