#include "programs/pelvo3/frame/program_cycles.h"

#include <QAbstractButton>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <limits>

#include "alerts/alarm_manager.h"
#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "mainwindow/clock_labels.h"
#include "mainwindow/commands/panel_buttons.h"
#include "mainwindow/commands/window_commands.h"
#include "mainwindow/depth_graph.h"
#include "mainwindow/exit_command.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/splash_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/panels/panel_libraries.h"
#include "platform/win/switch_off.h"
#include "routemonitor/follow_own_ship.h"
#include "programs/pelvo3/alerts/program_acknowledge.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "programs/pelvo3/frame/program_settings_notice.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/display/program_symbols.h"
#include "programs/pelvo3/frame/program_wiring.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/ports/port_startup.h"
#include "shell/cycles/draught_safety.h"
#include "shell/cycles/sensor_panel_texts.h"
#include "shell/cycles/ship_offsets.h"
#include "shell/cycles/target_ageing.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "chart/view/widget/map_view_widget.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/map_configs.h"
#include "display/zoom_control.h"
#include "programs/pelvo3/context/program_chart_cursor_choice.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "programs/pelvo3/context/program_chart_orientation.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "routemonitor/route_monitor.h"
#include "programs/pelvo3/context/program_standby_mode.h"
#include "programs/pelvo3/context/program_bridge_tools.h"
#include "programs/pelvo3/context/program_output_control.h"
#include "programs/pelvo3/context/program_target_control.h"

