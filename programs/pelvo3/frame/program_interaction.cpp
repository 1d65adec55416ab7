#include "programs/pelvo3/frame/program_interaction.h"

#include <QAbstractButton>
#include <QPainter>
#include <QProcess>
#include <QStatusBar>

#include <cstring>

#include <algorithm>
#include <charconv>
#include <signal.h>
#include <syslog.h>
#include <utility>

#include "chart/view/map_view.h"
#include "interaction/edit_overlay.h"
#include "interaction/chart_click.h"
#include "interaction/route_loading.h"
#include "mainwindow/commands/data_transfer.h"
#include "mainwindow/commands/mouse_hint_panel.h"
#include "interaction/ui/position_dialog.h"
#include "interaction/ui/screen_test_panel.h"
#include "userobjects/ui/past_tracks_window.h"
#include "interaction/ui/waypoint_list_window.h"
#include "mainwindow/commands/edit_toolbars.h"
#include "mainwindow/frame_panels.h"
#include "mainwindow/window_names.h"
#include "userobjects/ui/point_list_window.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "alerts/alarm_manager.h"
#include "platform/win/registry.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/routes/program_edit_overlay.h"
#include "shell/settingsfile/settings_file_values.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/zoom_control.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "routemonitor/monitor_types.h"
#include "platform/geodesy/geodesy.h"
#include "platform/keyboard/caps_lock.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "programs/pelvo3/frame/program_initial_state.h"
#include "weather/ui/navtex_window.h"
#include "weather/ui/weather_window.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/mariner_objects_window.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/object_info.h"
#include "programs/pelvo3/routes/program_route_planning.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/context/program_routing_results.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_step_order.h"

// The chart click names the data transfer's functions as the Data page does.
static_assert(interaction::kDataCopyOut == mainwindow::datatransfer::kCopyOut &&
              interaction::kDataCopyIn == mainwindow::datatransfer::kCopyIn &&
              interaction::kDataTransfer == mainwindow::datatransfer::kTransfer &&
              interaction::kDataDelete == mainwindow::datatransfer::kDelete);

// The mouse-button hint panel by its short name.
namespace mainwindow {}
using namespace mainwindow;

namespace pelvo3 {

namespace {

constexpr const char* kInteractionLayerName = "interaction";
constexpr int kInteractionLayerOrder = 600;  // above the routes and targets

}  // namespace

std::string ProgramInteraction::MonitoredRouteName() const {
    const shell::R_typ& route = context_.records.primaryRoute;
    return std::string(route.name, strnlen(route.name, sizeof route.name));
}

ProgramInteraction::ProgramInteraction(ProgramContext& context) : context_(context) {
    // What the chart's clicks and keys tell the cycles, the route check and
    // the language, through the services they publish.
    operatorActivity = [this] {
        if (OperatorPresence* presence = context_.services.operatorActivity) presence->NoteOperatorActivity();
    };
    chartMoved = [this] {
        if (CycleControl* cycles = context_.services.cycles) cycles->RestartRedrawWatch();
    };
    routeEdited = [this] {
        if (CycleControl* cycles = context_.services.cycles) cycles->ArmRouteAutosave();
    };
    startRouteCheck = [this](int route) {
        if (RouteChecks* checks = context_.services.routeChecks) checks->RequestCheck(route);
    };
    auxText = [this](int number) {
        const LanguageTexts* texts = context_.services.texts;
        return texts ? texts->AuxText(number) : std::string();
    };
    // Auto went down: the chart follows the own ship at once.
    followNow = [this] {
        if (ShipFollowing* follow = context_.services.shipFollowing) follow->FollowNow();
    };
    context_.services.chartButtons = this;
    context_.services.waypointList = this;
    context_.services.searchPatterns = this;
    context_.services.drawingTools = this;
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kInteraction, "interaction", [this] {
        // The chart's clicks, mouse, keys and edit commands.
        serviceModeChecked = [this](bool on) {
            if (ServiceModeFollower* follower = context_.services.serviceMode) follower->SetServiceMode(on);
        };
        ConnectMainWindow(*context_.mainWindow);
    });
    // The service-mode marker is looked at again when a volume comes or goes
    // (after the installer's own start, same rank).
    steps_.Join(steps.start, StartOrder::kChartInstaller, "volume watch", [this] {
        if (ChartLoading* installer = context_.services.chartLoading) WatchVolumes(*installer);
    });
    steps_.Join(steps.start, StartOrder::kInteractionLinks, "interaction links", [this] { LinkWindows(); });
    // Every part is connected: each command the keys ask for has its handler.
    steps_.Join(steps.start, StartOrder::kKeyCommands, "key commands", [this] {
        ReportKeyCommands(context_.mainWindow->Commands());
    });
    steps_.Join(steps.second, SecondOrder::kInteraction, "interaction", [this] { Tick1s(); });
    steps_.Join(steps.minute, MinuteOrder::kInteraction, "interaction", [this] { MinuteTick(); });
    steps_.Join(steps.stop, StopOrder::kInteraction, "interaction", [this] { Stop(); });
}

