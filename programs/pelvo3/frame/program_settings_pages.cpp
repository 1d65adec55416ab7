#include "programs/pelvo3/frame/program_settings_pages.h"

#include <QAbstractButton>

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "mainwindow/commands/chart_settings_page.h"
#include "manualupdate/db_export_thread.h"
#include "mainwindow/commands/position_offset_panel.h"
#include "mainwindow/commands/settings_pages.h"
#include "mainwindow/commands/side_panels.h"
#include "mainwindow/commands/track_control.h"
#include "mainwindow/language/copy_confirm_dialog.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_anti_grounding_check.h"
#include "programs/pelvo3/context/program_autopilot_command.h"
#include "programs/pelvo3/display/program_chart_sets.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_context.h"
#include "display/map_config.h"
#include "display/map_configs.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/zoom_control.h"
#include "programs/pelvo3/frame/program_initial_state.h"
#include "programs/pelvo3/network/program_network.h"
#include "programs/pelvo3/frame/program_setup_page.h"
#include "programs/pelvo3/context/program_standby_mode.h"
#include "programs/pelvo3/sensors/program_supervision.h"
#include "programs/pelvo3/targets/program_target_page.h"
#include "programs/pelvo3/context/program_tide_information.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/text/ship_time.h"
#include "userobjects/object_copy.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/frame/program_state.h"