namespace pelvo3 {

namespace {

constexpr int kMainCycleMs = 100;
constexpr int kBlinkMs = 200;
constexpr int kSecondMs = 1000;
constexpr int kFiveSecondsMs = 5000;
constexpr int kTenSecondsMs = 10000;
// The monitor command that tells the monitor every ten seconds that the chart display runs.
constexpr int kMonitorDisplayAlive = 19;

// The alert button and the acknowledge key.
void AcknowledgeCommand(ProgramContext& context, mainwindow::Controls&) {
    AcknowledgeRequest request;
    request.showList = true;
    AcknowledgeProgramAlarms(context, context.alerts ? context.alerts->manager() : nullptr, request);
}

}  // namespace

bool ProgramCycles::Valid(int slot) { return shell::sensorTimeouts[slot] > 0; }

ProgramCycles::ProgramCycles(ProgramContext& context, mainwindow::MainWindow& window, mainwindow::SplashWindow* splash)
    : context_(context),
      window_(window),
      splash_(splash),
      blinker_({[this] { return lampOn_; },
                [this] {
                    lampOn_ = !lampOn_;
                    return true;
                }}),
      outputs_(window, window.WindowControls()),
      indication_(outputs_, blinker_),
      console_(context),
      peerLink_(context),
      ownShip_(context, window.WindowControls()),
      supervision_(context, window),
      keypadLamps_(context, window),
      magnification_(context, window) {
    context_.services.repaint = this;
    context_.services.cycles = this;
    context_.services.operatorActivity = this;
    context_.services.functionKeyboard = this;
    context_.services.ownShipView = this;
    context_.services.chartViewEvents = this;
    // A new direction-finder bearing is drawn at once.
    context_.sensors.hooks.repaintOverlay = [this] { requests_.overlayRepaint.Set(); };
    ownShip_.repaint = [this] { requests_.overlayRepaint.Set(); };
    // The chart follows the ship the own-ship update placed; a head-up chart
    // turns with the heading shown before it follows.
    ownShip_.autoFollow = [this](const GeoPoint& at, bool lookAhead) {
        ShipFollowing* follow = context_.services.shipFollowing;
        return follow && follow->FollowFrom(at, lookAhead);
    };
    ownShip_.headingShown = [this](float heading) {
        const ChartButtons* buttons = context_.services.chartButtons;
        if (context_.orientation) context_.orientation->OwnShipUpdate(heading, buttons && buttons->ButtonDown("AutoBtn"));
    };
    // The function keyboard's EBL and VRM changes repaint the overlay.
    console_.Links().repaintOverlay = [this] { requests_.overlayRepaint.Set(); };
    // Its brilliance knob opens and works the brilliance panel, its echo knob
    // sets the radar's echo level, its keys are the chart interaction's.
    console_.openBrilliancePanel = [this] {
        if (BrilliancePanel* panel = context_.services.brilliance) panel->KnobOpened();
    };
    console_.sendMonitorCommand = [this](int command) {
        if (BrilliancePanel* panel = context_.services.brilliance) panel->KnobCommand(command);
    };
    console_.Links().setEchoLevel = [this](double level) {
        if (RadarOverlay* radar = context_.services.radar) radar->KnobEchoLevel(level);
    };
    console_.SetFunctionKeyHandler([this](int code, int) {
        if (ForwardedKeys* keys = context_.services.forwardedKeys) keys->FunctionKey(code);
    });
    ownShip_.weatherWindow = [this]() -> weather::WeatherWindow* {
        WeatherPresentation* weather = context_.services.weather;
        return weather ? weather->Window() : nullptr;
    };
    // The chart manager's progress while it opens the charts, on the splash.
    chartEvents_.splashText = [this](std::string_view text) { Splash(text); };
    outputs_.alarmContact = [](bool on) { sensors::SetAlarmPortBreak(sensors::portSettings.portAlarm, on); };
    outputs_.dtr = [](bool on) { sensors::PulseAlarmPortDtr(on); };
    outputs_.alertListVisible = [this] {
        const QWidget* list = context_.windows ? context_.windows->Find(mainwindow::windowname::kAlertList) : nullptr;
        return list && list->isVisible();
    };
    outputs_.hideAlertList = [this] {
        if (context_.windows) context_.windows->Hide(mainwindow::windowname::kAlertList);
    };
    // The automatic danger display switches "all dangers" of the display
    // settings in use; the next second applies them.
    outputs_.allDangers = [this] {
        return context_.display && context_.display->Configs().Current().GetBool(display::cfg::kDangersAll);
    };
    outputs_.setAllDangers = [this](bool on) {
        if (!context_.display) return;
        context_.display->Configs().Current().SetBool(display::cfg::kDangersAll, on);
        context_.display->UpdateChartSettingsPanel();
    };
    outputs_.requestDisplaySettings = [this] {
        if (context_.display) context_.display->Configs().applyCountdown = 1;
    };

    mainwindow::RegisterWindowCommands(window.Commands());
    mainwindow::BindWindowCommands(window);
    window.Commands().Register("btnAlertClick", AcknowledgeCommand);
    window.BindClick("btnAlert", "btnAlertClick");
    RegisterSymbolSetCommands(window.Commands());
    window.BindClick("btnS52", "btnS52Click");
    window.BindClick("btnInt1", "btnInt1Click");
    magnification_.Connect();
    // The wind rose between relative and true wind.
    if (auto* trueRelative = shell::NamedChild<QAbstractButton*>(window, "btnTR"))
        QObject::connect(trueRelative, &QAbstractButton::clicked, trueRelative, [this, trueRelative] {
            trueRelative->setText(QString::fromStdString(
                mainwindow::panelbuttons::NextWindReference(trueRelative->text().toStdString())));
            lastWindSum_ = std::numeric_limits<double>::quiet_NaN();
            UpdateWind();
        });
    // The exit button asks (its hint is the question), then whether the
    // computer is to be switched off too; closing the window by the system
    // asks nothing.
    if (auto* exit = shell::NamedChild<QAbstractButton*>(window, "ExitBtn"))
        QObject::connect(exit, &QAbstractButton::clicked, &window, [this, exit] {
            mainwindow::ExitQuestions questions;
            questions.confirmExit = [this](const std::string& text) {
                return QMessageBox::question(&window_, "Kestra", QString::fromStdString(text)) == QMessageBox::Yes;
            };
            // No is the default: two presses of Enter end the program, never the computer.
            questions.confirmSwitchOff = [this] {
                return QMessageBox::question(&window_, "Kestra", "Do you really want to switch off Kestra computer ?",
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
            };
            questions.recordSwitchOff = [this] {
                const std::filesystem::path folder =
                    steps_.programFolder ? steps_.programFolder() : std::filesystem::path();
                win::RecordSwitchOffRequest(folder, "exit button");
            };
            questions.close = [this] { window_.close(); };
            exitCommand_.Run(true, exit->toolTip().toStdString(), questions);
        });

    startupTimer_.setInterval(kSecondMs);
    mainTimer_.setInterval(kMainCycleMs);
    blinkTimer_.setInterval(kBlinkMs);
    tenSecondTimer_.setInterval(kTenSecondsMs);
    fiveSecondTimer_.setInterval(kFiveSecondsMs);
    QObject::connect(&startupTimer_, &QTimer::timeout, [this] { StartupTick(); });
    QObject::connect(&mainTimer_, &QTimer::timeout, [this] { MainTick(); });
    QObject::connect(&blinkTimer_, &QTimer::timeout, [this] { BlinkTick(); });
    QObject::connect(&tenSecondTimer_, &QTimer::timeout, [this] { TenSecondTick(); });
    QObject::connect(&fiveSecondTimer_, &QTimer::timeout, [this] { FiveSecondTick(); });

    if (auto* daylight = shell::NamedChild<QComboBox*>(window, "Daylight"))
        QObject::connect(daylight, &QComboBox::currentIndexChanged, [this](int index) {
            if (index >= 0) SetColourScheme(index);
        });
    if (auto* language = shell::NamedChild<QComboBox*>(window, "cmbLanguage"))
        QObject::connect(language, &QComboBox::currentIndexChanged, [this](int index) {
            if (index < 0 || index >= static_cast<int>(languages_.size())) return;
            shell::SettingsBlock.language = index;
            if (steps_.applyLanguage) steps_.applyLanguage(languages_[static_cast<std::size_t>(index)]);
            if (second_) second_->settingsSave.Start(2);
        });
    // The gate Start opened closes at its place in the stop.
    placesInSteps_.Join(context_.steps.stop, StopOrder::kStartupGate, "start-up gate", [] { shell::startupGate = false; });
    // Settings that failed while being applied are not written back.
    placesInSteps_.Join(context_.steps.stop, StopOrder::kSettings, "settings", [this] {
        if (!StartFailed()) SaveProgramStateTold(true);
    });
}

namespace {

// Hands each widget about to be shown to a step, before it is drawn.
class ShownWindowWatch : public QObject {
public:
    explicit ShownWindowWatch(std::function<void(QWidget&)> shown) : shown_(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) shown_(*w);
        }
        return false;
    }

private:
    std::function<void(QWidget&)> shown_;
};

}  // namespace

