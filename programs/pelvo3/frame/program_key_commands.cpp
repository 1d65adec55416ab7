// The commands of the keyboard, the function keyboard and the keypads that
// the chart interaction carries out: Auto, query, the bearing tool and the
// target displays, the Enter and Tab key, the video picture on the bridge
// monitor, the palette and its list, the place names, the screen test's
// display, the object list's OK and the event marks. Each is
// registered in the main window's command registry under its handler name,
// so a tool bar button and a key that stands for it run the same command.
#include "programs/pelvo3/frame/program_interaction.h"

#include <QTableWidget>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <syslog.h>
#include <utility>

#include "alerts/alarm_manager.h"
#include "bridge/ui/calculator_window.h"
#include "chart/view/map_view.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/commands/display_commands.h"
#include "mainwindow/commands/panel_buttons.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/panels/panel_libraries.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/context/program_radar_overlay_control.h"
#include "interaction/function_keys.h"
#include "interaction/key_handler.h"
#include "interaction/ui/position_dialog.h"
#include "interaction/ui/waypoint_list_window.h"
#include "interaction/waypoint_list.h"
#include "interaction/virtual_keys.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port_startup.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_store.h"
#include "userobjects/records.h"
#include "userobjects/object_painter.h"
#include "userobjects/ui/mariner_objects_window.h"
#include "userobjects/ui/route_list_window.h"