namespace pelvo3 {

namespace {

mainwindow::SafetyValues FromSettings(const shell::SettingsRecord& s, const settingsfile::SettingsFileValues& f) {
    mainwindow::SafetyValues v;
    v.safetyContour = s.safety;
    v.safetyDepth = s.safetyDepth;
    v.lookAheadIndex = s.safeFwd;
    v.sectorIndex = s.safeSector;
    v.boatVectorIndex = s.boatVector;
    // The control's own position: a track mode's distance in the setting is not the mariner's.
    v.wheelOver = settingsfile::WheelOverControl(f.mainWindow, s.wolDist);
    v.checkNonEnc = s.agWorld != 0;
    v.autoDangers = s.autoSafeHaz != 0;
    v.waypointAlarm = s.alarmWp != 0;
    v.autoActivate = s.rtActivate != 0;
    return v;
}

void ToSettings(const mainwindow::SafetyValues& v, shell::SettingsRecord& s) {
    s.safety = static_cast<int16_t>(v.safetyContour);
    s.safetyDepth = static_cast<int16_t>(v.safetyDepth);
    s.safeFwd = static_cast<int16_t>(v.lookAheadIndex);
    s.safeFwdValue = static_cast<int16_t>(mainwindow::safetysettings::LookAheadAt(v.lookAheadIndex).seconds);
    s.safeSector = static_cast<int16_t>(v.sectorIndex);
    s.boatVector = static_cast<int16_t>(v.boatVectorIndex);
    s.boatVectorMinutes = static_cast<int16_t>(mainwindow::safetysettings::BoatVectorAt(v.boatVectorIndex));
    s.wolDist = static_cast<int16_t>(v.wheelOver);
    s.agWorld = v.checkNonEnc ? 1 : 0;
    s.autoSafeHaz = v.autoDangers ? 1 : 0;
    s.alarmWp = v.waypointAlarm ? 1 : 0;
    s.rtActivate = v.autoActivate ? 1 : 0;
}

// The Data page's kinds beyond "All": the stored route worked on, and each
// kind whose tool is down (the route pick, Track, Symbol) as the chart's
// interaction keeps the tools.
mainwindow::datatransfer::PanelInput DataPanelTools(const ProgramContext& context) {
    mainwindow::datatransfer::PanelInput in;
    in.activeRouteStored = context.records.editedRoute && context.records.editedRoute->routeId != 0;
    if (const auto* interaction = dynamic_cast<const ChartInteraction*>(context.interaction)) {
        in.routePickDown = interaction->ButtonDown("btnPickRt");
        in.trackToolDown = interaction->ButtonDown("TrackBtn");
        in.symbolToolDown = interaction->ButtonDown("SymbolBtn");
    }
    return in;
}

// A tool that opens a kind of object was switched: the Data page offers
// the kinds again. Nothing before the start is complete, nor while the
// page was never opened (it reads the tools when it is made).
void UpdateDataCopyOptionsCommand(ProgramContext& context, mainwindow::Controls&) {
    if (!context.records.inputFlags.startupCompleted || !context.windows) return;
    if (auto* pages = context.windows->Find<mainwindow::SettingsPages>(ProgramSettingsPages::kWindowName))
        pages->RefreshDataOptions();
}

}  // namespace

void ApplyRestoredSafetySettings(shell::SettingsRecord& s) {
    const auto item = [](int stored, std::size_t items) {
        return static_cast<int16_t>(std::clamp(stored, 0, static_cast<int>(items) - 1));
    };
    s.safeFwd = item(s.safeFwd, mainwindow::safetysettings::kLookAhead.size());
    s.safeFwdValue = static_cast<int16_t>(mainwindow::safetysettings::LookAheadAt(s.safeFwd).seconds);
    s.safeSector = item(s.safeSector, mainwindow::safetysettings::kSectorNm.size());
    s.boatVector = item(s.boatVector, mainwindow::safetysettings::kBoatVectorMinutes.size());
    s.boatVectorMinutes = static_cast<int16_t>(mainwindow::safetysettings::BoatVectorAt(s.boatVector));
}

void ApplySafetyPage(ProgramContext& context, const mainwindow::SafetyValues& values) {
    const bool lookAheadChanged = values.lookAheadIndex != context.records.settings.safeFwd;
    ToSettings(values, context.records.settings);
    context.records.settingsFile.mainWindow.wheelOverDistance = values.wheelOver;
    // The page's "Standby Mode" is the program's standby.
    if (context.standby && values.standby != context.standby->On()) context.standby->Set(values.standby);
    if (context.chartAlerts) context.chartAlerts->ApplySettings();
    if (lookAheadChanged) TakeLookAheadZoomStep(context);
}

void TakeLookAheadZoomStep(ProgramContext& context) {
    // The second chart view shows as far ahead as the check looks; the step
    // is kept by the zoom, which sets the view's scale from it.
    if (!context.display) return;
    context.display->Zoom().MiniZoomStep =
        mainwindow::safetysettings::LookAheadAt(context.records.settings.safeFwd).miniZoomStep;
}

void ReapplyLookAhead(ProgramContext& context) {
    if (context.chartAlerts) context.chartAlerts->ApplySettings();
    TakeLookAheadZoomStep(context);
    if (context.display && !context.display->Zoom().MiniMapFollowsZoom) context.display->ApplyMiniMapZoom();
}

void ApplyRestoredSettings(ProgramContext& context) {
    ApplyRestoredTargetSettings(context);
    ApplyRestoredSafetySettings(context.records.settings);
    TakeLookAheadZoomStep(context);
}

ProgramSettingsPages::ProgramSettingsPages(ProgramContext& context, ProgramNetwork& network)
    : context_(context), network_(network) {
    context_.services.dataTransfer = this;
    // The Data page's limited area is drawn with the chart's area tool.
    armAreaSelect = [this](bool on) {
        if (ChartDrawingTools* tools = context_.services.drawingTools) tools->ArmAreaSelect(on);
    };
    chooseImportFile = ImportFileFromDialog;
    auxText = [this](int number) {
        const LanguageTexts* texts = context_.services.texts;
        return texts ? texts->AuxText(number) : std::string();
    };
    redoMinuteWork = [this] {
        if (CycleControl* cycles = context_.services.cycles) cycles->RedoMinuteWork();
    };
    windowOpener_ = context_.services.windowOpeners.Add([this](const std::string& name) { return OpenWindow(name); });
    steps_.Join(context_.steps.start, StartOrder::kSettingsPages, "settings pages", [this] {
        notice = ShowNotice;
        pagesMade = [this](QWidget& pages) {
            if (CameraSwitch* camera = context_.services.cameraSwitch) camera->AttachSwitch(pages);
        };
        chartLoader = LinkChartLoader(context_);
        Start(LoadedProgramFolder());
        ConnectMainWindow(*context_.mainWindow);
    });
    steps_.Join(context_.steps.stop, StopOrder::kSettingsPages, "settings pages", [this] { Stop(); });
}

ProgramSettingsPages::~ProgramSettingsPages() {
    Stop();
    if (context_.services.dataTransfer == this) context_.services.dataTransfer = nullptr;
}

void ProgramSettingsPages::Start(const std::filesystem::path& programFolder) {
    folder_ = programFolder;
    ApplyRestoredSettings(context_);
    if (!context_.windows || registered_) return;
    // The replace question of an import; made once and kept.
    context_.windows->Register(kReplaceWindowName, [] { return std::make_unique<language::CopyConfirmDialog>(); });
    registered_ = context_.windows->Register(kWindowName, [this] {
        auto pages = std::make_unique<mainwindow::SettingsPages>();
        pages->setWindowTitle("Settings");
        pages->resize(640, 420);
        shell::SettingsRecord& settings = context_.records.settings;
        mainwindow::datatransfer::StationNames stations;
        stations.secondAddress = network_.StationAddress(0);
        stations.thirdAddress = network_.StationAddress(1);
        stations.secondName = shell::exportId;
        stations.thirdName = shell::exportId2;
        pages->SetStations(stations);
        pages->draughtDm = settings.draught;
        // "Always show safe hazards" keeps the automatic danger display on.
        if (settings.alwaysShowSafeHazards) settings.autoSafeHaz = 1;
        mainwindow::SafetyValues safety = FromSettings(settings, context_.records.settingsFile);
        // A fitted track control turns no farther ahead than it allows.
        if (AutopilotFunction(context_) && settings.tcMaxWol >= 10) safety.wheelOverMaximum = settings.tcMaxWol;
        safety.standby = context_.standby && context_.standby->On();
        pages->ShowSafety(safety);
        pages->LockWheelOver(ProgramSupervision::AutopilotTakesWheelOver(context_));
        if (settings.alwaysShowSafeHazards)
            if (auto* box = shell::NamedChild<QAbstractButton*>(*pages, "ckSafeHazards")) box->setEnabled(false);
        pages->safetyChanged = [this](const mainwindow::SafetyValues& v) { ApplySafetyPage(context_, v); };
        pages->tools = [this] { return DataPanelTools(context_); };
        pages->execute = [this](const mainwindow::DataRequest& r) { Execute(r); };
        ConnectCopyDate(*pages, context_);
        auto* targets = new mainwindow::TargetSettingsPage;
        targets->Show(TargetPageFromSettings(context_));
        targets->changed = [this](const mainwindow::TargetPageValues& v, mainwindow::TargetChoice choice) {
            ApplyTargetPage(context_, v, choice);
        };
        pages->addTab(targets, "Boat/TGT");
        auto* setup = new mainwindow::SetupPage;
        PrepareSetupPage(context_, *setup);
        setup->changed = [this](const mainwindow::SetupPageValues& v, mainwindow::SetupChoice choice) {
            ApplySetupPage(context_, v, choice);
        };
        setup->setupMenu = [this](mainwindow::SetupMenuEntry entry) {
            if (entry == mainwindow::SetupMenuEntry::kRadar)
                ToggleRadarSelection(context_, MenuLinks());
            else if (!OpenSetupMenuWindow(context_, entry, chartLoader) && notice)
                notice("Setup", "This window is not available here.");
        };
        setup->auxMenu = [this](mainwindow::AuxMenuEntry entry) { RunAuxMenuEntry(context_, entry, MenuLinks()); };
        setup->OfferFunctionKeys(FunctionKeysOffered(context_, folder_));
        setup->positionOffset = [this](bool) { TogglePositionOffset(); };
        setup->SetPositionOffsetDown(offsetPanel_ && offsetPanel_->isVisibleTo(offsetPanel_->parentWidget()));
        setupPage_ = setup;
        setup->ShowTimeZone(settings.timeZone,
                            mainwindow::trackcontrol::panelgroup::TimeZoneText(settings.timeZone));
        setup->timeZoneChanged = [this](int steps) { ChangeShipTimeZone(steps); };
        setup->sensorStatus = [this](bool down) {
            if (!context_.windows) return;
            if (down)
                context_.windows->Show(mainwindow::windowname::kSensorStatus);
            else
                context_.windows->Hide(mainwindow::windowname::kSensorStatus);
        };
        pages->insertTab(0, setup, "Setup");
        if (DisplayControl* display = context_.display) {
            mainwindow::ChartConfigAccess access;
            access.getBool = [display](int id) { return display->Configs().Current().GetBool(id); };
            access.getInt = [display](int id) { return display->Configs().Current().GetInt(id); };
            access.getDouble = [display](int id) { return display->Configs().Current().GetDouble(id); };
            access.setBool = [display](int id, bool v) { display->Configs().Current().SetBool(id, v); };
            access.setInt = [display](int id, int v) { display->Configs().Current().SetInt(id, v); };
            access.setDouble = [display](int id, double v) { display->Configs().Current().SetDouble(id, v); };
            access.applied = [display] { display->ApplyChartDisplaySettings(); };
            access.routeRecheck = [this] {
                shell::R_typ* route = context_.records.editedRoute;
                if (route && route->routeId != 0 && route->checkValue == 1) route->modified = 1;
            };
            pages->addTab(new mainwindow::ChartSettingsPage(std::move(access)), "Chart");
        }
        // A page a language file captions "- - - -" is not offered: the
        // second page opens in its place.
        QObject::connect(pages.get(), &QTabWidget::currentChanged, pages.get(), [this, tabs = pages.get()](int index) {
            std::vector<std::string> captions;
            for (int i = 0; i < tabs->count(); ++i) captions.push_back(tabs->tabText(i).toStdString());
            const int open = mainwindow::sidepanels::SettingsPageToOpen(index, captions);
            if (open != index) tabs->setCurrentIndex(open);
            // The numeric edits take their height again on every page.
            for (const char* name : mainwindow::sidepanels::kPageEdits) {
                // On the pages, in the main window or both: in neither is a miss.
                QList<QLineEdit*> edits = shell::OptionalNamedChildren<QLineEdit*>(*tabs, name);
                if (mainWindow_) edits += shell::OptionalNamedChildren<QLineEdit*>(*mainWindow_, name);
                if (edits.isEmpty()) shell::NoteMissedChild(name);
                for (QLineEdit* edit : edits) edit->setFixedHeight(mainwindow::sidepanels::kPageEditHeight);
            }
        });
        ShowNonEncCheckLock(context_, pages.get());
        if (pagesMade) pagesMade(*pages);
        return pages;
    });
}

bool ProgramSettingsPages::ChangeShipTimeZone(int steps) {
    namespace zone = mainwindow::trackcontrol::panelgroup;
    shell::SettingsRecord& settings = context_.records.settings;
    zone::TimeZoneState state{settings.timeZone, zone::TimeZoneText(settings.timeZone)};
    zone::TimeZoneLinks links;
    links.setSystemBias = [](int biasMinutes) { return shell::text::SetTimeZoneBias(biasMinutes); };
    links.setTideZone = [this](int s) {
        if (context_.tides) context_.tides->SetTimeZone(s);
    };
    links.redoMinuteWork = redoMinuteWork;  // at the next second, with the zone below in force
    const bool changed = zone::ChangeTimeZone(state, steps, links);
    if (changed) {
        settings.timeZone = static_cast<int16_t>(state.steps);
        shell::text::shipTimeZone = settings.timeZone;
    }
    // A refused zone puts the up-down back on the zone in force.
    if (setupPage_) setupPage_->ShowTimeZone(state.steps, state.text);
    return changed;
}

SetupMenuLinks ProgramSettingsPages::MenuLinks() {
    SetupMenuLinks links;
    links.programFolder = folder_;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        links.screenWidth = screen->size().width();
        links.screenHeight = screen->size().height();
    }
    links.notice = notice;
    links.later = [](int ms, std::function<void()> step) { QTimer::singleShot(ms, qApp, std::move(step)); };
    if (keysPanel_) links.functionKeys = [this] { OpenFunctionKeys(); };
    if (exportDialog_) links.exportDbStatus = [this] { ExportDbStatus(); };
    return links;
}

