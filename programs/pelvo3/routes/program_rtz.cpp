#include "programs/pelvo3/routes/program_rtz.h"

#include <QMessageBox>

#include <syslog.h>

#include <cstring>

#include "chart/view/map_view.h"
#include "mainwindow/language/qt_code_page.h"
#include "mainwindow/main_window.h"
#include "mainwindow/route_activation_request.h"
#include "mainwindow/window_names.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_notice.h"
#include "routemonitor/monitor_types.h"
#include "programs/pelvo3/context/program_route_standards.h"
#include "rtz/rtz_manager.h"
#include "rtz/ui/rtz_transfer_dialog.h"
#include "shell/network/network_settings.h"
#include "shell/settings_block.h"
#include "userobjects/object_store.h"
#include "userobjects/rtz_hand_off.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

using net450::CaptureInput;
using net450::CaptureOwner;

namespace {

constexpr const char* kTransferButton = "sbRTZTransfer";

// The window shows exactly while the button is down.
void TransferButtonCommand(ProgramContext& context, mainwindow::Controls& controls) {
    if (context.rtzTransfer) context.rtzTransfer->setVisible(controls.IsChecked(kTransferButton));
}

// Runs a command of the main window that another part may not have
// registered yet; without it nothing happens.
void RunIfThere(mainwindow::MainWindow& window, std::string_view command) {
    if (window.Commands().Has(command)) window.RunCommand(command);
}

// The route library's RTZ steps over the program's manager, each failure
// with the manager's reason.
class ManagerHandOff : public userobjects::RtzHandOff {
public:
    explicit ManagerHandOff(rtz::RTZManager& manager) : m_(manager) {}
    bool Load(const std::string& file, std::string* reason) override { return Did(m_.LoadRTZ(file), reason); }
    bool ToRoute(shell::R_typ* route, std::string* reason) override { return Did(m_.RTZtoRTYP(route), reason); }
    bool FromRoute(const shell::R_typ& route, std::string* reason) override { return Did(m_.RTYPtoRTZ(&route), reason); }
    bool Save(const std::string& file, std::string* reason) override { return Did(m_.SaveRTZ(file), reason); }
    void Free() override { m_.FreeRTZ(); }

private:
    bool Did(bool ok, std::string* reason) const {
        if (!ok && reason) *reason = m_.LastError;
        return ok;
    }
    rtz::RTZManager& m_;
};

}  // namespace

ProgramRtz::ProgramRtz(ProgramContext& context) : context_(context) {
    // The question before an import ends route monitoring.
    endMonitoringText = [this] {
        const LanguageTexts* texts = context_.services.texts;
        return texts ? texts->AuxText(17) : std::string();
    };
    notice = ShowNotice;
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kRouteExchange, "route exchange", [this] {
        // The route exchange with the other station runs from start-up, its
        // window hidden until the mariner opens it; RTZ import and export of
        // the route library go through it.
        Start(win::ProgramFolder(), context_.mainWindow);
        ConnectMainWindow(*context_.mainWindow, shell::network::CurrentNetworkSettings().rtzTransferEnabled);
        UserObjectStore* objects = context_.services.userObjectStore;
        ConnectRouteLibrary(objects ? objects->store() : nullptr);
    });
    steps_.Join(steps.second, SecondOrder::kRouteExchange, "route exchange", [this] { Tick1s(); });
    steps_.Join(steps.tick, TickOrder::kRouteExchange, "route exchange", [this] { Tick100ms(); });
    steps_.Join(steps.stop, StopOrder::kRouteExchange, "route exchange", [this] { Stop(); });
}

ProgramRtz::~ProgramRtz() { Stop(); }

void ProgramRtz::Start(const std::filesystem::path& programFolder, QWidget* mainWindow,
                       std::function<std::unique_ptr<CaptureInput>(CaptureOwner*)> makeCapture) {
    if (manager_) return;
    manager_ = std::make_unique<rtz::RTZManager>(programFolder);
    manager_->SetRouteStandards([&settings = context_.records.settings] { return RtzRouteStandards(settings); });
    handOff_ = std::make_unique<ManagerHandOff>(*manager_);
    window_ =
        std::make_unique<rtz::TRTZTransferDlg>(*manager_, *this, programFolder, mainWindow, std::move(makeCapture));
    context_.rtzManager = manager_.get();
    context_.rtzTransfer = window_.get();
}

void ProgramRtz::ConnectMainWindow(mainwindow::MainWindow& window, bool transferButtonShown) {
    mainwindow::Controls& controls = window.WindowControls();
    window.Commands().Register("sbRTZTransferClick", TransferButtonCommand);
    window.BindClick(kTransferButton, "sbRTZTransferClick");
    controls.SetVisible(kTransferButton, transferButtonShown);
    if (window_)
        QObject::connect(window_.get(), &rtz::TRTZTransferDlg::hidden, &window,
                         [&controls] { controls.SetChecked(kTransferButton, false); });

    mainWindow_ = &window;
    // The main window's own monitoring panel and activate button where it
    // has them, route monitoring where not.
    routeMonitoringShown = [this, &controls] {
        return controls.Has("WpPanel") ? controls.IsVisible("WpPanel") : MonitoringRuns();
    };
    waypointError = [&controls] { return controls.IsVisible("WpErrPanel"); };
    activateEnabled = [this, &controls] {
        return controls.Has("btnActivate") ? controls.IsEnabled("btnActivate") : PrimaryCanBeActivated();
    };
    activate = [this, &window] {
        if (window.Commands().Has("btnActivateClick"))
            window.RunCommand("btnActivateClick");
        else
            ActivateThroughMonitor();
    };
    // As after the route library's own import: the route tool bar shows, the
    // route buttons are released, the library window goes and the chart is
    // drawn again, which loads the imported route into the edited one.
    showImportedRoute = [this, &window, &controls] {
        if (!controls.IsVisible("RouteBar")) RunIfThere(window, "RouteExecute");
        controls.SetChecked("btnPickRt", false);
        controls.SetChecked("btnAddRt", false);
        RunIfThere(window, "UpdateDataCopyOptions");
        if (context_.windows) context_.windows->Hide(mainwindow::windowname::kRouteList);
        if (context_.mainView) context_.mainView->Redraw();
    };
}