void ProgramInteraction::LinkWindows() {
    routeGeneration.specifiedPosition = [this](const GeoPoint& at) {
        if (RouteGenerator* generator = context_.services.routeGenerator) generator->SetSpecifiedPosition(at);
    };
    routeGeneration.restrictionLine = [this](const GeoPoint& a, const GeoPoint& b) {
        if (RouteGenerator* generator = context_.services.routeGenerator) generator->AddRestrictionLine(a, b);
    };
    routeGeneration.deleteRestriction = [this](int x, int y) {
        RouteGenerator* generator = context_.services.routeGenerator;
        return generator && generator->DeleteRestrictionAtCursor(x, y);
    };
    routeGeneration.updateStopButtons = [this] {
        if (RouteGenerator* generator = context_.services.routeGenerator) generator->UpdateStopButtons();
    };
    dataTransferFunction = [this] {
        const DataTransferPage* page = context_.services.dataTransfer;
        return page ? page->DataFunction() : interaction::kDataCopyIn;
    };
    selectDataTransferEntry = [this](int entry) {
        if (DataTransferPage* page = context_.services.dataTransfer) page->SelectDataEntry(entry);
    };
    dataAreaSelected = [this](bool forWeather) {
        if (forWeather) return;
        if (DataTransferPage* page = context_.services.dataTransfer)
            page->LimitedAreaDrawn(state_.areaSouth, state_.areaNorth, state_.areaWest, state_.areaEast);
    };
}

interaction::ChartHost& ProgramInteraction::HostRef() const { return *host_; }

ProgramInteraction::~ProgramInteraction() {
    Stop();
    if (context_.services.chartButtons == this) context_.services.chartButtons = nullptr;
    if (context_.services.waypointList == this) context_.services.waypointList = nullptr;
    if (context_.services.searchPatterns == this) context_.services.searchPatterns = nullptr;
    if (context_.services.drawingTools == this) context_.services.drawingTools = nullptr;
}

void ProgramInteraction::Sync() {
    state_.editedRoute = context_.records.editedRoute;
    FillDrawnRouteDefaults(state_.editedRoute, context_.records.settings);
    state_.monitoringActive = context_.routeMonitor && context_.routeMonitor->state().monitoring;
    if (context_.display) state_.zoomLevel = context_.display->Zoom().ZoomStep;
    // The chart area's centre, where the keypad's zoom and the numpad's clicks act.
    if (keys_ && context_.mainView) {
        const chart::view::ClientRect area = context_.mainView->ScreenArea();
        keys_->chartCentrePoint = {(area.right + 1) / 2, (area.bottom + 1) / 2};
    }
    // The keys F1 and F2 carry out the actions chosen on the function-key panel.
    if (functionKeys_) {
        functionKeys_->actionF1 = context_.records.settings.f1Sel;
        functionKeys_->actionF2 = context_.records.settings.f2Sel;
    }
    if (context_.routeMonitor) {
        const routemonitor::MonitorState& m = context_.routeMonitor->state();
        synced_ = {m.fromWaypoint, m.toWaypoint, m.toWaypointShown};
        state_.fromWaypoint = m.fromWaypoint;
        state_.toWaypoint = m.toWaypoint;
        state_.toWaypointShown = m.toWaypointShown;
    }
}

