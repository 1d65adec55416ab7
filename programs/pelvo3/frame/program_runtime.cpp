#include "programs/pelvo3/frame/program_runtime.h"

#include <QStatusBar>

#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "net450/ui/manage450_win.h"
#include "platform/panels/panel_libraries.h"
#include "platform/win/ini_file.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/alerts/program_standby.h"
#include "programs/pelvo3/context/program_bridge_tools.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/context/program_route_standards.h"
#include "programs/pelvo3/sensors/program_sensor_windows.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "sensors/input_readers.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port_startup.h"
#include "sensors/sensor_input.h"
#include "sensors/sensor_sources.h"
#include "sensors/sensor_watchdog.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/targets/target_handlers.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

using net450::NetworkInputController;
using net450::ui::TManage450Win;

namespace {

// A route received from other equipment carries the mariner's standard
// speed, cross-track limit and turn radius, whatever route it replaces.
targets::RouteDefaults ReceivedRouteDefaults(const ProgramRecords& records) {
    const userobjects::WaypointStandards s = WaypointStandardsOf(records.settings);
    return {s.speed, s.lane, s.turnRadius};
}

}  // namespace

ProgramRuntime::ProgramRuntime(ProgramContext& context)
    : context_(context), output_(context), alerts_(context), chartAlerts_(context) {
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kRuntime, "runtime", [this] {
        RuntimeHost host;
        host.portFailed = [](const std::string& text) { ShowNotice("Serial COM", text); };
        host.mainWindow = context_.mainWindow;
        host.programFolder = QString::fromStdString(LoadedProgramFolder().string());
        host.alertsChanged = [this] {
            if (CycleControl* cycles = context_.services.cycles) cycles->RequestAlarmIndication();
        };
        if (TargetControl* targets = context_.targets) output_.SetRadarRouteLink(&targets->radarLink());
        if (BridgeTools* bridge = context_.bridge) output_.SetAcrSource(&bridge->acr());
        Start(host);
    });
    steps_.Join(steps.start, StartOrder::kChartAlerts, "chart alerts", [this] {
        // The anti-grounding check of the main chart feeds the chart-area alerts.
        if (chart::view::MapView* view = context_.mainView) {
            std::string why;
            if (!AttachChartView(*view, &why)) context_.mainWindow->statusBar()->showMessage(QString::fromStdString(why));
        }
    });
    steps_.Join(steps.second, SecondOrder::kRuntime, "runtime", [this] { Tick1s(); });
    steps_.Join(steps.tick, TickOrder::kRuntime, "runtime", [this] { Tick100ms(); });
    steps_.Join(steps.stop, StopOrder::kRuntime, "runtime", [this] { Stop(); });
}

ProgramRuntime::~ProgramRuntime() { Stop(); }

void ProgramRuntime::Start(const RuntimeHost& host) {
    if (started_) return;
    started_ = true;
    if (!context_.windows) {
        ownWindows_ = std::make_unique<mainwindow::WindowRegistry>();
        context_.windows = ownWindows_.get();
    }

    panels::PanelLibraries& libraries = context_.sensors.panels;
    libraries.Load(host.programFolder.toStdString());
    if (libraries.hasFunctionKeyboard())
        sensors::SetFunctionKeyboardSender(
            [&libraries](const char* text) { libraries.FunctionKeyboardPutString(text); });

    // The output threads run before the ports open.
    output_.Start();

    // A start installs the handlers anew, so a second run in one process
    // does not find them twice.
    sensors::ResetSentenceHandlers();
    const auto progress = [&host](const std::string& text) {
        if (host.progress) host.progress(text);
    };
    const auto failed = [&host](const std::string& text) {
        if (host.portFailed) host.portFailed(text);
    };
    // Which device each COM port is: [SerialDevices] of the main settings file.
    sensors::LoadComDevicePathsFromIni(
        win::IniFile(std::filesystem::path(host.programFolder.toStdString()) / settingsfile::kMainSettingsFileName));
    openedPorts_ = sensors::StartSensorInput(progress, failed);
    // Every target slot starts free, so the first reports find room.
    shell::ClearTargetTable();
    targets::InstallTargetHandlers();
    targets::ApplyTargetSettings();
    StartAlerts(host);

    StartNetworkInput(host);
    RegisterSensorWindows(context_);

    startupComplete_ = true;
    netEnvironment_.SetStartupComplete(true);
    context_.records.inputFlags.startupCompleted = true;
}