void ProgramRtz::Tick100ms() {
    // The panels are read only while an activation waits.
    if (!mainwindow::ActivationWaits(context_.records.routeExchange)) return;
    const bool error = waypointError && waypointError();
    const bool enabled = activateEnabled ? activateEnabled() : PrimaryCanBeActivated();
    if (!mainwindow::TakePendingActivation(context_.records.routeExchange, error, enabled)) return;
    if (activate)
        activate();
    else
        ActivateThroughMonitor();
}

bool ProgramRtz::MonitoringRuns() const {
    const MonitoredRoute* monitor = context_.services.routeMonitoring;
    return monitor && monitor->state().monitoring;
}

bool ProgramRtz::PrimaryCanBeActivated() const {
    const shell::R_typ& route = context_.records.primaryRoute;
    return context_.services.routeMonitoring && route.routeId != 0 && route.count >= 2 && !route.loadPending && route.mode != 2 &&
           route.mode != 3;
}

void ProgramRtz::ActivateThroughMonitor() {
    if (MonitoredRoute* monitor = context_.services.routeMonitoring) monitor->Activate();
}

void ProgramRtz::Tick1s() {
    if (window_) window_->StartTimers();
}

void ProgramRtz::Stop() {
    if (!manager_) return;
    ConnectRouteLibrary(nullptr);
    context_.rtzTransfer = nullptr;
    context_.rtzManager = nullptr;
    window_.reset();
    handOff_.reset();
    manager_.reset();
    context_.records.routeExchange.ready = false;
}

void ProgramRtz::ConnectRouteLibrary(userobjects::TDbObj* store) {
    if (store_ && store_->rtz == handOff_.get()) store_->rtz = nullptr;
    store_ = handOff_ ? store : nullptr;
    if (store_) store_->rtz = handOff_.get();
}

shell::R_typ* ProgramRtz::PrimaryRoute() { return &context_.records.primaryRoute; }
shell::R_typ* ProgramRtz::SecondaryRoute() { return &context_.records.secondaryRoute; }
shell::R_typ* ProgramRtz::EditedRoute() { return context_.records.editedRoute; }
int ProgramRtz::SteeredWaypointIndex() const {
    if (const MonitoredRoute* monitor = context_.services.routeMonitoring) return monitor->state().fromWaypoint;
    return context_.records.routeExchange.steeredWaypointIndex;
}

bool ProgramRtz::RouteMonitoringShown() const {
    return routeMonitoringShown ? routeMonitoringShown() : MonitoringRuns();
}

void ProgramRtz::SetRouteExchangeReady(bool ready) { context_.records.routeExchange.ready = ready; }

bool ProgramRtz::EndRouteMonitoring() {
    if (endRouteMonitoring) return endRouteMonitoring();
    shell::R_typ& primary = context_.records.primaryRoute;
    // Without route monitoring to end, a monitored route is not given up.
    MonitoredRoute* monitor = context_.services.routeMonitoring;
    if (!monitor) return primary.mode != 1;
    auto ask = [this, &primary] {
        const std::string caption(primary.name, strnlen(primary.name, sizeof primary.name));
        std::string text = endMonitoringText ? endMonitoringText() : std::string();
        if (text.empty()) text = "Route monitoring ends.\r\n Do you want to continue?";
        if (askYesNo) return askYesNo(caption, text);
        QMessageBox box(QMessageBox::Question, language::FromCodePage(caption), language::FromCodePage(text),
                        QMessageBox::Yes | QMessageBox::No, mainWindow_);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        return box.exec() == QMessageBox::Yes;
    };
    if (monitor->EndMonitoring(ask)) return true;
    // Declined: the route tools let go of the route.
    if (mainWindow_) {
        for (const char* button : {"btnDrawRt", "btnPickRt", "btnAddRt"})
            mainWindow_->WindowControls().SetChecked(button, false);
    }
    return false;
}

bool ProgramRtz::ImportRtzFile(const std::string& file) {
    shell::R_typ* edited = EditedRoute();
    if (!edited) return false;
    if (store_) return store_->ImportRtzFile(file, edited);
    // No route library: the route goes into the edited route only.
    if (!manager_) return false;
    manager_->FreeRTZ();
    const bool ok = manager_->LoadRTZ(file) && manager_->RTZtoRTYP(edited);
    manager_->FreeRTZ();
    return ok;
}

void ProgramRtz::RequestActivation(int waypointIndex) {
    context_.records.routeExchange.pendingActivationIndex = waypointIndex;
    context_.records.routeExchange.pendingActivation = true;
}

void ProgramRtz::ShowImportedRoute() {
    if (showImportedRoute) showImportedRoute();
}

void ProgramRtz::Notice(const std::string& caption, const std::string& text) {
    syslog(LOG_ERR, "pelvo3 %s: %s", caption.c_str(), text.c_str());
    if (notice) notice(caption, text);
}

}  // namespace pelvo3