ProgramCycles::~ProgramCycles() {
    Stop();
    ProgramServices& services = context_.services;
    if (services.repaint == this) services.repaint = nullptr;
    if (services.cycles == this) services.cycles = nullptr;
    if (services.operatorActivity == this) services.operatorActivity = nullptr;
    if (services.functionKeyboard == this) services.functionKeyboard = nullptr;
    if (services.ownShipView == this) services.ownShipView = nullptr;
    if (services.chartViewEvents == this) services.chartViewEvents = nullptr;
}

void ProgramCycles::Start(ProgramStartSteps steps) {
    steps_ = std::move(steps);
    // A step not handed over runs the parts' own work from the context's lists.
    ProgramSteps& lists = context_.steps;
    const auto runList = [](cycles::HookList& list) { return [&list] { list.Run(); }; };
    if (!steps_.startChartSide) steps_.startChartSide = runList(lists.start);
    if (!steps_.sensorSecond) steps_.sensorSecond = runList(lists.second);
    if (!steps_.sensorTick) steps_.sensorTick = runList(lists.tick);
    if (!steps_.minuteTick) steps_.minuteTick = runList(lists.minute);
    if (!steps_.hourTick) steps_.hourTick = runList(lists.hour);
    if (!steps_.mainViewDrawn) steps_.mainViewDrawn = runList(lists.mainViewDrawn);
    if (!steps_.miniViewDrawn) steps_.miniViewDrawn = runList(lists.miniViewDrawn);
    if (!steps_.save)
        steps_.save = [&lists] {
            lists.save.Run();
            SaveProgramStateTold();
        };
    if (!steps_.notice) steps_.notice = ShowNotice;
    if (!steps_.programFolder) steps_.programFolder = [] { return LoadedProgramFolder(); };
    if (!steps_.languages)
        steps_.languages = [this] {
            const std::filesystem::path folder = steps_.programFolder();
            if (LanguageChoice* languages = context_.services.languages) return languages->Scan(folder);
            // Without the language part: the folder's language files by name.
            std::vector<std::string> names;
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                const std::string name = entry.path().filename().string();
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lng") == 0)
                    names.push_back(name.substr(0, name.size() - 4));
            }
            std::sort(names.begin(), names.end());
            return names;
        };
    if (!steps_.applyLanguage)
        steps_.applyLanguage = [this](const std::string& name) {
            if (LanguageChoice* languages = context_.services.languages) languages->ApplyOrTell(name);
        };
    // And the work of the parts that publish it on the context.
    if (!steps_.ownShipSources)
        steps_.ownShipSources = [this] { return context_.bridge ? context_.bridge->OwnShipSources() : 0; };
    if (!steps_.replayDeadReckoning)
        steps_.replayDeadReckoning = [this] {
            return context_.reports ? context_.reports->ReplayDeadReckoningState() : cycles::ReplayDeadReckoning{};
        };
    if (!steps_.blinkTick)
        steps_.blinkTick = [this] {
            if (context_.display) context_.display->LightRhythmTick();
        };
    if (!steps_.symbolImages)
        steps_.symbolImages = [this] {
            if (context_.chartCursor) context_.chartCursor->BuildSchemeCursors();
        };
    if (!steps_.chartCursor)
        steps_.chartCursor = [this] {
            if (context_.chartCursor) context_.chartCursor->Step();
        };
    if (!steps_.chartSetList)
        steps_.chartSetList = [this] {
            if (ChartSetList* sets = context_.services.chartSets) sets->RebuildChartSetList(true);
        };
    if (!steps_.radarOff)
        steps_.radarOff = [this] {
            if (RadarOverlay* radar = context_.services.radar) radar->RadarOff();
        };
    MakeCycles();
    shell::startupGate = true;
    // The first run starts the program at once instead of after an idle second.
    QTimer::singleShot(0, &window_, [this] { StartupTick(); });
    startupTimer_.start();
    // A floating window takes its place in the chart area as it is shown,
    // not on the next five-second tick after it appeared elsewhere.
    shownWindowWatch_ = std::make_unique<ShownWindowWatch>([this](QWidget& w) {
        if (!shell::startupGate || !context_.windows) return;
        for (QWidget* made : context_.windows->MadeWindows())
            if (made == &w) {
                KeepWindowInChartArea(w);
                // Again once its own show handler ran: a window that places
                // itself there (the report at the main window's lower right)
                // stood over the side panel until a tick moved it, under the
                // mariner's hand.
                QTimer::singleShot(0, shownWindowWatch_.get(), [this, window = QPointer<QWidget>(&w)] {
                    if (window && window->isVisible()) KeepWindowInChartArea(*window);
                });
                return;
            }
    });
    qApp->installEventFilter(shownWindowWatch_.get());
}

