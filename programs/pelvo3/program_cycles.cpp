#include "programs/pelvo3/program_cycles.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <span>

#include "alerts/alarm_manager.h"
#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/clock_labels.h"
#include "mainwindow/commands/panel_buttons.h"
#include "mainwindow/commands/window_commands.h"
#include "mainwindow/depth_graph.h"
#include "mainwindow/exit_command.h"
#include "mainwindow/wind_rose.h"
#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "platform/panels/panel_libraries.h"
#include "platform/win/switch_off.h"
#include "interaction/route_loading.h"
#include "routemonitor/follow_own_ship.h"
#include "programs/pelvo3/program_acknowledge.h"
#include "programs/pelvo3/program_alerts.h"
#include "programs/pelvo3/program_display.h"
#include "programs/pelvo3/program_initial_state.h"
#include "programs/pelvo3/program_orientation.h"
#include "programs/pelvo3/program_output.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_target_buttons.h"
#include "programs/pelvo3/program_targets.h"
#include "programs/pelvo3/program_user_objects.h"
#include "programs/pelvo3/program_route_monitor.h"
#include "programs/pelvo3/program_settings_pages.h"
#include "programs/pelvo3/program_standby.h"
#include "programs/pelvo3/program_state.h"
#include "programs/pelvo3/program_symbols.h"
#include "programs/pelvo3/program_wiring.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/ports/port_startup.h"
#include "shell/cycles/draught_safety.h"
#include "shell/cycles/sensor_panel_texts.h"
#include "shell/cycles/ship_offsets.h"
#include "sensors/targets/target_sentence_router.h"
#include "sensors/targets/target_store.h"
#include "shell/cycles/target_ageing.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/startup/program_entry.h"
#include "userobjects/route_files.h"

namespace pelvo3 {

namespace {

constexpr int kMainCycleMs = 100;
constexpr int kBlinkMs = 200;
constexpr int kSecondMs = 1000;
constexpr int kFiveSecondsMs = 5000;
constexpr int kTenSecondsMs = 10000;
// The monitor command that tells the monitor every ten seconds that the chart display runs.
constexpr int kMonitorDisplayAlive = 19;

bool Valid(int slot) { return shell::sensorTimeouts[slot] > 0; }

// The scale of the overview at a point, from its band list (sorted by band,
// then scale): the least detailed chart of the lowest band; 0 without one.
uint32_t OverviewScale(const std::vector<chart::view::TMapViewScaleLevel>& bands) {
    uint32_t scale = 0;
    for (const chart::view::TMapViewScaleLevel& level : bands)
        if (level.band == bands.front().band) scale = std::max(scale, level.scale);
    return scale;
}

// The chart opens at the overview of the charts at its centre: of the charts
// proper first, of any (World and Professional+ too) when they have none. No
// chart at the centre leaves the scale as it is. The scale taken, 0 when none.
uint32_t ShowOverviewAt(chart::view::MapView& view, const GeoPoint& centre) {
    uint32_t scale = 0;
    for (const uint8_t skipProducts : {uint8_t{1}, uint8_t{0}}) {
        std::vector<chart::view::TMapViewScaleLevel> bands;
        if (view.GetChartBandsAtUncached(&bands, skipProducts, &centre)) scale = OverviewScale(bands);
        if (scale != 0) break;
    }
    if (scale != 0 && !view.SetScale(scale, 0)) scale = 0;
    return scale;
}

// The alert button and the acknowledge key.
void AcknowledgeCommand(ProgramContext& context, mainwindow::Controls&) {
    AcknowledgeRequest request;
    request.showList = true;
    AcknowledgeProgramAlarms(context, context.alerts ? context.alerts->manager() : nullptr, request);
}

}  // namespace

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
    ownShip_.repaint = [this] { requests_.overlayRepaint.Set(); };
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
    if (auto* trueRelative = window.findChild<QAbstractButton*>("btnTR"))
        QObject::connect(trueRelative, &QAbstractButton::clicked, trueRelative, [this, trueRelative] {
            trueRelative->setText(QString::fromStdString(
                mainwindow::panelbuttons::NextWindReference(trueRelative->text().toStdString())));
            lastWindSum_ = std::numeric_limits<double>::quiet_NaN();
            UpdateWind();
        });
    // The exit button asks (its hint is the question), then whether the
    // computer is to be switched off too; closing the window by the system
    // asks nothing.
    if (auto* exit = window.findChild<QAbstractButton*>("ExitBtn"))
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