bool ProgramSettingsPages::ExportDbStatus() {
    if (!exportDialog_) return false;
    const std::filesystem::path file = manualupdate::DatabaseStatusFile(folder_);
    return exportDialog_->StartExport(
        [file](const std::atomic<bool>& stop) { return manualupdate::ExportDatabaseStatusFile(file, &stop); });
}

void ProgramSettingsPages::OpenFunctionKeys() {
    if (!keysPanel_) return;
    // Beside the main panel, at the chart's right edge.
    if (QWidget* area = keysPanel_->parentWidget()) {
        keysPanel_->adjustSize();
        keysPanel_->move(std::max(0, area->width() - keysPanel_->width() - 4), 4);
    }
    const shell::SettingsRecord& s = context_.records.settings;
    keysPanel_->Open(mainwindow::functionkeys::Choice{s.f1Sel, s.f2Sel});
}

void ProgramSettingsPages::ConnectMainWindow(QMainWindow& window) {
    if (offsetPanel_) return;
    mainWindow_ = &window;
    if (auto* main = dynamic_cast<mainwindow::MainWindow*>(&window))
        main->Commands().Register(kUpdateDataCopyOptions, UpdateDataCopyOptionsCommand);
    exportDialog_ = new manualupdate::ui::DbStatusExportDialog(&window);
    // The chart's mouse-button hints, shared with the other chart tools by name.
    hintPanel_ = shell::OptionalNamedChild<mainwindow::MouseHintPanel*>(window, "pnBrgHint");  // else made here
    if (!hintPanel_)
        hintPanel_ = new mainwindow::MouseHintPanel(window.centralWidget() ? window.centralWidget() : &window);
    keysPanel_ = new mainwindow::FunctionKeyPanel(window.centralWidget() ? window.centralWidget() : &window);
    keysPanel_->changed = [this](const mainwindow::functionkeys::Choice& choice) {
        shell::SettingsRecord& s = context_.records.settings;
        s.f1Sel = static_cast<uint8_t>(choice.f1);
        s.f2Sel = static_cast<uint8_t>(choice.f2);
    };
    auto* panel = new mainwindow::PositionOffsetPanel;
    // Below the own ship's sensor values, with the other side panels.
    QWidget* mainPanel = shell::NamedChild<QWidget*>(window, "MainPanel");
    QWidget* gpsPanel = shell::NamedChild<QWidget*>(window, "GpsPanel");
    auto* column = mainPanel ? qobject_cast<QBoxLayout*>(mainPanel->layout()) : nullptr;
    if (column) {
        const int at = gpsPanel ? column->indexOf(gpsPanel) : -1;
        column->insertWidget(at + 1, panel);
    } else {
        panel->setParent(window.centralWidget() ? window.centralWidget() : &window);
        panel->move(8, 8);
    }
    panel->hide();
    panel->changed = [this](const mainwindow::sidepanels::PositionOffset& offset) {
        ApplyPositionOffset(context_, offset, PositionOffsetShown());
    };
    panel->shownChanged = [this](bool) { PositionOffsetFollows(); };
    offsetPanel_ = panel;
}