namespace pelvo3 {

namespace {

// The commands of this file by handler name; the registry's handler for
// each hands its name back to the running interaction.
constexpr std::string_view kInteractionCommands[] = {
    "AutoExecute",         "QueryExecute",        "BearingExecute",       "AisExecute",
    "Arpa1Execute",        "Arpa2Execute",        "RadarExecute",         "CentreChartAtCentrePoint",
    "EnterAndTab",         "EnterIfChartCursor",  "QueryAtCursor",        "KeypadTargetsCycle",
    "ShowVideoInput",      "HideVideoInput",      "DaylightChange",       "NextPalette",
    "FocusDaylight",       "PlaceNames",          "ScreenTestDisplaySelection",
    "DbObjOk",             "RunKeyActionF1",      "ToggleEventMark121",   "ToggleEventMark122",
    "ToggleEventMarkF10",  "ToggleEventMarkF11",  "ToggleEventMarkF12",   "btnPositionClick",
    "btnEditSymbClick",    "btnEditLineClick",    "EnterServiceMode",     "LeaveServiceMode",
    "EventMarkExecute"};

template <std::size_t I>
void Forward(ProgramContext& context, mainwindow::Controls&) {
    if (context.interaction) context.interaction->RunInteractionCommand(kInteractionCommands[I]);
}

template <std::size_t... I>
constexpr std::array<mainwindow::CommandHandler, sizeof...(I)> MakeForwarders(std::index_sequence<I...>) {
    return {&Forward<I>...};
}
constexpr auto kForwarders = MakeForwarders(std::make_index_sequence<std::size(kInteractionCommands)>{});

// The buttons of the main tool bar whose click runs one of these commands.
constexpr std::pair<const char*, const char*> kButtonCommands[] = {{"AutoBtn", "AutoExecute"},
                                                                   {"QueryBtn", "QueryExecute"}};

// The first video input the radar picture comes in on.
constexpr int kRadarVideoInput = 0;
// The display-selection entries the screen test switches on for user display 1.
constexpr int kScreenTestSelection[] = {0, 2, 4, 7, 14};
// The event mark keys: F10 (the button), F11 and F12.
constexpr int kEventMarkF10 = 121, kEventMarkF11 = 122, kEventMarkF12 = 123;
// Seconds in which a second press of the event-mark button takes the mark back.
constexpr int kEventMarkTakeBack = 20;
// Radar targets of the first radar have keys below this one (the target store keys radar 2 from 3000).
constexpr int32_t kSecondRadarKeys = 3000;
constexpr uint8_t kLastRadarKind = 2;
// The Data page's refresh, registered by the settings pages.
constexpr std::string_view kUpdateDataPanel = "UpdateDataCopyOptions";

}  // namespace

void RegisterInteractionCommands(mainwindow::MainWindow& window) {
    mainwindow::CommandRegistry& commands = window.Commands();
    for (std::size_t i = 0; i < std::size(kInteractionCommands); ++i)
        if (!commands.Has(kInteractionCommands[i])) commands.Register(std::string(kInteractionCommands[i]), kForwarders[i]);
    for (const auto& [button, handler] : kButtonCommands) window.BindClick(button, handler);
}

bool ProgramInteraction::RunKeyCommand(const std::string& name) {
    using P = ProgramInteraction;
    static constexpr std::pair<std::string_view, void (*)(P&)> kKeyCommands[] = {
        {"AutoExecute", [](P& p) { p.AutoExecute(); }},
        {"QueryExecute", [](P& p) { p.QueryExecute(); }},
        {"BearingExecute", [](P& p) { p.BearingExecute(); }},
        {"AisExecute", [](P& p) { p.TargetButton("AisExecute"); }},
        {"Arpa1Execute", [](P& p) { p.TargetButton("Arpa1Execute"); }},
        {"Arpa2Execute", [](P& p) { p.TargetButton("Arpa2Execute"); }},
        {"RadarExecute", [](P& p) { p.RadarExecute(); }},
        {"CentreChartAtCentrePoint",
         [](P& p) {
             p.clicks_->CentreAtScreen(p.keys_->chartCentrePoint.x, p.keys_->chartCentrePoint.y);
             p.keys_->centrePointerRequested = true;
         }},
        {"EnterAndTab", [](P& p) { p.EnterAndTab(); }},
        {"EnterIfChartCursor",
         [](P& p) {
             if (p.ProgramCursorShown()) p.HostRef().SendKey(interaction::vk::kReturn);
         }},
        {"QueryAtCursor", [](P& p) { p.QueryAtCursor(); }},
        {"KeypadTargetsCycle", [](P& p) { p.KeypadTargetsCycle(); }},
        {"ShowVideoInput", [](P& p) { p.ShowVideoInput(0); }},
        {"HideVideoInput", [](P& p) { p.HideVideoInput(); }},
        {"DaylightChange", [](P& p) { p.DaylightChange(); }},
        {"NextPalette", [](P& p) { p.NextPalette(); }},
        {"FocusDaylight", [](P& p) { p.FocusDaylight(); }},
        {"PlaceNames", [](P& p) { p.PlaceNames(); }},
        {"ScreenTestDisplaySelection", [](P& p) { p.ScreenTestDisplaySelection(); }},
        {"DbObjOk", [](P& p) { p.DbObjOk(); }},
        {"RunKeyActionF1", [](P& p) { p.functionKeys_->RunKeyAction(p.context_.records.settings.f1Sel); }},
        {"ToggleEventMark121", [](P& p) { p.ToggleEventMark(kEventMarkF10); }},
        {"ToggleEventMarkF10", [](P& p) { p.ToggleEventMark(kEventMarkF10); }},
        {"ToggleEventMark122", [](P& p) { p.ToggleEventMark(kEventMarkF11); }},
        {"ToggleEventMarkF11", [](P& p) { p.ToggleEventMark(kEventMarkF11); }},
        {"ToggleEventMarkF12", [](P& p) { p.ToggleEventMark(kEventMarkF12); }},
        {"EventMarkExecute", [](P& p) { p.EventMarkExecute(); }},
    };
    const auto* command = std::find_if(std::begin(kKeyCommands), std::end(kKeyCommands),
                                       [&name](const auto& row) { return row.first == name; });
    if (command == std::end(kKeyCommands)) return false;
    command->second(*this);
    return true;
}

// The target display buttons run the same command with their own name.
void ProgramInteraction::TargetButton(const std::string& name) {
    if (window_) pelvo3::TargetButtonCommand(context_, window_->WindowControls(), name);
    TargetDisplayChanged();
}

void ProgramInteraction::AutoExecute() {
    if (ButtonDown("AutoBtn") && followNow) followNow();
    if (window_) window_->Overlay().update();
}

// Query off: the windows that show what was queried go.
void ProgramInteraction::QueryExecute() {
    if (!ButtonDown("QueryBtn") && context_.windows) {
        for (const char* name : {mainwindow::windowname::kObjectInspector, mainwindow::windowname::kObjectInfo})
            if (context_.windows->IsRegistered(name)) context_.windows->Hide(name);
    }
    if (ButtonDown("TrackBtn")) state_.redrawRequested = true;
}

void ProgramInteraction::BearingExecute() {
    const bool on = ButtonDown("BearingBtn");
    // A running event mark ends with the bearing it started.
    eventMark_ = {};
    state_.eventMarkBearing = false;
    HostRef().SetDown("EventMarkBtn", false);
    // The tool starts afresh from the own ship, its far end at the cursor.
    state_.bearingOriginSet = false;
    state_.indexLineMode = 0;
    state_.secondGeo = state_.cursorGeo;
    if (!on) {
        for (const char* panel : {"CrossPanel", "EtaPanel", "CpaPanel"}) HostRef().SetShown(panel, false);
    }
    // The plain bearing read-out (a row of the cursor read-out) shows
    // exactly while the tool is on; its other forms go either way.
    HostRef().SetShown("EblPanel", on);
    HostRef().SetShown("BrgPanelX", false);
    HostRef().SetShown("BrgPanelY", false);
    if (window_) window_->Overlay().update();
}

// The overlay draws each kind of target while its button is down.
void ProgramInteraction::TargetDisplayChanged() {
    state_.redrawRequested = true;
    if (window_) window_->Overlay().update();
}

// With the radar overlay the button switches it; without one the program shows the radar's picture
// on the monitor's video input; the button does not stay down.
void ProgramInteraction::RadarExecute() {
    if (context_.radar) {
        context_.radar->RadarButton(ButtonDown("RadarBtn"));
        return;
    }
    if (!ButtonDown("RadarBtn")) return;
    HostRef().SetDown("RadarBtn", false);
    ShowVideoInput(kRadarVideoInput);
}

bool ProgramInteraction::ProgramCursorShown() const { return host_ && !HostRef().MoveCursorShown(); }

void ProgramInteraction::QueryAtCursor() {
    if (!ProgramCursorShown()) return;
    HostRef().Press("QueryBtn", "QueryExecute");
    clicks_->ChartClick(false, interaction::MouseButton::kLeft, state_.cursorPoint.x, state_.cursorPoint.y);
}

// The function keyboard's Enter and Tab: the first case that applies.
void ProgramInteraction::EnterAndTab() {
    using interaction::vk::kCapital;
    using interaction::vk::kReturn;
    using interaction::vk::kTab;
    const std::string focused = HostRef().Focused();
    if (dialog_ && dialog_->isVisible()) {
        if (focused == "edLon") HostRef().SendKey(kReturn);
        HostRef().SendKey(kTab);
        return;
    }
    const auto* calculator = context_.windows ? context_.windows->Find(bridgewindow::kCalculator) : nullptr;
    if ((calculator && calculator->isVisible()) || HostRef().IsShown("OffsetPanel") || HostRef().IsShown("pnDR")) {
        HostRef().SendKey(kTab);
        return;
    }
    if (ButtonDown("QueryBtn")) {
        if (focused == "Text" || focused == "ObjInfo") {
            HostRef().SendKey(kCapital);
            HostRef().SendKey(kCapital, true);
        } else {
            HostRef().SetDown("QueryBtn", false);
            QueryExecute();
        }
        return;
    }
    // The name fields take capitals: the route generation's route name and
    // the waypoint list's name column.
    if ((HostRef().IsShown("CRoutesDlg") && focused == "EditRouteName") || WaypointNameColumnCurrent()) {
        HostRef().SendKey(kCapital);
        HostRef().SendKey(kCapital, true);
        return;
    }
    if (functionKeys_->keypadTextMode == 0) QueryAtCursor();
}

bool ProgramInteraction::WaypointNameColumnCurrent() const {
    const auto* list = context_.windows ? context_.windows->Find<interaction::ui::WaypointListWindow>(kWaypointListWindow)
                                        : nullptr;
    return list && list->isVisible() && list->grid()->currentColumn() == interaction::kWpName;
}

// The keypad's target key: the next kind of target shown, or all off.
void ProgramInteraction::KeypadTargetsCycle() {
    int radar1 = 0, radar2 = 0;
    for (const shell::Arpa_typ& t : context_.records.targets) {
        if (t.slotInUse < 0 || t.kind > kLastRadarKind || t.removal == 3) continue;
        ++(t.slotInUse < kSecondRadarKeys ? radar1 : radar2);
    }
    if (!ButtonDown("AisBtn") && HostRef().IsEnabledButton("AisBtn")) {
        HostRef().Press("AisBtn", "AisExecute");
    } else if (!ButtonDown("Arpa1Btn") && radar1 > 0) {
        HostRef().Press("Arpa1Btn", "Arpa1Execute");
    } else if (!ButtonDown("Arpa2Btn") && radar2 > 0) {
        HostRef().Press("Arpa2Btn", "Arpa2Execute");
    } else {
        for (const char* kind : {"Ais", "Arpa1", "Arpa2"}) {
            const std::string button = std::string(kind) + "Btn";
            if (!ButtonDown(button)) continue;
            HostRef().SetDown(button, false);
            RunCommand(std::string(kind) + "Execute");
        }
    }
}

namespace {

panels::PanelLibraries* PanelsOf(ProgramContext& context) { return &context.sensors.panels; }

mainwindow::panelbuttons::VideoSetup VideoSetupOf(ProgramContext& context, mainwindow::MainWindow& window) {
    const mainwindow::MainWindowState& s = window.State();
    mainwindow::panelbuttons::VideoSetup setup;
    setup.allowed = s.videoInputAllowed;
    setup.secondMonitor = s.videoOnSecondMonitor;
    for (std::size_t i = 0; i < s.videoInputPort.size(); ++i) setup.inputPort[i] = s.videoInputPort[i];
    setup.chartInput = s.ecdisVideoSource;
    setup.standby = window.WindowControls().IsChecked("ckNoAlarm");
    setup.keypadAttached = PanelsOf(context)->hasKeypad(1) || PanelsOf(context)->hasKeypad(2);
    return setup;
}

}  // namespace

void ProgramInteraction::ShowVideoInput(int input) {
    if (!window_) return;
    const mainwindow::panelbuttons::VideoStep step =
        mainwindow::panelbuttons::ShowVideoInput(VideoSetupOf(context_, *window_), input);
    mainwindow::MainWindowState& s = window_->State();
    if (step.select) s.videoSelected = input;
    if (!step.command) return;
    SendMonitorCommand(context_, *step.command);
    s.videoShown = step.shown;
}

void ProgramInteraction::HideVideoInput() {
    if (!window_) return;
    const std::optional<int> command = mainwindow::panelbuttons::HideVideoInput(VideoSetupOf(context_, *window_));
    if (!command) return;
    SendMonitorCommand(context_, *command);
    window_->State().videoShown = false;
}

// The palette list changed (a key stepped it): its twin follows, the
// product palette comes back, the palette is applied when the list's own
// change did not apply it, and the function keyboard's backlight follows.
void ProgramInteraction::DaylightChange() {
    if (!window_) return;
    mainwindow::Controls& controls = window_->WindowControls();
    const int scheme = controls.Value("Daylight");
    if (controls.Has("Daylight2") && controls.Value("Daylight2") != scheme) controls.SetValue("Daylight2", scheme);
    if (context_.display) context_.display->RestoreOwnPalette();
    if (auto* list = shell::NamedChild<QComboBox*>(*window_, "Daylight");
        list && scheme >= 0 && context_.records.settings.colourScheme != scheme)
        emit list->currentIndexChanged(scheme);
    if (PanelsOf(context_)->hasFunctionKeyboard())
        sensors::SendFunctionKeyboardText(mainwindow::displaycommands::FunctionKeyboardText(scheme));
}

void ProgramInteraction::NextPalette() {
    if (!window_) return;
    mainwindow::Controls& controls = window_->WindowControls();
    controls.SetValue("Daylight", (controls.Value("Daylight") + 1) % 3);
    DaylightChange();
}

// The palette list of the tool bar in use takes the focus and opens.
void ProgramInteraction::FocusDaylight() {
    if (!window_) return;
    const QWidget* side = shell::NamedChild<QWidget*>(*window_, "ToolBar2");
    // The side bar's list may be missing: the top bar's is taken instead.
    auto* list =
        shell::OptionalNamedChild<QComboBox*>(*window_, side && side->isVisible() ? "Daylight2" : "Daylight");
    if (!list) list = shell::NamedChild<QComboBox*>(*window_, "Daylight");
    if (!list) return;
    list->setFocus();
    list->showPopup();
}

// F3: the place-name library waits for a position on the chart.
void ProgramInteraction::PlaceNames() {
    const panels::PanelLibraries& panels = *PanelsOf(context_);
    if (!panels.hasPlaceName()) return;
    constexpr int kWaitsForPosition = 3;
    panels.PutActive(kWaitsForPosition);
}

void ProgramInteraction::ScreenTestDisplaySelection() {
    for (const int entry : kScreenTestSelection) context_.records.settings.show1[entry] = 1;
}

// The keypad's OK key on the object list.
void ProgramInteraction::DbObjOk() {
    auto* list = context_.windows ? context_.windows->Find<userobjects::ui::RouteListWindow>(
                                        mainwindow::windowname::kRouteList)
                                  : nullptr;
    if (list && list->isVisible()) list->OkClicked();
}

mainwindow::eblvrm::MarkAction ProgramInteraction::ToggleEventMark(int key) {
    using mainwindow::eblvrm::MarkAction;
    const sensors::OwnShipState& own = context_.records.ownShip;
    const int selectedMark = toolbars_ ? toolbars_->symbolButtonTag : 0;
    const mainwindow::eblvrm::EventMark mark = mainwindow::eblvrm::ToggleEventMark(
        key, own.ownPositionValid, eventMark_, selectedMark,
        context_.records.settingsFile.targets.disable_f11_f12_symbol_filter_change);
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    switch (mark.action) {
        case MarkAction::kNothing: return mark.action;
        case MarkAction::kDeleteMark:
            HostRef().SetDown("EventMarkBtn", false);
            if (ButtonDown("BearingBtn")) {
                HostRef().SetDown("BearingBtn", false);
                BearingExecute();
            }
            if (eventMarkId_ != 0 && store) store->DeleteObject(userobjects::kSymbol, eventMarkId_);
            eventMarkId_ = 0;
            state_.redrawRequested = true;
            if (window_) window_->Overlay().update();
            return mark.action;
        case MarkAction::kMarkWithBearing: {
            const GeoPoint at = HostRef().OwnShipPosition();
            int32_t id = 0;
            if (!clicks_->editor().SaveMarkObject(at, mark.symbolType, 0, mark.flag, &id)) return MarkAction::kNothing;
            eventMarkId_ = id;
            if (ButtonDown("AutoBtn")) {
                HostRef().SetDown("AutoBtn", false);
                AutoExecute();
            }
            // The bearing command puts the plain bearing read-out back (from
            // the typed EBL and VRM too): the mark's bearing shows there.
            HostRef().Press("BearingBtn", "BearingExecute");
            // The bearing runs from the mark (man overboard); clicks on the
            // chart leave it alone until the bearing tool is switched.
            eventMark_.active = true;
            state_.eventMarkBearing = true;
            state_.anchorGeo = at;
            interaction::ScreenPoint screen;
            if (HostRef().OwnShipScreen(&screen)) state_.anchorScreen = screen;
            state_.secondGeo = state_.cursorGeo;
            HostRef().SetDown("EventMarkBtn", true);
            // The own ship stays in sight: Auto no longer follows it.
            if (chart::view::MapView* view = context_.mainView; view && !view->IsGeoPointVisible(at.lon, at.lat))
                view->SetCentre(at);
            break;
        }
        case MarkAction::kMarkOnly:
            if (!clicks_->editor().SaveMarkObject(HostRef().OwnShipPosition(), mark.symbolType, 0, mark.flag))
                return MarkAction::kNothing;
            break;
    }
    if (mark.pressSymbolFilter) ShowAllMarks();
    RefreshDataPanel();
    state_.redrawRequested = true;
    if (window_) window_->Overlay().update();
    return mark.action;
}

// The event-mark button: a mark with the bearing from it, or, pressed again
// while its countdown runs, the mark taken back.
void ProgramInteraction::EventMarkExecute() {
    const bool clickedDown = ButtonDown("EventMarkBtn");
    if (ToggleEventMark(kEventMarkF10) == mainwindow::eblvrm::MarkAction::kNothing) {
        // No position: the click changed nothing, the button neither.
        HostRef().SetDown("EventMarkBtn", !clickedDown);
        return;
    }
    eventMark_.countdown = ButtonDown("EventMarkBtn") ? kEventMarkTakeBack : -1;
}

// The new mark is seen: the symbol buttons go down and the mariner objects
// window shows all objects, not only its selection.
void ProgramInteraction::ShowAllMarks() {
    HostRef().SetDown("SymbolBtn", true);
    auto* objects = context_.windows ? context_.windows->Find<userobjects::ui::MarinerObjectsWindow>(
                                           mainwindow::windowname::kMarinerObjects)
                                     : nullptr;
    if (objects) {
        objects->FilterSwitched(true);
    } else if (context_.userObjects && context_.userObjects->painter()) {
        context_.userObjects->painter()->env.objects.on = false;
    }
}

void ProgramInteraction::EndEventMarkBearing() {
    eventMark_.active = false;
    state_.eventMarkBearing = false;
}

void ProgramInteraction::RefreshDataPanel() {
    if (window_ && window_->Commands().Has(kUpdateDataPanel)) window_->RunCommand(kUpdateDataPanel);
}

void ProgramInteraction::EventMarkTick() {
    if (eventMark_.countdown <= 0) return;
    if (--eventMark_.countdown == 0) HostRef().SetDown("EventMarkBtn", false);
}

std::vector<std::string> MissingKeyCommands(const mainwindow::CommandRegistry& commands) {
    std::vector<std::string> missing;
    for (const auto names : {interaction::KeyCommandNames(), interaction::FunctionKeyCommandNames()})
        for (const std::string_view name : names)
            if (!commands.Has(name) && std::find(missing.begin(), missing.end(), name) == missing.end())
                missing.emplace_back(name);
    return missing;
}

void ReportKeyCommands(const mainwindow::CommandRegistry& commands) {
    for (const std::string& name : MissingKeyCommands(commands))
        syslog(LOG_WARNING, "pelvo3: the keys ask for %s, which has no command", name.c_str());
    // For the program's own tests: the registered names, one a line,
    // written whole under the name given.
    const QString file = qEnvironmentVariable("PELVO3_COMMANDS_FILE");
    if (file.isEmpty()) return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    for (const std::string& name : commands.Names()) {
        out.write(name.data(), static_cast<qint64>(name.size()));
        out.write("\n");
    }
    out.commit();
}

}  // namespace pelvo3