void ProgramCycles::ShowMaximised() {
    // Where no window manager maximises it, the window takes the screen
    // itself; once maximised it keeps the size it has (the chart under the
    // mariner's clicks stays where it is).
    if (window_.isMaximized()) return;
    if (const QScreen* screen = window_.screen()) window_.setGeometry(screen->availableGeometry());
    window_.showMaximized();
}

void ProgramCycles::Stop() {
    if (shownWindowWatch_ && qApp) qApp->removeEventFilter(shownWindowWatch_.get());
    shownWindowWatch_.reset();
    console_.Stop();
    keypadLamps_.SwitchOff();
    startupTimer_.stop();
    context_.steps.cycleSecond.Stop();
    context_.sensors.hooks.repaintOverlay = nullptr;
    mainTimer_.stop();
    blinkTimer_.stop();
    tenSecondTimer_.stop();
    fiveSecondTimer_.stop();
}

void ProgramCycles::MakeCycles() {
    cycles::StartupSteps start;
    start.startupProcedure = [this] {
        const bool ran = steps_.startupProcedure ? steps_.startupProcedure() : true;
        if (!ran) exitRequested = true;
        return ran;
    };
    start.startChartSide = [this] {
        if (steps_.startChartSide) steps_.startChartSide();
        main_->chartSideReady = context_.mainView != nullptr;
    };
    start.navtexEnabled = [] { return shell::SettingsBlock.showNavtex != 0; };
    start.readNavtex = [] { ReadNavtexStore(); };
    start.loadInitialState = [this] { LoadInitialState(); };
    start.showCharts = [this] { ShowChartsAtStart(); };
    start.restoreRoutes = [this] { RestoreRoutes(); };
    start.isMaximised = [this] { return window_.isMaximized() || window_.isFullScreen(); };
    start.maximise = [this] { ShowMaximised(); };
    start.closeSplash = [this] {
        if (splash_) splash_->Done();
    };
    start.splash = [this](std::string_view text) { Splash(text); };
    start.secondCycle = [this] { second_->Tick(); };
    startup_ = std::make_unique<cycles::StartupTimer>(std::move(start), shell::startupGate, exitRequested);

    cycles::SecondCycleSteps second;
    second.managerTicks = [this] {
        const bool keypad = settingsfile::settingsFileValues.program.enable_keypad;
        if (keypad && blinker_.Mode() != cycles::ScrollBlinker::kOff) blinker_.Tick();
        window_.WindowControls().SetVisible("TimeSepLabel", second_->ClockSeconds() % 2 == 1);
        if (magnification_.SecondTick()) second_->settingsSave.Start(2);
    };
    second.ageTargets = [this] { AgeTargets(); };
    second.minuteJobs = [this](bool firstMinute) { SecondCycleClock(firstMinute); };
    second.sensorTimeouts = [this] {
        // The slots whose data stop in this second get their own blanking once.
        int32_t before[shell::kSensorTimeoutSlots];
        std::copy(std::begin(shell::sensorTimeouts), std::end(shell::sensorTimeouts), before);
        // A new second: own-ship data from here on are this second's.
        context_.records.inputFlags.replayDataSeen = false;
        if (steps_.sensorSecond) steps_.sensorSecond();
        for (int slot : cycles::SlotsEnded(before, shell::sensorTimeouts, shell::kSensorTimeoutSlots)) SlotEnded(slot);
        console_.SecondTick();
        WatchAlarmSecond();
        CompareSensors();
        LowSpeedAlert();
        supervision_.Second();
        UpdateSensorPanel();
    };
    second.saveSettings = [this] {
        if (steps_.save) steps_.save();
    };
    second.overlayRedraw = [this] { requests_.overlayRepaint.Set(); };
    second.chartTimerPanel = [this](bool shown, int value) {
        mainwindow::Controls& controls = window_.WindowControls();
        controls.SetVisible("pnChartTimer", shown);
        if (shown) controls.SetText("pnChartTimer", std::to_string(value));
    };
    second.radarStatus = [this](std::string_view text) {
        mainwindow::Controls& controls = window_.WindowControls();
        controls.SetText("pnRadarMsg", text);
        controls.SetVisible("pnRadarMsg", !text.empty());
    };
    // The console's watchdog hears from the program while its main cycle runs.
    second.keepAlive = [this](int counter) { context_.sensors.panels.KeepAlive(counter); };
    second.hooks = &context_.steps.cycleSecond;
    second_ = std::make_unique<cycles::SecondCycle>(std::move(second));

    cycles::MainCycleSteps tick;
    tick.alarmIndication = [this] { RunIndication(); };
    tick.readInputs = [this] {
        if (steps_.sensorTick) steps_.sensorTick();
    };
    tick.ownShipUpdate = [this] { OwnShipUpdate(); };
    tick.radarOff = [this] {
        if (steps_.radarOff) steps_.radarOff();
    };
    tick.standbyLimits = [this] {
        if (context_.standby) context_.standby->LimitsStep();
    };
    tick.chartSetList = [this] {
        if (steps_.chartSetList) steps_.chartSetList();
    };
    tick.depthPanel = [this] {
        const std::string depth = cycles::DepthText(Valid(shell::kTimeoutDepth), context_.records.ownShip.depth);
        if (depth == lastDepthText_) return;
        lastDepthText_ = depth;
        window_.WindowControls().SetText("txDpt", depth);
    };
    tick.alarmContact = [this] { indication_.MainCycleTick(); };
    tick.chartFollowUp = [this] { ChartFollowUp(); };
    tick.miniViewDrawn = [this] {
        if (steps_.miniViewDrawn) steps_.miniViewDrawn();
    };
    tick.symbolImages = [this] {
        if (steps_.symbolImages) steps_.symbolImages();
    };
    tick.chartCursor = [this] {
        if (steps_.chartCursor) steps_.chartCursor();
    };
    // Another kind of drawing of the main view: the chart behind the overlay again.
    tick.otherDraw = [this](uint8_t) {
        window_.ChartArea().update();
        requests_.overlayRepaint.Set();
    };
    // The automatic range: while a radar turns the chart and Auto is down,
    // the zoom step is applied again when asked (the orientation changed or
    // the radar's range did), so the radar range fills half the chart.
    tick.autoRangeOn = [this] {
        const mainwindow::MainWindowState& s = window_.State();
        return s.reapplyZoom && s.radarOrientation && window_.WindowControls().IsChecked("AutoBtn");
    };
    tick.autoZoom = [this] {
        if (!context_.display) return;
        context_.display->Zoom().AutoFollow = true;
        context_.display->ApplyZoomLevel(false);
    };
    tick.overlayRepaint = [this] {
        requests_.overlayRepaint.Take();
        window_.ChartArea().update();
    };
    // A route changed by the mariner is activated only once it has been
    // checked again.
    tick.routeModified = [this] {
        const shell::R_typ* route = context_.records.editedRoute;
        return route && route->modified != 0;
    };
    tick.eblRepaint = [this] {
        requests_.overlayRepaint.Set();
        window_.ChartArea().update();
    };
    tick.autoButton = [this] {
        mainwindow::Controls& controls = window_.WindowControls();
        for (const char* button : {"AutoBtn", "AutoBtn2"})
            if (controls.Has(button)) controls.SetChecked(button, true);
        window_.RunCommand("AutoExecute");
    };
    tick.routeReactivate = [this] {
        if (context_.routeMonitor) context_.routeMonitor->Activate();
    };
    // Monitoring and painting alternate: a pending repaint or route change
    // skips this cycle's monitoring.
    tick.afterTick = [this] {
        if (!context_.routeMonitor) return;
        routemonitor::CycleGate gate;
        gate.programRunning = shell::startupGate;
        gate.routeChangePending = requests_.routeReactivate.Pending();
        gate.redrawPending = requests_.overlayRepaint.Pending();
        context_.routeMonitor->Tick(gate);
    };
    main_ = std::make_unique<cycles::MainCycle>(requests_, std::move(tick), shell::startupGate);

    cycles::TenSecondSteps ten;
    ten.panelsAndLists = [this] {
        // The monitor and the function keyboard hear every ten seconds that the display runs.
        SendMonitorCommand(context_, kMonitorDisplayAlive);
        if (shell::functionKeyboardPresent && console_.Links().keyboardText) console_.Links().keyboardText("A07,0");
        // The watch alarm hears from the bridge every ten seconds as well.
        if (context_.output) context_.output->requests().watchAlarmEvent.store(true);
        if (context_.targets) context_.targets->TenSecondTick();
    };
    ten.linkSupervision = [this] {
        peerLink_.Tick();
        // The critical points along the route are checked on the same tick.
        if (context_.routeMonitor) context_.routeMonitor->TenSecondTick();
    };
    ten.hourlyRefresh = [this] {
        if (steps_.save) steps_.save();
        if (steps_.hourTick) steps_.hourTick();
    };
    // The edited route's file, some time after the mariner changed it;
    // never with unit_3, which keeps the route files as the activation does.
    ten.routeAutosave = [this] {
        const shell::R_typ* route = context_.records.editedRoute;
        if (!context_.userObjects || !route || context_.records.settingsFile.program.unit_3) return;
        context_.userObjects->AutosaveRoute(*route, route == &context_.records.primaryRoute);
    };
    ten.importMessage = [this] {
        if (context_.userObjects) context_.userObjects->ShowImportMessage();
    };
    // The own-ship track changes with the day of the cycle's clock.
    ten.dayOfYear = [this] {
        if (second_ && second_->ClockSeconds() != 0) return second_->Clock().tm_yday;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_yday;
    };
    ten.positionKnown = [this] { return context_.userObjects && context_.userObjects->PositionKnown(); };
    ten.newTrackDay = [this] { context_.userObjects->NewTrackDay(); };
    ten_ = std::make_unique<cycles::TenSecondCycle>(std::move(ten));
}