void ProgramSettingsPages::PositionOffsetFollows() {
    const bool shown = PositionOffsetShown();
    if (offsetPanel_) ApplyPositionOffset(context_, offsetPanel_->Offset(), shown);
    if (setupPage_) setupPage_->SetPositionOffsetDown(shown);
}

bool ProgramSettingsPages::PositionOffsetShown() const {
    // Shown by the mariner, whether or not the whole window is minimised.
    return offsetPanel_ && offsetPanel_->isVisibleTo(offsetPanel_->parentWidget());
}

void ProgramSettingsPages::TogglePositionOffset() {
    if (!offsetPanel_) {
        if (setupPage_) setupPage_->SetPositionOffsetDown(false);
        if (notice) notice("Nav. position offset", "The position offset panel is not available here.");
        return;
    }
    if (PositionOffsetShown()) {
        offsetPanel_->hide();
    } else {
        offsetPanel_->show();
        offsetPanel_->raise();
    }
    // Also while the window itself is not shown (no show event then).
    PositionOffsetFollows();
}

void ProgramSettingsPages::Stop() {
    areaRequest_.reset();
    if (offsetPanel_) {
        offsetPanel_->changed = nullptr;
        offsetPanel_->shownChanged = nullptr;
    }
    if (keysPanel_) keysPanel_->changed = nullptr;
    // A running status export is stopped and waited for.
    if (exportDialog_) exportDialog_->StopExport();
    if (registered_ && context_.windows) {
        context_.windows->Unregister(kWindowName);
        context_.windows->Unregister(kReplaceWindowName);
    }
    registered_ = false;
}