void ProgramInteraction::WriteBackMonitoring() {
    const MonitoredWaypoints now{state_.fromWaypoint, state_.toWaypoint, state_.toWaypointShown};
    if (!context_.routeMonitor || now == synced_) return;
    context_.routeMonitor->SetWaypoints(now.from, now.to, now.shown);
    synced_ = now;
}

bool ProgramInteraction::ConnectMainWindow(mainwindow::MainWindow& window) {
    if (window_) return true;
    if (!context_.mainView || !context_.userObjects || !context_.userObjects->store()) return false;
    window_ = &window;
    userobjects::TDbObj& store = *context_.userObjects->store();
    chart::view::MapView& view = *context_.mainView;
    host_ = MakeHost(window);
    Sync();
    clicks_ = std::make_unique<interaction::ChartClickHandler>(state_, store, view, *host_);
    clicks_->auxText = [this](int number) { return auxText ? auxText(number) : std::string(); };
    clicks_->endRouteMonitoring = [this] {
        if (!context_.routeMonitor) return true;
        return context_.routeMonitor->EndMonitoring(
            [this] { return host_->AskYesNo(MonitoredRouteName(), clicks_->auxText(17)); });
    };
    clicks_->trackToRouteDeviation = [this] {
        const userobjects::ui::PastTrackSettings* tracks =
            context_.userObjects ? context_.userObjects->TrackSettings() : nullptr;
        return tracks && tracks->conversionAllowed ? tracks->deviation : -1;
    };
    clicks_->lineSelected = [this](int32_t id) {
        if (context_.userObjects && context_.userObjects->painter()) context_.userObjects->painter()->env.selectedLine = id;
    };
    // The past-tracks window's buttons: the next track clicked is selected,
    // coloured, cut or deleted; the track button stays down.
    if (context_.userObjects) {
        context_.userObjects->SetTrackTool([this](userobjects::ui::TrackToolMode mode) {
            using userobjects::ui::TrackToolMode;
            state_.trackCutMode = mode == TrackToolMode::kCut;
            state_.trackColourMode = mode == TrackToolMode::kColour;
            if (state_.trackColourMode) state_.trackColour = context_.userObjects->TrackSettings()->colourCode;
            if (mode == TrackToolMode::kDelete) state_.deleteMode = 1;
            else if (state_.deleteMode == 1) state_.deleteMode = 0;
            if (mode == TrackToolMode::kSelect) state_.selectMode = 1;
            host_->SetDown("TrackBtn", true);
            state_.redrawRequested = true;
        });
        context_.userObjects->SetEndChartPick([this] {
            if (state_.selectMode == 1 || state_.selectMode == 3) state_.selectMode = 0;
        });
        context_.userObjects->SetReleaseTrackTool([this] {
            state_.trackCutMode = state_.trackColourMode = false;
            if (state_.deleteMode == 1) state_.deleteMode = 0;
            if (state_.selectMode == 1) state_.selectMode = 0;
            host_->SetDown("TrackBtn", false);
            state_.redrawRequested = true;
        });
    }
    mouse_ = std::make_unique<interaction::MouseHandler>(state_, view, *host_, *clicks_);
    keys_ = std::make_unique<interaction::KeyHandler>(state_, view, *host_, *clicks_);
    functionKeys_ = std::make_unique<interaction::FunctionKeyboard>(state_, *host_);
    interaction::RouteSlots routeSlots{&context_.records.primaryRoute, &context_.records.secondaryRoute,
                                       &context_.records.editedRoute};
    commands_ = std::make_unique<interaction::EditCommands>(state_, store, view, *host_, routeSlots);
    commands_->auxText = [this](int number) { return auxText ? auxText(number) : std::string(); };
    commands_->endRouteMonitoring = [this] {
        if (!context_.routeMonitor) return true;
        return context_.routeMonitor->EndMonitoring(
            [this] { return host_->AskYesNo(MonitoredRouteName(), commands_->auxText(17)); });
    };
    commands_->slotSelected = [this](int slot) {
        if (RouteChecks* checks = context_.services.routeChecks) checks->ShowDangerSet(slot);
        if (context_.weatherRouting) context_.weatherRouting->Route(slot);
    };
    // The routing results change places with their routes.
    commands_->exchangeRoutes = [this] {
        if (context_.weatherRouting) return context_.weatherRouting->SwapRoutes();
        auto held = std::make_unique<shell::R_typ>(std::move(context_.records.primaryRoute));
        context_.records.primaryRoute = std::move(context_.records.secondaryRoute);
        context_.records.secondaryRoute = std::move(*held);
    };
    commands_->routesSwapped = [this] {
        if (RouteChecks* checks = context_.services.routeChecks) checks->SwapDangerSets();
        if (context_.routeMonitor) context_.routeMonitor->RoutesSwapped();
    };
    commands_->routeSyncActive = [&store] { return store.routeSync; };
    // The snapshot is restored: there is nothing left to undo.
    commands_->snapshotUsed = [] { shell::routeUndoAvailable = false; };
    commands_->snapshotSaved = [] { shell::routeUndoAvailable = true; };
    toolbars_ = std::make_unique<interaction::ToolbarCommands>(state_, *host_, *commands_, routeSlots);
    toolbars_->endRouteMonitoring = commands_->endRouteMonitoring;
    // The pictures kept with the settings; none kept yet (all zero): each button its own.
    const uint8_t* kept = context_.records.settings.symbImage;
    if (std::any_of(kept + interaction::kFirstPictureButton - 1, kept + interaction::kLastPictureButton,
                    [](uint8_t image) { return image != 0; })) {
        for (int b = interaction::kFirstPictureButton; b <= interaction::kLastPictureButton; ++b) {
            const int image = kept[b - 1];
            if (image < static_cast<int>(interaction::kSymbolOfImage.size()))
                toolbars_->pictureOfButton[static_cast<std::size_t>(b - interaction::kFirstPictureButton)] = image;
        }
    }

    const std::filesystem::path folder = store.settings().programFolder;
    interaction::ServiceModeSettings serviceSettings;
    serviceSettings.programFolder = folder;
    serviceSettings.workingFolder = std::filesystem::current_path();
    serviceSettings.unit3 = context_.records.settingsFile.program.unit_3;
    serviceSettings.monitorAlarm = context_.records.settingsFile.alerts.monitor_alarm;
    interaction::ServiceModeHooks hooks;
    // The watchdog has no window here: the process started from its entry is looked for.
    hooks.windowExists = [this](const std::string&) {
        return watchdogPid_ > 0 && ::kill(static_cast<pid_t>(watchdogPid_), 0) == 0;
    };
    hooks.registryRead = [folder](const std::string& key, const std::string& value) {
        win::Registry registry(folder / win::Registry::kFileName);
        return registry.ReadString(win::Registry::Root::LocalMachine, key, value);
    };
    hooks.startProcess = [this](const std::string& commandLine) {
        QStringList parts = QProcess::splitCommand(QString::fromStdString(commandLine));
        if (parts.isEmpty()) return false;
        const QString program = parts.takeFirst();
        return QProcess::startDetached(program, parts, QString(), &watchdogPid_);
    };
    hooks.watchdogAlert = [this](bool raise) {
        alerts::AlarmManager* alerts = context_.alerts ? context_.alerts->manager() : nullptr;
        if (alerts) {
            if (raise) {
                alerts->RaiseAlert(interaction::kWatchdogAlertInstance, interaction::kWatchdogAlertCode,
                                   interaction::kWatchdogAlertText);
            } else {
                alerts->ClearAlert(interaction::kWatchdogAlertInstance, interaction::kWatchdogAlertCode);
            }
        } else if (raise && window_) {
            window_->statusBar()->showMessage(interaction::kWatchdogAlertText);
        }
    };
    // "Service mode" stands left of the main panel while the marker is present.
    hooks.servicePanel = [this](bool shown) {
        QWidget* panel =
            window_ ? shell::NamedChild<QWidget*>(*window_, QStringLiteral("ServiceModePanel")) : nullptr;
        if (!panel) return;
        if (shown) mainwindow::PlaceBesideMainPanel(*window_, *panel);
        panel->setVisible(shown);
        if (shown) panel->raise();
        window_->Layout().Request();
    };
    hooks.log = [](const std::string& text) { syslog(LOG_WARNING, "%s", text.c_str()); };
    hooks.report = [this](const std::string& text) {
        if (window_) window_->statusBar()->showMessage(QString::fromStdString(text));
    };
    service_ = std::make_unique<interaction::ServiceMode>(serviceSettings, hooks);
    service_->CheckServiceModeAndWatchdog();
    ServiceModeChecked();

    interaction::ui::PositionDialog::Hooks dialogHooks;
    dialogHooks.chartCentre = [this] { return context_.mainView ? context_.mainView->Centre() : GeoPoint{}; };
    dialogHooks.ok = [this] {
        Sync();
        if (context_.mainView) position_.Ok(state_, *context_.mainView, *host_, *clicks_);
        WriteBackMonitoring();
        if (window_) window_->Overlay().update();
    };
    dialogHooks.close = [this] { RunCommand("btnPositionClick"); };
    dialogHooks.shownChanged = [this](bool shown) { functionKeys_->keypadTextMode = shown ? 1 : 0; };
    dialog_ = std::make_unique<interaction::ui::PositionDialog>(position_, dialogHooks, &window);

    // The keypads and the tap timing of the function keys, every 20 ms
    // while there is work (PaceKeypadPoll).
    keypadPoll_.setInterval(kKeypadPollMs);
    connect(&keypadPoll_, &QTimer::timeout, this, [this] { PollKeypads(); });
    keypadPoll_.start();

    // The edit tool bars and their commands, handed here by name; the
    // mariner objects window opens the symbol and line tool bars.
    context_.interaction = this;
    context_.services.forwardedKeys = this;
    context_.services.bearingTool = this;
    context_.services.eventMark = this;
    mainwindow::RegisterEditToolbarCommands(window.Commands());
    mainwindow::BuildEditToolbars(window);
    RegisterInteractionCommands(window);
    if (auto* objects = context_.windows ? context_.windows->Get<userobjects::ui::MarinerObjectsWindow>(
                                               mainwindow::windowname::kMarinerObjects)
                                         : nullptr) {
        objects->editSymbols = [this] { RunCommand("btnEditSymbClick"); };
        objects->editLines = [this] { RunCommand("btnEditLineClick"); };
        // Hide: the symbol and line tool bars go and the Symbol button is
        // released, which takes the mariner's symbols and lines off the chart.
        objects->hideObjects = [this] {
            host_->SetShown("SymbBar", false);
            host_->SetShown("SymbSelection", false);
            host_->SetDown("SymbSelBtn", false);
            host_->SetShown("LineBar", false);
            host_->SetDown("SymbolBtn", false);
            context_.userObjects->RequestRedraw(1);
        };
        // Select line: the chart picks lines and the lines are listed by name.
        objects->selectLine = [this] {
            state_.selectMode = 3;
            context_.userObjects->OpenWindow(QStringLiteral("lines"));
            context_.userObjects->RequestRedraw(1);
        };
    }
    // The settings block keeps the Track and Symbol buttons as they show
    // (saved with the settings, set again at the next start); the stored
    // symbols and lines are drawn while Symbol is down.
    userobjects::UserObjectPainter* painter = context_.userObjects->painter();
    if (painter) painter->env.symbolButtonDown = context_.records.settings.symbBtnDown != 0;
    const std::pair<const char*, uint8_t shell::SettingsRecord::*> keptButtons[] = {
        {"TrackBtn", &shell::SettingsRecord::trackBtnDown}, {"SymbolBtn", &shell::SettingsRecord::symbBtnDown}};
    for (const auto& [name, member] : keptButtons)
        if (auto* button = shell::NamedChild<QAbstractButton*>(window, name))
            connect(button, &QAbstractButton::toggled, this, [this, field = member, painter](bool down) {
                context_.records.settings.*field = down ? 1 : 0;
                if (painter && field == &shell::SettingsRecord::symbBtnDown) painter->env.symbolButtonDown = down;
                state_.redrawRequested = true;
            });

    // The waypoint list of the route being worked on.
    if (context_.windows && !context_.windows->IsRegistered(kWaypointListWindow)) {
        context_.windows->Register(kWaypointListWindow, [this] {
            auto list = std::make_unique<interaction::ui::WaypointListWindow>(window_);
            list->closed = [this] { SetButtonDown("btnCalcRt", false); };
            ShowLegInfoSetting(*list, context_);
            if (context_.routePlanning) context_.routePlanning->WireWaypointEditor(*list);
            return list;
        });
    }

    // The points of the line or route being drawn, typed in by position.
    if (context_.windows && context_.userObjects && context_.userObjects->store() &&
        !context_.windows->IsRegistered(mainwindow::windowname::kPointList)) {
        context_.windows->Register(mainwindow::windowname::kPointList, [this] {
            SyncPointList();
            auto list = std::make_unique<userobjects::ui::PointListWindow>(*context_.userObjects->store(),
                                                                           pointListTarget_, window_);
            list->setAttribute(Qt::WA_QuitOnClose, false);
            list->renumber = [this](int number, bool insert) {
                Sync();
                clicks_->editor().RenumberRouteWpsInDb(number, insert);
                if (window_) window_->Overlay().update();
            };
            list->redraw = [this] {
                state_.redrawRequested = true;
                if (window_) window_->Overlay().update();
            };
            // The first point typed makes the object: its information opens.
            list->newObject = [this](int32_t id) {
                userobjects::PickedItem item;
                auto* info = context_.windows->Get<userobjects::ui::ObjectInfoWindow>(
                    mainwindow::windowname::kObjectInfo);
                if (!info || !context_.userObjects || context_.userObjects->store()->ReadObjectById(id, &item.object) != 0)
                    return;
                shell::R_typ* edited = context_.records.editedRoute;
                info->ShowItem(item, edited ? edited : &context_.records.primaryRoute);
            };
            // At the top of the chart, right of the line tool bar.
            if (window_) {
                const QWidget* bar = shell::NamedChild<QWidget*>(*window_, "LineBar");
                const int right = bar && bar->isVisible() ? bar->geometry().right() + 1 : 0;
                list->move(window_->ChartArea().mapToGlobal(QPoint(right, 0)));
            }
            return list;
        });
    }

    window.Overlay().AddLayer(kInteractionLayerName, kInteractionLayerOrder,
                              [this](QPainter& painter) { PaintLayer(painter); });
    window.ChartArea().installEventFilter(this);
    // The keyboards' Caps Lock key switches the case of what is typed into the program's fields.
    keyboard::HonourCapsLock();
    HookAutoButtons();
    window.ChartArea().setFocusPolicy(Qt::StrongFocus);
    window.ChartArea().setMouseTracking(true);
    return true;
}