void ProgramCycles::SetColourScheme(int scheme) {
    shell::colourScheme = static_cast<uint8_t>(std::clamp(scheme, 0, 2));
    shell::SettingsBlock.colourScheme = static_cast<int8_t>(shell::colourScheme);
    outputs_.SetScheme(shell::colourScheme);
    // This program's windows only; the desktop keeps its colours.
    const mainwindow::WindowColours& colours = outputs_.Colours();
    QApplication::setPalette(SchemePalette(colours));
    // Both tool bars' lists: the vertical bar's is the one a wide screen shows.
    for (const char* name : {"Daylight", "Daylight2"})
        if (auto* daylight = shell::NamedChild<QComboBox*>(window_, name);
            daylight && daylight->currentIndex() != shell::colourScheme) {
            const QSignalBlocker block(daylight);
            daylight->setCurrentIndex(shell::colourScheme);
        }
    if (context_.mainView) context_.mainView->SetColourScheme(shell::colourScheme);
    if (chart::view::MapView* mini = context_.display ? context_.display->MiniView() : nullptr)
        mini->SetColourScheme(shell::colourScheme);
    requests_.coloursChanged.Set();
    requests_.overlayRepaint.Set();
}

void ProgramCycles::ReportWiring(WiringReport& report) const {
    report.AddHooks("ProgramStartSteps", steps_);
    report.AddHooks("StartupSteps", startup_ ? startup_->Steps() : cycles::StartupSteps{});
    const cycles::SecondCycleSteps second = second_ ? second_->Steps() : cycles::SecondCycleSteps{};
    report.AddHooks("SecondCycleSteps", second);
    report.Add("SecondCycleSteps", "hooks", second.hooks != nullptr);
    report.AddHooks("MainCycleSteps", main_ ? main_->Steps() : cycles::MainCycleSteps{});
    report.AddHooks("TenSecondSteps", ten_ ? ten_->Steps() : cycles::TenSecondSteps{});
    report.AddHooks("ChartEvents", chartEvents_);
    report.AddHooks("FunctionKeyboardLinks", console_.Links());
    alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
    report.AddHooks("AlertHooks", manager ? manager->hooks : alerts::AlertHooks{});
    report.AddHooks("AlertProgramState", manager ? manager->program : alerts::AlertProgramState{});
}