bool ProgramSettingsPages::OpenWindow(const std::string& name) {
    if (name != "settings" || !context_.windows) return false;
    return context_.windows->Show(kWindowName);
}

bool ProgramSettingsPages::Execute(const mainwindow::DataRequest& r) {
    if (areaRequest_) {
        // Execute again while the area is awaited only puts the hint away;
        // another function gives the pending area up.
        if (areaRequest_->function == r.function) {
            ShowAreaHint(false);
            return false;
        }
        CancelArea();
    }
    // Delete works on a limited area only.
    if ((r.selectionMask & 4) != 0 || r.function == mainwindow::datatransfer::kDelete) {
        if (!armAreaSelect) {
            if (notice) notice("Area", "Drawing a limited area on the chart is not available: untick \"Limited area\".");
            return false;
        }
        // While the mariner deletes area after area the hint tells the buttons.
        if (r.function == mainwindow::datatransfer::kDelete && context_.records.settings.hints != 0) ShowAreaHint(true);
        const std::string text = AreaQuestion();
        const bool ok = askOkCancel ? askOkCancel("Area", text)
                                    : QMessageBox::warning(nullptr, "Area", QString::fromStdString(text),
                                                           QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        if (!ok) return false;
        areaRequest_ = r;
        armAreaSelect(true);
        return false;
    }
    return Run(r, std::nullopt);
}

void ProgramSettingsPages::AreaDrawn(const DataArea& area) {
    if (!areaRequest_) return;
    const mainwindow::DataRequest r = *areaRequest_;
    // Delete stays armed for further areas until another function is chosen.
    if (r.function != mainwindow::datatransfer::kDelete) CancelArea();
    Run(r, area);
}

int ProgramSettingsPages::DataFunction() const {
    const auto* pages = context_.windows ? context_.windows->Find<mainwindow::SettingsPages>(kWindowName) : nullptr;
    return pages ? pages->Function() : mainwindow::datatransfer::kCopyIn;
}

void ProgramSettingsPages::SelectDataEntry(int entry) {
    auto* pages = context_.windows ? context_.windows->Find<mainwindow::SettingsPages>(kWindowName) : nullptr;
    const auto* list = pages ? shell::NamedChild<QWidget*>(*pages, QStringLiteral("rgDataData")) : nullptr;
    if (!list) return;
    const auto* group = list->findChild<QButtonGroup*>();
    QAbstractButton* button = group ? group->button(entry) : nullptr;
    if (!button) return;
    button->click();
    if (areaRequest_ && areaRequest_->function != pages->Function()) CancelArea();
}

void ProgramSettingsPages::CancelArea() {
    areaRequest_.reset();
    ShowAreaHint(false);
    if (armAreaSelect) armAreaSelect(false);
}

std::string ProgramSettingsPages::AreaQuestion() const {
    const std::string text = auxText ? auxText(kAreaQuestionText) : std::string();
    // Without a language text of its own the mariner still gets the instruction.
    if (text.empty() || text == "!") return "Mark the area on the chart: click two opposite corners.";
    return text;
}

void ProgramSettingsPages::ShowAreaHint(bool shown) {
    if (!hintPanel_) return;
    if (shown) {
        hintPanel_->SetTexts("Pan", "Cancel");
        hintPanel_->show();
        hintPanel_->raise();
    } else {
        hintPanel_->hide();
    }
}

bool ProgramSettingsPages::Run(const mainwindow::DataRequest& r, const std::optional<DataArea>& area) {
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    if (!store) return false;
    userobjects::CopyOptions o;
    o.bySelection = (r.selectionMask & 2) != 0;
    o.routes = r.kinds[mainwindow::datatransfer::kRoutes];
    o.tracks = r.kinds[mainwindow::datatransfer::kTracks];
    o.symbols = r.kinds[mainwindow::datatransfer::kSymbols];
    o.lines = r.kinds[mainwindow::datatransfer::kLines];
    o.areaOnly = area.has_value();
    userobjects::CopyContext c;
    if (area) {
        c.south = area->south;
        c.north = area->north;
        c.west = area->west;
        c.east = area->east;
    }
    c.copyFrom = r.copyFromDays * 86400;
    c.oldFormat = r.oldFormat;
    c.activeRoute = context_.records.editedRoute;
    c.primaryRouteId = context_.records.primaryRoute.routeId;
    c.secondaryRouteId = context_.records.secondaryRoute.routeId;
    const QString dataFolder = QString::fromStdString((folder_ / "Data").string());
    switch (r.function) {
        case mainwindow::datatransfer::kCopyOut: {
            const QString chosen = QFileDialog::getSaveFileName(nullptr, "to file", dataFolder, "DIDidazo data (*.zip)");
            if (chosen.isEmpty()) return false;
            c.file = mainwindow::datatransfer::CopyOutFileName(chosen.toStdString());
            o.exportMode = true;
            o.askOverwrite = true;
            break;
        }
        case mainwindow::datatransfer::kCopyIn: {
            const QString chosen =
                QString::fromStdString(chooseImportFile ? chooseImportFile(dataFolder.toStdString()) : std::string());
            if (chosen.isEmpty()) return false;
            c.file = chosen.toStdString();
            // An older object over a stored one with the same key: the mariner decides.
            c.askCopy = [this](const userobjects::ObjectRecord& stored, const userobjects::ObjectRecord& incoming) {
                auto* ask = context_.windows ? context_.windows->Get<language::CopyConfirmDialog>(kReplaceWindowName)
                                             : nullptr;
                return ask ? ask->Ask(stored, incoming) : userobjects::CopyAnswer::kNo;
            };
            break;
        }
        case mainwindow::datatransfer::kTransfer:
            c.file = folder_ / "Temp" / "TransferData.zip";
            o.exportMode = true;
            break;
        case mainwindow::datatransfer::kDelete:
            // The objects go to the archive of deleted objects, then from the store.
            o.archive = true;
            break;
        default:
            return false;
    }
    c.showMessages = true;
    const userobjects::CopyResult result = userobjects::CopyUserObjects(*store, o, c);
    if (context_.userObjects) context_.userObjects->QueueImportMessage(result.pendingError);
    if (r.function == mainwindow::datatransfer::kTransfer) {
        if (!result.written) {
            if (notice) notice("Data transfer", "Nothing was written for the other station.");
            return false;
        }
        return network_.OpenDataTransfer(c.file, r.station);
    }
    return true;
}

std::string ImportFileFromDialog(const std::string& dataFolder) {
    return QFileDialog::getOpenFileName(nullptr, "from file", QString::fromStdString(dataFolder),
                                        "DIDidazo data (*.zip);;ZEROv text data (*.lst)")
        .toStdString();
}

}  // namespace pelvo3