void ProgramInteraction::StartBearingLine(const GeoPoint& at, int x, int y) {
    state_.bearingOriginSet = true;
    state_.bearingEndFixed = false;
    state_.anchorGeo = at;
    state_.anchorScreen.x = x;
    state_.anchorScreen.y = y;
}

void ProgramInteraction::Stop() {
    keypadPoll_.stop();
    if (context_.interaction == this) context_.interaction = nullptr;
    if (context_.services.forwardedKeys == this) context_.services.forwardedKeys = nullptr;
    if (context_.services.bearingTool == this) context_.services.bearingTool = nullptr;
    if (context_.services.eventMark == this) context_.services.eventMark = nullptr;
    if (context_.userObjects) {
        context_.userObjects->SetTrackTool(nullptr);
        context_.userObjects->SetReleaseTrackTool(nullptr);
    }
    if (!window_) return;
    window_->ChartArea().removeEventFilter(this);
    window_->Overlay().Remove(kInteractionLayerName);
    // The waypoint list calls back here: it goes first.
    if (context_.windows && context_.windows->IsRegistered(kWaypointListWindow)) {
        if (auto* list = context_.windows->Find<interaction::ui::WaypointListWindow>(kWaypointListWindow))
            list->closed = nullptr;
        context_.windows->Unregister(kWaypointListWindow);
    }
    if (context_.windows) context_.windows->Unregister(mainwindow::windowname::kPointList);
    delete screenTest_;
    screenTest_ = nullptr;
    dialog_.reset();
    window_ = nullptr;
}