void ProgramCycles::MainTick() {
    main_->Tick();
    if (main_->ran) second_->mainCycleRan = true;
}

void ProgramCycles::BlinkTick() {
    if (!shell::startupGate) return;
    keypadLamps_.Tick(indication_.NoticeState());
    if (steps_.blinkTick) steps_.blinkTick();
    const sensors::OwnShipState& ship = context_.records.ownShip;
    double& log = settingsfile::settingsFileValues.mainWindow.distance_odometer;
    log = cycles::DistanceLogStep(log, ship.sog);
    depthHistory_.Sample(Valid(shell::kTimeoutDepth) ? ship.depth : 0.0);
    cycles::IndicationSettings settings;
    settings.keypad = settingsfile::settingsFileValues.program.enable_keypad;
    settings.harbourMode = window_.WindowControls().IsChecked("ckNoAlarm");
    indication_.BlinkStep(settings);
}

void ProgramCycles::TenSecondTick() {
    if (!shell::startupGate) return;
    ten_->Tick(second_->chartUpdateTimer >= 0);
}

void ProgramCycles::FiveSecondTick() {
    if (!shell::startupGate) return;
    KeepWindowsInChartArea();
    if (!depthHistory_.Period()) return;
    if (auto* graph = shell::NamedChild<mainwindow::DepthGraph*>(window_, "DepthGraph")) {
        std::vector<double> depths;
        for (const auto& point : depthHistory_.Graph()) depths.push_back(point.depth);
        graph->SetDepths(std::move(depths));
    }
}