// The alert manager after the output threads and the target router exist:
// it hands its queues to the one and takes received alerts from the other.
void ProgramRuntime::StartAlerts(const RuntimeHost& host) {
    ProgramAlertsHost alertsHost;
    alertsHost.soundFolder = host.programFolder.toStdString();
    alertsHost.sound = host.sound;
    alerts_.Start(alertsHost);
    alertWindows_ = std::make_unique<ProgramAlertWindows>(context_, host.mainWindow);
    alertsChanged_ = host.alertsChanged;
    alerts_.onStateChange = [this] {
        if (alertWindows_) alertWindows_->OnAlertsChanged();
        if (alertsChanged_) alertsChanged_();
    };
    chartAlerts_.ownShipResults = [this](std::vector<alerts::RouteCheckRecord>& first,
                                         std::vector<alerts::RouteCheckRecord>& second) {
        if (alertWindows_) alertWindows_->TakeOwnShipResults(first, second);
    };
}

bool ProgramRuntime::AttachChartView(chart::view::MapView& view, std::string* why) {
    if (!started_) {
        if (why) *why = "The program has not started";
        return false;
    }
    return chartAlerts_.Attach(view, why);
}

void ProgramRuntime::StartNetworkInput(const RuntimeHost& host) {
    netEnvironment_.LoadSensorSlots();
    // Made at once and kept hidden (its controller is the receiver the input
    // reads); the menu shows it when asked.
    QWidget* mainWindow = host.mainWindow;
    const QString programFolder = host.programFolder;
    context_.windows->Register(mainwindow::windowname::kNetworkUtilities, [this, mainWindow, programFolder] {
        auto window = std::make_unique<TManage450Win>(netEnvironment_, programFolder);
        window->SetMainWindow(mainWindow);
        // Closing the main window ends the program even while this one is open.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        return window;
    });
    networkWindow_ = context_.windows->Get<TManage450Win>(mainwindow::windowname::kNetworkUtilities);
    context_.receiver450 = &networkWindow_->Controller().Receiver();
    queueSource_ = std::make_unique<sensors::ReceiverQueueSource>(*context_.receiver450);
    PublishNetworkQueues();
    sensors::SetNetworkQueueSource(queueSource_.get());
}

// The receiver's state as the input step reads it: whether it delivers,
// how many queues it has, and which queue each sensor function takes.
void ProgramRuntime::PublishNetworkQueues() {
    const NetworkInputController& controller = networkWindow_->Controller();
    queueSource_->receiving = controller.InputReady();
    queueSource_->queueCount = controller.QueueCount();
    sensors::TakeSensorQueueIndices(netEnvironment_.SensorSlots());
}

void ProgramRuntime::Tick100ms() {
    if (!startupComplete_) return;
    if (networkWindow_) PublishNetworkQueues();
    sensors::RunInputStep();
    sensors::TickAlarmPortDtr();
    chartAlerts_.TakeResults(alerts_.manager(), ChartAlertSwitchesFrom(context_));
    output_.Tick100ms();
}

void ProgramRuntime::Tick1s() {
    if (!startupComplete_) return;
    // Lost sensors are reported before the alert tick sends the list.
    sensors::SensorSecondTick();
    alerts_.Tick1s();
    chartAlerts_.SetOwnShipFromSensors();

    ProgramRecords& records = context_.records;
    shell::geometry::TurnContext turns;
    turns.mainWindowPosition = shell::ChartPoint{records.ownShip.ownPosition.lon, records.ownShip.ownPosition.lat};
    turns.minTurnRadius = records.settings.tcRadiusMin;
    turns.primaryRoute = &records.primaryRoute;
    bool routeChanged = false;
    targets::TargetInputSecondTick(records.settings.primaryRouteState, ReceivedRouteDefaults(records), turns,
                                   routeChanged);
    if (routeChanged) receivedRouteChanged_ = true;
    RefreshSensorWindows(context_);
}

bool ProgramRuntime::TakeReceivedRouteChanged() {
    const bool changed = receivedRouteChanged_;
    receivedRouteChanged_ = false;
    return changed;
}

void ProgramRuntime::Stop() {
    if (!started_) return;
    started_ = false;
    startupComplete_ = false;
    netEnvironment_.SetStartupComplete(false);
    context_.records.inputFlags.startupCompleted = false;

    UnregisterSensorWindows(context_);
    sensors::SetNetworkQueueSource(nullptr);
    queueSource_.reset();
    context_.receiver450 = nullptr;
    context_.windows->Unregister(mainwindow::windowname::kNetworkUtilities);
    networkWindow_ = nullptr;
    // The chart view outlives the runtime, its check does not.
    chartAlerts_.Detach();
    chartAlerts_.ownShipResults = nullptr;
    alerts_.onStateChange = nullptr;
    alertWindows_.reset();
    // The threads write to the ports: they end before the ports close, and
    // before the alert queues they write from go.
    output_.Stop();
    alerts_.Stop();
    sensors::StopSensorInput();
    sensors::SetFunctionKeyboardSender(nullptr);
    if (ownWindows_) {
        context_.windows = nullptr;
        ownWindows_.reset();
    }
}

}  // namespace pelvo3