void ProgramInteraction::WatchVolumes(ChartLoading& installer) {
    installer.WatchVolumes([this] { VolumesChanged(); });
}

void ProgramInteraction::VolumesChanged() {
    if (!service_) return;
    // The chart loader follows the remembered folders onto the new volume itself.
    service_->CheckServiceModeAndWatchdog();
    ServiceModeChecked();
}

void ProgramInteraction::ServiceModeChecked() {
    if (!service_) return;
    if (keys_) keys_->serviceMode = service_->serviceMode;
    if (serviceModeChecked) serviceModeChecked(service_->serviceMode);
}

void ProgramInteraction::MinuteTick() {
    if (service_) service_->Supervise();
}

void ProgramInteraction::Tick1s() {
    if (host_) EventMarkTick();
}

bool ProgramInteraction::ButtonDown(std::string_view name) const { return host_ && host_->IsDown(name); }

void ProgramInteraction::SetButtonDown(std::string_view name, bool down) {
    if (host_) host_->SetDown(name, down);
}

void ProgramInteraction::SwitchAutoPicture() {
    if (!window_) return;
    auto* first = shell::NamedChild<QAbstractButton*>(*window_, "AutoBtn");
    const bool releasing = first && first->property(kAutoPicture).toInt() == kAutoReleasingPicture;
    const int picture = releasing ? kAutoFollowingPicture : kAutoReleasingPicture;
    for (const char* name : {"AutoBtn", "AutoBtn2"})
        if (auto* button = shell::NamedChild<QAbstractButton*>(*window_, name)) {
            button->setProperty(kAutoPicture, picture);
            // Seen on the button: the releasing picture is underlined.
            QFont font = button->font();
            font.setUnderline(picture == kAutoReleasingPicture);
            button->setFont(font);
        }
}