// Floating windows stay inside the chart area and left of the right-hand panel.
void ProgramCycles::KeepWindowsInChartArea() {
    if (!context_.windows) return;
    for (QWidget* w : context_.windows->MadeWindows())
        if (w->isVisible()) KeepWindowInChartArea(*w);
}

void ProgramCycles::KeepWindowInChartArea(QWidget& w) {
    if (!w.isWindow() || w.isModal()) return;
    const QWidget& area = window_.ChartArea();
    const QPoint origin = area.mapToGlobal(QPoint(0, 0));
    const routemonitor::FormRect map{origin.x(), origin.y(), area.width(), area.height()};
    const QWidget* panel = shell::NamedChild<QWidget*>(window_, "MainPanel");
    const bool panelShown = panel && panel->isVisible();
    const int panelLeft = panelShown ? panel->mapToGlobal(QPoint(0, 0)).x() : 0;
    const QRect frame = mainwindow::WindowFrame(w);
    const routemonitor::FormRect kept = routemonitor::ClampFormToMapPanel(
        {frame.left(), frame.top(), frame.width(), frame.height()}, map, panelShown, panelLeft);
    if (kept.width != frame.width()) w.resize(std::max(1, w.width() - (frame.width() - kept.width)), w.height());
    if (kept.left != frame.left() || kept.top != frame.top()) w.move(kept.left, kept.top);
}