    if (auto* daylight = window.findChild<QComboBox*>("Daylight"))
        QObject::connect(daylight, &QComboBox::currentIndexChanged, [this](int index) {
            if (index >= 0) SetColourScheme(index);
        });
    if (auto* language = window.findChild<QComboBox*>("cmbLanguage"))
        QObject::connect(language, &QComboBox::currentIndexChanged, [this](int index) {
            if (index < 0 || index >= static_cast<int>(languages_.size())) return;
            shell::SettingsBlock.language = index;
            if (steps_.applyLanguage) steps_.applyLanguage(languages_[static_cast<std::size_t>(index)]);
            if (second_) second_->settingsSave.Start(2);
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

ProgramCycles::~ProgramCycles() { Stop(); }

void ProgramCycles::Start(ProgramStartSteps steps) {
    steps_ = std::move(steps);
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
                return;
            }
    });
    qApp->installEventFilter(shownWindowWatch_.get());
}

void ProgramCycles::Stop() {
    if (shownWindowWatch_ && qApp) qApp->removeEventFilter(shownWindowWatch_.get());
    shownWindowWatch_.reset();
    console_.Stop();
    keypadLamps_.SwitchOff();
    startupTimer_.stop();
    secondHooks_.Stop();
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
    start.maximise = [this] {
        // Where no window manager maximises it, the window takes the screen itself.
        if (const QScreen* screen = window_.screen()) window_.setGeometry(screen->availableGeometry());
        window_.showMaximized();
    };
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
    second.hooks = &secondHooks_;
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

void ProgramCycles::StartupTick() {
    if (!startup_ || exitRequested) return;
    // An exception that ends the start is the start's edge: what can be
    // kept is kept, the mariner is told, and the program ends cleanly.
    try {
        startup_->Tick();
    } catch (...) {
        const win::CaughtFailure failure = win::CurrentFailure();
        startFailures_.Add(failure.kind);
        // Something that is no standard exception has no text of its own.
        ReportStartFailure(failure.kind == win::FailureKind::Other ? "" : failure.what.c_str());
    }
    if (exitRequested) {
        Stop();
        QTimer::singleShot(0, &window_, [this] { window_.close(); });
    }
}

bool ProgramCycles::ReportStartFailure(const char* what) {
    const std::filesystem::path folder = steps_.programFolder ? steps_.programFolder() : std::filesystem::path(".");
    const auto failure = startup::HandleEntryFailure(shell::settingsApplyMarker, what, folder);
    shell::settingsApplyMarker = -1;
    if (steps_.notice) steps_.notice(failure.caption, failure.text);
    startFailed_ = true;
    exitRequested = true;
    return false;
}

void ProgramCycles::LoadInitialState() {
    shell::settingsApplyMarker = startup::kApplyingSettingsMarker;
    FillLanguageList();
    ApplyDraughtAndSafety();
    ApplyInitialSettings(context_);
    magnification_.Restore();
    ApplyStoredSymbolSet(context_);
    // The set's button shows the set the chart draws with.
    window_.WindowControls().SetChecked(context_.records.settings.presMode == kSymbolsInt1 ? "btnInt1" : "btnS52", true);
    const int scheme =
        shell::SettingsBlock.colourScheme >= 0 && shell::SettingsBlock.colourScheme <= 2 ? shell::SettingsBlock.colourScheme : 0;
    Splash("Daylight");
    SetColourScheme(scheme);
    if (context_.orientation) context_.orientation->RestoreStored();
    RestoreTargetButtons(window_, context_.records.settings);
    RestoreObjectButtons(window_.WindowControls(), context_.records.settings);
    // Undo offers the snapshot the last run left unrestored.
    shell::routeUndoAvailable =
        userobjects::RouteSnapshotUndoable(steps_.programFolder ? steps_.programFolder() : std::filesystem::path("."));
    shell::settingsApplyMarker = -1;
    // The other timers run from the initial state on.
    console_.Start();
    mainTimer_.start();
    blinkTimer_.start();
    tenSecondTimer_.start();
    fiveSecondTimer_.start();
    requests_.alarmIndication.Set();
}

void ProgramCycles::Splash(std::string_view text) {
    if (splash_) splash_->SetInfoText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void ProgramCycles::ShowChartsAtStart() {
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) return;
    const GeoPoint centre = view->Centre();
    // Its drawing at the new scale ends the redraw watch.
    if (ShowOverviewAt(*view, centre) != 0) RestartRedrawWatch();
    if (context_.display) {
        display::ZoomControl& zoom = context_.display->Zoom();
        zoom.ZoomStep = display::ZoomStepAtOrAbove(view->Scale(), 18);
        // The mini view follows the main zoom, or shows as far ahead as the
        // chart safety check looks.
        if (zoom.MiniMapFollowsZoom)
            context_.display->ApplyZoomLevel(false);
        else
            ReapplyLookAhead(context_);
    }
    view->SetCentre(centre);
    if (chart::view::MapView* mini = context_.display ? context_.display->MiniView() : nullptr)
        if (mini->IsReady()) mini->SetCentre(centre);
}

// The routes of the last run come back by their ids (the primary one is
// monitored again once loaded), each to be checked again before use.
void ProgramCycles::RestoreRoutes() {
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    if (!store) return;
    const auto restore = [store](shell::R_typ& route, uint32_t id, bool forward) {
        if (id == 0 || route.routeId != 0) return false;
        if (!interaction::LoadStoredRoute(*store, route, static_cast<int32_t>(id), forward, nullptr)) return false;
        route.modified = 1;
        route.recompute = 1;
        return true;
    };
    const bool forward = !settingsfile::settingsFileValues.mainWindow.last_sel_r1_wptour;
    if (restore(context_.records.primaryRoute, shell::SettingsBlock.primaryRouteDbId, forward)) {
        mainwindow::Controls& controls = window_.WindowControls();
        for (const char* button : {"RouteBtn", "RouteBtn2"})
            if (controls.Has(button)) controls.SetChecked(button, true);
    }
    restore(context_.records.secondaryRoute, shell::SettingsBlock.secondaryRouteDbId, true);
}

void ProgramCycles::FillLanguageList() {
    languages_.clear();
    if (steps_.languages) languages_ = steps_.languages();
    const std::filesystem::path folder = steps_.programFolder ? steps_.programFolder() : std::filesystem::path(".");
    std::error_code ec;
    if (!steps_.languages) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lng") == 0)
                languages_.push_back(name.substr(0, name.size() - 4));
        }
        std::sort(languages_.begin(), languages_.end());
    }
    auto* combo = window_.findChild<QComboBox*>("cmbLanguage");
    if (combo) {
        const QSignalBlocker block(combo);
        combo->clear();
        for (const std::string& name : languages_) combo->addItem(QString::fromStdString(name));
    }
    // Without any language file the texts stay the built-in ones, and the
    // mariner is told.
    if (languages_.empty()) {
        if (steps_.applyLanguage) steps_.applyLanguage("");
        return;
    }
    int index = shell::SettingsBlock.language;
    if (index < 0 || index >= static_cast<int>(languages_.size())) shell::SettingsBlock.language = index = 0;
    if (combo) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
    if (steps_.applyLanguage) steps_.applyLanguage(languages_[static_cast<std::size_t>(index)]);
}