void ProgramInteraction::HookAutoButtons() {
    if (!window_) return;
    const char* const names[] = {"AutoBtn", "AutoBtn2"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // A button hooked before is not looked for again while it lives.
        QPointer<QAbstractButton>& hooked = autoButtons_[i];
        if (hooked && hooked->objectName() == QLatin1String(names[i])) continue;
        auto* button = shell::NamedChild<QAbstractButton*>(*window_, names[i]);
        if (button && !button->property(kAutoPicture).isValid()) {
            button->setProperty(kAutoPicture, kAutoFollowingPicture);
            button->installEventFilter(this);
        }
        hooked = button;
    }
}

void ProgramInteraction::FollowBearingHint() {
    const bool on = ButtonDown("BearingBtn");
    if (on == bearingHintShown_ || !window_) return;
    bearingHintShown_ = on;
    auto* hint = shell::NamedChild<MouseHintPanel*>(*window_, "pnBrgHint");
    if (!hint) return;
    if (on && context_.records.settings.hints != 0) {
        hint->SetTexts("Save", "Target");
        hint->show();
        hint->raise();
    } else if (!on) {
        hint->hide();
    }
}

shell::geometry::TurnContext ProgramInteraction::TurnRules() const {
    shell::geometry::TurnContext turns;
    if (!host_) return turns;
    turns.trackControl = host_->TrackControlEnabled();
    turns.minTurnRadius = host_->MinTurnRadius();
    return turns;
}

