#include "programs/pelvo3/program_runtime.h"

#include "net450/ui/manage450_win.h"
#include "platform/panels/panel_libraries.h"
#include "platform/win/ini_file.h"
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

namespace {

// The route defaults of the primary route; where the route carries none
// yet, those of the settings with their lower limits.
targets::RouteDefaults ReceivedRouteDefaults() {
    targets::RouteDefaults d;
    d.speed = primaryRoute.defaultSpeed > 0 ? primaryRoute.defaultSpeed
                                            : (SettingsBlock.wpSpdStd >= 1 ? SettingsBlock.wpSpdStd : 100);
    d.lane = primaryRoute.defaultLane > 0 ? primaryRoute.defaultLane
                                          : (SettingsBlock.wpIndexStd >= 1 ? SettingsBlock.wpIndexStd : 10);
    d.turnRadius = primaryRoute.defaultTurnRadius > 0 ? primaryRoute.defaultTurnRadius
                                                      : (SettingsBlock.wpTurnStd >= 1 ? SettingsBlock.wpTurnStd : 20);
    return d;
}

}  // namespace

ProgramRuntime::ProgramRuntime() = default;

ProgramRuntime::~ProgramRuntime() { Stop(); }

void ProgramRuntime::Start(const RuntimeHost& host) {
    if (started_) return;
    started_ = true;

    panels::PanelLibraries& libraries = panels::ProgramPanels();
    libraries.Load(host.programFolder.toStdString());
    if (libraries.hasFunctionKeyboard())
        sensors::SetFunctionKeyboardSender(
            [](const char* text) { panels::ProgramPanels().FunctionKeyboardPutString(text); });

    // The output threads run before the ports open.
    output_.Start(SettingsBlock.tcApType);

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
    ClearTargetTable();
    targets::InstallTargetHandlers();
    targets::ApplyTargetSettings();
    StartAlerts(host);

    StartNetworkInput(host);

    startupComplete_ = true;
    netEnvironment_.SetStartupComplete(true);
    sensors::inputFlags.startupCompleted = true;
}

// The alert manager after the output threads and the target router exist:
// it hands its queues to the one and takes received alerts from the other.
void ProgramRuntime::StartAlerts(const RuntimeHost& host) {
    ProgramAlertsHost alertsHost;
    alertsHost.threads = output_.threads();
    alertsHost.store = &output_.store();
    alertsHost.soundFolder = host.programFolder.toStdString();
    alertsHost.sound = host.sound;
    alerts_.Start(alertsHost);
    alertWindows_ = std::make_unique<ProgramAlertWindows>(*alerts_.manager(), &chartAlerts_, host.mainWindow);
    alerts_.onStateChange = [this] {
        if (alertWindows_) alertWindows_->OnAlertsChanged();
    };
    chartAlerts_.ownShipResults = [this](std::vector<alerts::RouteCheckRecord>& first,
                                         std::vector<alerts::RouteCheckRecord>& second) {
        if (alertWindows_) alertWindows_->TakeOwnShipResults(first, second);
    };
}

bool ProgramRuntime::AttachChartView(MapView& view, std::string* why) {
    if (!started_) {
        if (why) *why = "The program has not started";
        return false;
    }
    return chartAlerts_.Attach(view, why);
}

void ProgramRuntime::StartNetworkInput(const RuntimeHost& host) {
    netEnvironment_.LoadSensorSlots();
    // Created once and kept hidden; the menu shows it when asked.
    networkWindow_ = std::make_unique<TManage450Win>(netEnvironment_, host.programFolder);
    networkWindow_->SetMainWindow(host.mainWindow);
    // Closing the main window ends the program even while this one is open.
    networkWindow_->setAttribute(Qt::WA_QuitOnClose, false);
    queueSource_ = std::make_unique<sensors::ReceiverQueueSource>(networkWindow_->Controller().Receiver());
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
    chartAlerts_.TakeResults(alerts_.manager(), ChartAlertSwitchesFromSettings());
    output_.Tick100ms();
}

void ProgramRuntime::Tick1s() {
    if (!startupComplete_) return;
    // Lost sensors are reported before the alert tick sends the list.
    sensors::SensorSecondTick();
    alerts_.Tick1s();
    chartAlerts_.SetOwnShipFromSensors();

    TurnContext turns;
    turns.mainWindowPosition = ChartPoint{sensors::ownShip.ownPosition.lon, sensors::ownShip.ownPosition.lat};
    turns.minTurnRadius = SettingsBlock.tcRadiusMin;
    turns.primaryRoute = &primaryRoute;
    bool routeChanged = false;
    targets::TargetInputSecondTick(SettingsBlock.primaryRouteState, ReceivedRouteDefaults(), turns, routeChanged);
    if (routeChanged) receivedRouteChanged_ = true;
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
    sensors::inputFlags.startupCompleted = false;

    sensors::SetNetworkQueueSource(nullptr);
    queueSource_.reset();
    networkWindow_.reset();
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
}