QPalette SchemePalette(const mainwindow::WindowColours& colours) {
    using mainwindow::SysColour;
    auto sys = [&colours](SysColour c) { return chart::view::ColorRefColour(colours.Sys(c)); };
    const QColor face = sys(SysColour::BtnFace);
    const QColor text = sys(SysColour::WindowText);
    // The scheme's system colour set on every role the styles draw with,
    // menus, lists, tool tips and the bevels included, so nothing keeps a
    // day colour.
    QPalette palette(text, face, sys(SysColour::BtnHighlight), sys(SysColour::BtnShadow), sys(SysColour::Light3d), text,
                     sys(SysColour::HighlightText), sys(SysColour::Window), face);
    palette.setColor(QPalette::ButtonText, sys(SysColour::BtnText));
    palette.setColor(QPalette::Midlight, sys(SysColour::Light3d));
    palette.setColor(QPalette::Shadow, sys(SysColour::WindowFrame));
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::ToolTipBase, sys(SysColour::InfoBk));
    palette.setColor(QPalette::ToolTipText, sys(SysColour::InfoText));
    palette.setColor(QPalette::Highlight, sys(SysColour::Highlight));
    palette.setColor(QPalette::HighlightedText, sys(SysColour::HighlightText));
    palette.setColor(QPalette::Link, sys(SysColour::HotLight));
    palette.setColor(QPalette::PlaceholderText, sys(SysColour::GrayText));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, sys(SysColour::GrayText));
    return palette;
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
        if (auto* daylight = window_.findChild<QComboBox*>(name);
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
    if (auto* graph = window_.findChild<mainwindow::DepthGraph*>("DepthGraph")) {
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
    const QWidget* panel = window_.findChild<QWidget*>("MainPanel");
    const bool panelShown = panel && panel->isVisible();
    const int panelLeft = panelShown ? panel->mapToGlobal(QPoint(0, 0)).x() : 0;
    const QRect frame = w.frameGeometry();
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
    // A replay shows its own day and time.
    if (!context_.records.inputFlags.replayMode) ShowClock();
    // The date-dependent display follows the clock from the second minute on.
    if (!firstMinute && context_.display) context_.display->GiveDisplayTimes();
    if (shell::SettingsBlock.tcApType != 3) TrackControlMinute();
    if (steps_.minuteTick) steps_.minuteTick();
}

void ProgramCycles::UpdateSensorPanel() {
    const sensors::OwnShipState& ship = context_.records.ownShip;
    const int source = std::clamp(ship.primaryPositionSource, 0, 1);
    cycles::SensorPanelInput in;
    in.positionReceived = Valid(shell::kTimeoutPosition1) || Valid(shell::kTimeoutPosition2);
    in.fixQuality = ship.fixQuality;
    in.satellites = ship.positionSource[source].satellites;
    in.positionType = ship.primaryPositionSource == 2 ? 11 : ship.ownPositionValid ? 1 : 0;  // 11 "D.R."
    in.position1Monitored = shell::sensorTimeouts[shell::kTimeoutPosition1] >= 0;
    // Where the ship is drawn and checked: its reference position.
    in.lat = reference_ ? reference_->reference.lat : ship.ownPosition.lat;
    in.lon = reference_ ? reference_->reference.lon : ship.ownPosition.lon;
    in.cogSogValid = Valid(shell::kTimeoutCogSog1) || Valid(shell::kTimeoutCogSog2) ||
                     context_.records.inputFlags.replayMode;
    in.cog = ship.cog;
    in.sog = ship.sog;
    in.cogFromSecond = shell::sensorTimeouts[shell::kTimeoutCogSog1] == -1 && shell::sensorTimeouts[shell::kTimeoutCogSog2] >= 0;
    in.headingValid = Valid(shell::kTimeoutHeading1) || Valid(shell::kTimeoutHeading2);
    in.heading = ship.heading;
    in.stwValid = Valid(shell::kTimeoutSpeedLog);
    in.stw = ship.waterSpeed;
    const cycles::SensorPanelTexts t = cycles::MakeSensorPanelTexts(in);
    mainwindow::Controls& c = window_.WindowControls();
    c.SetText("txSats", t.sats);
    c.SetText("txGPS", t.gps);
    c.SetText("txLat", t.lat);
    c.SetText("txLon", t.lon);
    c.SetText("txCOG", t.cog);
    c.SetText("txSOG", t.sog);
    c.SetText("txCOGref", t.cogSource);
    c.SetText("txSOGref", t.sogSource);
    c.SetText("txHDT", t.hdt);
    c.SetText("txSTW", t.stw);
    char log[24];
    std::snprintf(log, sizeof log, "%.1f", settingsfile::settingsFileValues.mainWindow.distance_odometer);
    c.SetText("iOdometer1", log);
    UpdateWind();
}

// The wind read-out and its rose, redrawn when speed, direction or heading
// moved (the true wind's too while the rose shows it).
void ProgramCycles::UpdateWind() {
    if (!Valid(shell::kTimeoutRelativeWind)) return;
    const sensors::OwnShipState& ship = context_.records.ownShip;
    mainwindow::Controls& c = window_.WindowControls();
    const bool relative = !c.Has("btnTR") || c.Text("btnTR") == "R";
    const bool knots = window_.State().readoutUnits.windKnots;
    // A new unit counts as a new value: the readout shows it at once.
    double sum = ship.windSpeedMs + ship.relativeWindAngle + ship.heading + (knots ? 1000.0 : 0.0);
    if (!relative) sum += ship.trueWindSpeed + ship.trueWindDirection;
    if (std::abs(sum - lastWindSum_) < 0.1) return;
    lastWindSum_ = sum;
    c.SetText("txWndSpd", mainwindow::windrose::SpeedText(ship.windSpeedMs, knots));
    c.SetText("txWndDir", mainwindow::windrose::DirectionText(ship.relativeWindAngle));
    if (auto* rose = window_.findChild<mainwindow::WindRose*>("pbWind")) {
        mainwindow::windrose::Wind wind;
        wind.relative = relative;
        wind.speed = relative ? ship.windSpeedMs : ship.trueWindSpeed;
        wind.direction = relative ? ship.relativeWindAngle : ship.trueWindDirection;
        wind.heading = ship.heading;
        wind.knots = knots;
        wind.scheme = shell::colourScheme;
        rose->SetWind(wind);
    }
}

// The bridge watch alarm: operator activity after a quiet spell resets it,
// and the output side reports the idle time and the backup-navigator call.
void ProgramCycles::WatchAlarmSecond() {
    if (!context_.output) return;
    const bool reset = console_.WatchAlarmReset().exchange(false);
    context_.output->publisher().state().operatorIdleCounter = console_.Activity().idleCounter();
    if (reset) context_.output->requests().watchAlarmEvent.store(true);
}

// What a slot does once when its data stop.
void ProgramCycles::SlotEnded(int slot) {
    sensors::OwnShipState& ship = context_.records.ownShip;
    mainwindow::Controls& c = window_.WindowControls();
    switch (slot) {
        case shell::kTimeoutDepth:
            c.SetText("txDpt", "---");
            lastDepthText_ = "---";
            break;
        case shell::kTimeoutRelativeWind:
            c.SetText("txWndSpd", "---");
            ship.windSpeedMs = -1.0f;
            lastWindSum_ = -1e9;
            break;
        case shell::kTimeoutAutopilot:
            // The autopilot went offline: its panel can no longer steer.
            c.SetEnabled("btnApTrack", false);
            c.SetEnabled("btnApHdg", false);
            c.SetText("pnApMode", "Offline");
            ship.autopilotMode = '-';
            ship.apHeadingValue = 0.0f;
            ship.apCourseToSteer = -1.0f;
            break;
        case shell::kTimeoutAutopilotAlerts:
            c.SetEnabled("btnApTrack", false);
            break;
        default:
            break;
    }
}

// Once a minute: ten minutes of track mode with a lost steering sensor
// take the autopilot back to heading mode, and the mariner is told.
void ProgramCycles::TrackControlMinute() {
    if (shell::SettingsBlock.tcApType >= 2) return;
    const auto lost = [](int slot) { return shell::sensorTimeouts[slot] < 0; };
    cycles::SteeringSensorsLost steering;
    steering.position1 = lost(shell::kTimeoutPosition1);
    steering.position2 = lost(shell::kTimeoutPosition2);
    steering.heading1 = lost(shell::kTimeoutHeading1);
    steering.heading2 = lost(shell::kTimeoutHeading2);
    steering.log = lost(shell::kTimeoutSpeedLog);
    steering.monitor = lost(shell::kTimeoutDisplayMonitor);
    const bool settled = ProgramSupervision::TrackModeSettled(context_);
    const auto message = trackControl_.Minute(settled, steering);
    if (!message) return;
    window_.RunCommand("btnApHdgClick");
    if (steps_.notice) steps_.notice("Track Control not allowed", *message);
}

// Track control below its minimum speed.
void ProgramCycles::LowSpeedAlert() {
    alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
    if (!manager || !shell::initialsLoaded || shell::SettingsBlock.tcApType == 3) return;
    const bool settled = ProgramSupervision::TrackModeSettled(context_);
    const auto alert =
        cycles::LowSpeedCheck(shell::SettingsBlock.tcApType, settled, context_.records.ownShip.sog, shell::SettingsBlock.tcSpeedMin);
    if (alert.raise)
        manager->RaiseAlert(alert.key, alert.code);
    else
        manager->ClearAlert(alert.key, alert.code);
}

// The two heading sensors and the two position sensors against each other,
// while track control is on the bridge.
void ProgramCycles::CompareSensors() {
    alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
    if (!manager || !shell::initialsLoaded || shell::SettingsBlock.tcApType == 3) return;
    const sensors::OwnShipState& ship = context_.records.ownShip;
    const auto apply = [manager](cycles::DifferenceSupervision::Action action, int32_t key, int32_t code) {
        if (action == cycles::DifferenceSupervision::Action::Raise) manager->RaiseAlert(key, code);
        if (action == cycles::DifferenceSupervision::Action::Clear) manager->ClearAlert(key, code);
    };
    const int32_t h1 = shell::sensorTimeouts[shell::kTimeoutHeading1], h2 = shell::sensorTimeouts[shell::kTimeoutHeading2];
    apply(headingComparison_.Step(h1 > 6 && h2 > 6, h1 == 0 || h2 == 0,
                                  cycles::HeadingDifference(ship.heading, ship.heading2), shell::SettingsBlock.tcHeadingDiff),
          1268, 268);
    const int32_t p1 = shell::sensorTimeouts[shell::kTimeoutPosition1], p2 = shell::sensorTimeouts[shell::kTimeoutPosition2];
    double distance = 0, bearing = 0;
    const sensors::ChartPosition a = ship.positionSource[0].position, b = ship.positionSource[1].position;
    RL_InvPosComputation(GeoPoint{a.lon, a.lat}, GeoPoint{b.lon, b.lat}, &distance, &bearing);
    apply(positionComparison_.Step(p1 > 6 && p2 > 6, p1 == 0 || p2 == 0, distance, shell::SettingsBlock.tcPositionDiff * 0.01),
          1272, 272);
}

namespace {
// The chart manager reports through a plain function: the one set of
// events it feeds (one chart manager, one program).
cycles::ChartEvents* managerEventSink = nullptr;

int32_t ManagerEvent(int32_t kind, int32_t value, void*, int32_t value2, const char* text) {
    return managerEventSink ? managerEventSink->ChartManagerEvent(kind, value, value2, 0, text) : 0;
}
}  // namespace

chart::manager::MapManagerCallback ProgramCycles::ManagerEvents() {
    managerEventSink = &chartEvents_;
    chartEvents_.MarkConnected(cycles::ChartEvents::Source::kChartManager);
    return &ManagerEvent;
}

chart::view::MapViewNotify ProgramCycles::MiniViewNotify() {
    chartEvents_.MarkConnected(cycles::ChartEvents::Source::kMiniView);
    return [this](int32_t code, int32_t value, void*, int32_t extra, const std::string& text) {
        return chartEvents_.MiniViewEvent(code, value, extra, 0, text.c_str());
    };
}

chart::view::MapViewNotify ProgramCycles::MainViewNotify() {
    chartEvents_.MarkConnected(cycles::ChartEvents::Source::kMainView);
    return [this](int32_t code, int32_t value, void*, int32_t extra, const std::string& text) {
        return chartEvents_.MainViewEvent(code, value, extra, 0, text.c_str());
    };
}

void ProgramCycles::RestartRedrawWatch() {
    if (second_) second_->chartUpdateTimer = 0;
}

// The main view drew: the redraw watch ends and the targets' screen points
// follow its viewport.
void ProgramCycles::ChartFollowUp() {
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    if (second_ && second_->chartUpdateTimer >= 0) {
        second_->chartUpdateTimer = -1;
        window_.WindowControls().SetVisible("pnChartTimer", false);
    }
    for (int i = 0; i < shell::kAgedTargetSlots; ++i) {
        shell::Arpa_typ& t = context_.records.targets[static_cast<std::size_t>(i)];
        if (t.slotInUse != -1) view->GeoToScreen(t.lat, t.lon, &t.screenX, &t.screenY);
    }
    // A new colour scheme: its pictures and cursors follow at the next tick.
    if (requests_.coloursChanged.Take()) requests_.symbolImagesStale.Set();
    if (steps_.mainViewDrawn) steps_.mainViewDrawn();
    requests_.overlayRepaint.Set();
}

void ProgramCycles::AgeTargets() {
    {
        const sensors::OwnShipState& ship = context_.records.ownShip;
        targets::OwnShipView own;
        own.lon = ship.ownPosition.lon;
        own.lat = ship.ownPosition.lat;
        own.positionValid = ship.ownPositionValid;
        targets::RangeBearingOfTargets(std::span<shell::Arpa_typ>(shell::targetTable, shell::kAgedTargetSlots), own,
                                       context_.sensors.targetRouter.in.settings.conningRadar);
    }
    cycles::AgeingContext ageing;
    ageing.clockSeconds = second_->ClockSeconds();
    // A target lost beyond the mariner's lost-target range goes at once ("0 (off)": no limit).
    ageing.displayRange = std::max<float>(0.0f, context_.records.settings.aisLostTime);
    const QSize area = window_.ChartArea().size();
    ageing.onChart = [area](const shell::Arpa_typ& t) {
        return t.screenX >= 0 && t.screenY >= 0 && t.screenX < area.width() && t.screenY < area.height();
    };
    const auto result = cycles::AgeTargets(std::span<shell::Arpa_typ>(shell::targetTable, shell::kAgedTargetSlots), ageing);
    if (result.redraw) requests_.overlayRepaint.Set();
}

// The draught the mariner last set, and a safety contour no shallower.
void ProgramCycles::ApplyDraughtAndSafety() {
    shell::SettingsRecord& b = context_.records.settings;
    const cycles::DraughtSafety d =
        cycles::StartDraughtAndSafety(b.draught, b.draughtMin, b.draughtMax, b.safety, b.safeDepth);
    b.draught = d.draught;
    b.safety = d.safety;
    mainwindow::Controls& c = window_.WindowControls();
    c.SetValue("udDraught", d.draught);
    c.SetValue("udSafetyContour", d.safety);
}

// The own-ship block's positions and current: the reference position
// after latency and antenna offset, and the set and drift while no current
// sensor gives them. The equator is a position like any other; a value that
// cannot be computed shows as not available.
void ProgramCycles::OwnShipUpdate() {
    sensors::OwnShipState& ship = context_.records.ownShip;
    const bool newData = ship.ownPosition != lastOwnPosition_;
    if (!ship.ownPositionValid) ownShip_.PositionLost();
    if (!ownShipGate_.Tick(newData, ship.ownPositionValid)) return;
    const int32_t drOrigin = steps_.ownShipSources ? steps_.ownShipSources() : -1;
    lastOwnPosition_ = ship.ownPosition;
    const shell::SettingsRecord& b = context_.records.settings;
    cycles::ShipGeometryInput geometry;
    geometry.length = b.boatLength;
    geometry.beam = b.boatWidth;
    geometry.conning = {b.connBow, b.connStbd};
    geometry.antenna1 = {b.gpsBow1, b.gpsStbd1};
    geometry.antenna2 = {b.gpsBow2, b.gpsStbd2};
    geometry.radar1 = {b.radarBow1, b.radarStbd1};
    geometry.radar2 = {b.radarBow2, b.radarStbd2};
    geometry.echoSounderBow = b.dptBow;
    geometry.anchor = {settingsfile::settingsFileValues.mainWindow.anchor_bow,
                       settingsfile::settingsFileValues.mainWindow.anchor_stbd};
    geometry.radar1Selected = shell::radar1Selected;
    geometry.primarySource = std::clamp(ship.primaryPositionSource, 0, 2);
    geometry.drOriginSource = drOrigin;
    const int source = geometry.primarySource;
    const bool headingValid = Valid(shell::kTimeoutHeading1) || Valid(shell::kTimeoutHeading2);
    const cycles::ShipGeometry offsets = cycles::UpdateSensorOffsets(geometry);
    cycles::ReferenceInput in;
    in.lon = nrm2deg(ship.ownPosition.lon);
    in.lat = nrm2deg(ship.ownPosition.lat);
    in.sog = ship.sog;
    in.displayHeading = headingValid ? ship.heading : ship.cog;
    in.antenna = offsets.antenna[source];
    reference_ = cycles::ReferencePosition(in);
    // A replay moves its ship and targets on between the recorded minutes.
    const bool replay = context_.records.inputFlags.replayMode;
    double replayStep = 0;
    if (replay && steps_.replayDeadReckoning)
        replayStep = cycles::ReplayStepSeconds(steps_.replayDeadReckoning(), context_.records.inputFlags.replayDataSeen);
    ownShip_.replayStepSeconds = replayStep;
    if (reference_) ownShip_.Handover(*reference_, offsets, in.displayHeading);
    if (replayStep > 0) {
        const GeoPoint at = cycles::AdvanceAlongCourse(GeoPoint{ship.ownPosition.lon, ship.ownPosition.lat}, ship.cog,
                                                       ship.sog, replayStep);
        ship.ownPosition = sensors::ChartPosition{at.lon, at.lat};
    }

    if (shell::sensorTimeouts[shell::kTimeoutCurrentSensor] > 0) return;
    mainwindow::Controls& c = window_.WindowControls();
    const auto drift = drift_.Step(ship.waterSpeed, ship.sog, ship.heading, ship.cog);
    if (!drift.valid) {
        c.SetText("txDriftSpd", "-.-");
        c.SetText("txDriftDir", "---");
        return;
    }
    ship.currentDrift = drift.speed;
    ship.currentSet = drift.set;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", drift.speed);
    c.SetText("txDriftSpd", text);
    std::snprintf(text, sizeof text, "%03.0f\xB0", drift.set);
    c.SetText("txDriftDir", text);
}

}  // namespace pelvo3