void ProgramInteraction::PaintLayer(QPainter& painter) {
    // The drawing pass's edge: a failure ends this pass only; counted and logged.
    win::AtEdge(paintFailures_, "paint", [&] { PaintEditLayers(painter); });
}

void ProgramInteraction::PaintEditLayers(QPainter& painter) {
    if (!context_.mainView || !window_) return;
    if (paintProbe) paintProbe();
    interaction::EditOverlayInputs in;
    in.lineBarShown = host_->IsShown("LineBar");
    in.waypointGridHovered = state_.waypointGridHover != 0;
    // Typed into the cross-bearing box while it shows; a hidden box's old
    // text holds no figure.
    if (host_->IsShown("CrossPanel"))
        in.crossBearing = interaction::CrossBearingOfText(window_->WindowControls().Text("edCross"));
    const bool primary = state_.editedRoute == &context_.records.primaryRoute;
    in.legs.routeButtonDown = host_->IsDown(primary ? "btnR1" : "btnR2");
    in.turns = TurnRules();
    FollowBearingHint();
    HookAutoButtons();  // the window may make its Auto buttons later
    PaintProgramEditOverlay(painter, context_, *window_, state_, in);
    UpdateOpenWaypointPanel(*window_, state_.editedRoute, context_.records.settings.colourScheme);
}

}  // namespace pelvo3