void ProgramCycles::RunIndication() {
    cycles::AlertSnapshot snapshot;
    alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
    if (manager) {
        snapshot.managerPresent = true;
        alerts::AlarmManager::DisplayedAlert shown;
        snapshot.toShow = manager->GetDisplayedAlert(&shown);
        snapshot.alarmShown = shown.isAlarm;
        snapshot.cautionShown = shown.isCaution;
        snapshot.unacknowledged = shown.unacknowledgedAlarm;
        snapshot.settled = shown.acknowledgedShown;
        snapshot.chartDanger = shown.chartDangerActive;
        snapshot.text = shown.title;
        snapshot.fontSize = shown.fontSize;
        int alarms = 0, warnings = 0, cautions = 0, unacknowledged = 0;
        manager->CountAlerts(&alarms, &warnings, &cautions, &unacknowledged);
        snapshot.alarms = alarms;
        snapshot.warnings = warnings;
        snapshot.cautions = cautions;
        snapshot.unacknowledgedCount = unacknowledged;
    }
    cycles::IndicationSettings settings;
    settings.pictureInPicture = settingsfile::settingsFileValues.program.ordpip_enabled;
    settings.keypad = settingsfile::settingsFileValues.program.enable_keypad;
    settings.remoteSilence = shell::SettingsBlock.remoteSilence != 0;
    settings.autoSafeHaz = shell::SettingsBlock.autoSafeHaz;
    settings.harbourMode = window_.WindowControls().IsChecked("ckNoAlarm");
    settings.dayScheme = shell::colourScheme == 0;
    indication_.Cycle(snapshot, settings);
}

void ProgramCycles::RequestOverlayRedrawIn(int seconds) {
    if (seconds > 0 && second_) {
        second_->overlayRedraw.Start(seconds);
    } else {
        requests_.overlayRepaint.Set();
    }
}

void ProgramCycles::SetRadarOverlayStatus(int32_t status) {
    if (second_) second_->radarOverlayStatus = status;
}

void ProgramCycles::RedoMinuteWork() {
    if (second_) second_->RedoMinuteWork();
}

void ProgramCycles::ShowClock() {
    if (!second_) return;
    const std::tm& clock = second_->Clock();
    mainwindow::Controls& controls = window_.WindowControls();
    using mainwindow::TwoDigits;
    controls.SetText("TimeDateLabel",
                     TwoDigits(clock.tm_mday) + "." + TwoDigits(clock.tm_mon + 1) + "." + TwoDigits(clock.tm_year));
    mainwindow::ShowClockTime(controls, clock.tm_hour, clock.tm_min);
}

void ProgramCycles::SecondCycleClock(bool firstMinute) {
    TargetHistoryMinute();
    // A replay shows its own day and time.
    if (!context_.records.inputFlags.replayMode) ShowClock();
    // The date-dependent display follows the clock from the second minute on.
    if (!firstMinute && context_.display) context_.display->GiveDisplayTimes();
    if (shell::SettingsBlock.tcApType != 3) TrackControlMinute();
    if (steps_.minuteTick) steps_.minuteTick();
}

}  // namespace pelvo3
