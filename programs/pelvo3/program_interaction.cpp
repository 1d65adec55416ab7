#include "programs/pelvo3/program_interaction.h"
#include "programs/pelvo3/program_route_planning.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <signal.h>
#include <syslog.h>
#include <utility>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "display/zoom_steps.h"
#include "interaction/edge_auto_hide.h"
#include "interaction/edit_overlay.h"
#include "interaction/chart_click.h"
#include "interaction/route_loading.h"
#include "mainwindow/commands/data_transfer.h"
#include "mainwindow/commands/mouse_hint_panel.h"
#include "interaction/ui/position_dialog.h"
#include "userobjects/ui/past_tracks_window.h"
#include "interaction/ui/screen_test_panel.h"
#include "interaction/ui/waypoint_list_window.h"
#include "chart/manager/map_manager.h"
#include "display/overlay_colours.h"
#include "interaction/virtual_keys.h"
#include "mainwindow/chart_overlay.h"
#include "manualupdate/ui/manual_update_window.h"
#include "mainwindow/commands/edit_toolbars.h"
#include "mainwindow/frame_panels.h"
#include "mainwindow/main_window_layout.h"
#include "mainwindow/window_names.h"
#include "userobjects/ui/point_list_window.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/main_window.h"
#include "alerts/alarm_manager.h"
#include "platform/panels/panel_libraries.h"
#include "platform/win/registry.h"
#include "programs/pelvo3/program_chart_installer.h"
#include "programs/pelvo3/program_acknowledge.h"
#include "programs/pelvo3/program_alerts.h"
#include "programs/pelvo3/program_bridge.h"
#include "programs/pelvo3/program_edit_overlay.h"
#include "bridge/ui/autopilot_window.h"
#include "platform/instruments/instruments.h"
#include "bridge/ui/bearing_list_window.h"
#include "bridge/ui/calculator_window.h"
#include "platform/geodesy/geodesy.h"
#include "platform/keyboard/caps_lock.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/program_chart_cursor.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_orientation.h"
#include "programs/pelvo3/program_overlay.h"
#include "programs/pelvo3/program_display.h"
#include "programs/pelvo3/program_initial_state.h"
#include "programs/pelvo3/program_route_monitor.h"
#include "programs/pelvo3/program_targets.h"
#include "interaction/chart_picks.h"
#include "overlay/chart_notices.h"
#include "weather/ui/navtex_window.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"
#include <QTableWidget>
#include "programs/pelvo3/program_user_objects.h"
#include "programs/pelvo3/program_weather_routing.h"
#include "sensors/own_ship.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/mariner_objects_window.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/object_info.h"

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
constexpr const char* kWaypointListName = kWaypointListWindow;
constexpr int kInteractionLayerOrder = 600;  // above the routes and targets
// The Auto buttons' picture, switched by a right click on either: with the
// second one a click that moves the chart ends the following of the ship.
constexpr const char* kAutoPicture = "imageIndex";
constexpr int kAutoFollowingPicture = 34, kAutoReleasingPicture = 16;

QString InteractionText(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The virtual key of a Qt key event; 0 for keys the chart does not use.
int ChartVirtualKey(const QKeyEvent& e) {
    const int k = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    if (keypad) {
        switch (k) {
            case Qt::Key_Asterisk: return interaction::vk::kMultiply;
            case Qt::Key_Plus: return interaction::vk::kAdd;
            case Qt::Key_Minus: return interaction::vk::kSubtract;
            case Qt::Key_Slash: return interaction::vk::kDivide;
            default: break;
        }
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return interaction::vk::kF1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return interaction::vk::kReturn;
        case Qt::Key_Escape: return interaction::vk::kEscape;
        case Qt::Key_Space: return interaction::vk::kSpace;
        case Qt::Key_PageUp: return interaction::vk::kPrior;
        case Qt::Key_PageDown: return interaction::vk::kNext;
        case Qt::Key_Home: return interaction::vk::kHome;
        case Qt::Key_Left: return interaction::vk::kLeft;
        case Qt::Key_Up: return interaction::vk::kUp;
        case Qt::Key_Right: return interaction::vk::kRight;
        case Qt::Key_Down: return interaction::vk::kDown;
        case Qt::Key_Insert: return interaction::vk::kInsert;
        case Qt::Key_Delete: return interaction::vk::kDelete;
        case Qt::Key_Backspace: return interaction::vk::kBack;
        default: return 0;
    }
}

interaction::vk::Shift InteractionShift(Qt::KeyboardModifiers m) {
    return {static_cast<bool>(m & Qt::ShiftModifier), static_cast<bool>(m & Qt::ControlModifier),
            static_cast<bool>(m & Qt::AltModifier)};
}

}  // namespace

// The main window as the interaction sees it. Buttons and panels the window
// does not have (yet) keep their state here, so that the modes they stand
// for still work.
class ProgramInteraction::Host : public interaction::ChartHost {
public:
    Host(ProgramInteraction& owner, ProgramContext& context) : owner_(owner), context_(context) {}

    void NoteOperatorActivity() override {
        if (owner_.operatorActivity) owner_.operatorActivity();
    }
    // The acknowledge key, Esc and the chart's clicks acknowledge as the
    // alert button does: a waiting alarm first, before the click's own work.
    bool AcknowledgeAlarms(int showList, int remote, int number) override {
        if (!context_.alerts) return false;
        AcknowledgeRequest request;
        request.showList = showList != 0;
        request.remote = remote != 0;
        request.number = number;
        return AcknowledgeProgramAlarms(context_, context_.alerts->manager(), request);
    }
    void ChartMoved() override {
        if (owner_.chartMoved) owner_.chartMoved();
    }
    mainwindow::MainWindow* window = nullptr;

    // The switches the interaction asks for by name, where the program keeps
    // them: a keypad in use (the main settings file: Shift+F1 then runs the
    // action chosen for F1, and "1" steps the day/dusk/night scheme), the
    // wheel zooming the chart (the setup page's box, in the settings block)
    // and the bearing tool's CPA readout (the main settings file).
    bool Setting(std::string_view name) const override {
        const settingsfile::SettingsFileValues& file = context_.records.settingsFile;
        if (name == "enable_keypad") return file.program.enable_keypad;
        if (name == "ckScrollWheel") return context_.records.settings.wheelZoom != 0;
        if (name == "show_bearing_cpa") return file.targets.show_bearing_cpa;
        return false;
    }
    // The window's lists and up-downs (the orientation list the function key steps).
    int Value(std::string_view c) const override {
        if (c == kAutopilotKnob) return AutopilotKnob() ? AutopilotKnob()->Position() : 0;
        return window && window->WindowControls().Has(c) ? window->WindowControls().Value(c) : 0;
    }
    void SetValue(std::string_view c, int value) override {
        if (c == kAutopilotKnob) {
            // Turned like the mariner turns it: the panel hears the change.
            if (instruments::Knob* knob = AutopilotKnob()) knob->SetPosition(value);
            return;
        }
        if (window && window->WindowControls().Has(c)) window->WindowControls().SetValue(c, value);
    }
    // The autopilot panel's knob, the function keyboard's F12 and F13 turn it.
    static constexpr std::string_view kAutopilotKnob = "ApKnob";
    instruments::Knob* AutopilotKnob() const {
        auto* panel = context_.windows ? context_.windows->Find<bridge::ui::AutopilotWindow>(bridgewindow::kAutopilot)
                                       : nullptr;
        return panel ? panel->KnobWidget() : nullptr;
    }
    bool IsDown(std::string_view b) const override {
        if (window && window->WindowControls().Has(b)) return window->WindowControls().IsChecked(b);
        return down_.count(std::string(b)) > 0;
    }
    void SetDown(std::string_view b, bool d) override {
        if (window && window->WindowControls().Has(b)) return window->WindowControls().SetChecked(b, d);
        if (d) {
            down_.insert(std::string(b));
        } else {
            down_.erase(std::string(b));
        }
    }
    // The interaction's short names of the program's registered windows.
    static std::string_view Registered(std::string_view w) {
        if (w == "WpDlg") return kWaypointListName;
        if (w == "AutopilotPanel") return bridgewindow::kAutopilot;
        if (w == "LineList") return mainwindow::windowname::kPointList;
        if (w == "DbObj") return mainwindow::windowname::kRouteList;
        if (w == "CRoutesDlg") return "TCRoutesDlg";
        return w;
    }
    bool IsShown(std::string_view w) const override {
        if (w == "PosDlg") return owner_.dialog_ && owner_.dialog_->isVisible();
        if (w == "VideoInput") return window && window->State().videoShown;
        w = Registered(w);
        if (window && window->WindowControls().Has(w)) return window->WindowControls().IsVisible(w);
        if (context_.windows && context_.windows->IsRegistered(w)) {
            const QWidget* shown = context_.windows->Find(w);
            return shown && shown->isVisible();
        }
        return shown_.count(std::string(w)) > 0;
    }
    void SetShown(std::string_view w, bool s) override {
        w = Registered(w);
        if (window && window->WindowControls().Has(w)) return window->WindowControls().SetVisible(w, s);
        // The program's dialogs by their registered names.
        if (context_.windows && context_.windows->IsRegistered(w)) {
            if (s) {
                context_.windows->Show(w);
            } else {
                context_.windows->Hide(w);
            }
            return;
        }
        if (s) {
            shown_.insert(std::string(w));
        } else {
            shown_.erase(std::string(w));
        }
    }
    // The interaction's own commands first, then the window's registry.
    void RunCommand(std::string_view handler) override {
        if (owner_.RunCommand(std::string(handler)) || !window) return;
        window->RunCommand(handler);
    }
    void PaintOverlay() override {
        if (window) window->Overlay().update();
    }
    void DataAreaSelected(bool forWeather) override {
        if (owner_.dataAreaSelected) owner_.dataAreaSelected(forWeather);
    }
    int DataTransferFunction() const override {
        return owner_.dataTransferFunction ? owner_.dataTransferFunction() : interaction::kDataCopyIn;
    }
    void SelectDataTransferEntry(int entry) override {
        if (owner_.selectDataTransferEntry) owner_.selectDataTransferEntry(entry);
    }
    void ApplyZoomLevel(int level) override {
        if (!context_.display) return;
        context_.display->Zoom().ZoomStep = level;
        context_.display->ApplyZoomLevel(false);
    }
    double ZoomStepScale(int level) const override {
        return level >= 0 && level < display::kZoomSteps ? display::ZoomStepScales[static_cast<std::size_t>(level)] : 0;
    }
    int64_t Now() const override { return static_cast<int64_t>(std::time(nullptr)); }
    void Message(const std::string& caption, const std::string& text) override {
        owner_.messages.push_back(caption + ": " + text);
        syslog(LOG_INFO, "%s: %s", caption.c_str(), text.c_str());
        if (owner_.message) return owner_.message(caption, text);
        if (window) window->statusBar()->showMessage(InteractionText(caption + ": " + text));
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        if (owner_.askYesNo) return owner_.askYesNo(caption, text);
        return QMessageBox::question(window, InteractionText(caption), InteractionText(text)) == QMessageBox::Yes;
    }
    bool ShowChartPickReport(const GeoPoint& at, int) override {
        if (!context_.display || !context_.mainView) return false;
        int32_t x = 0, y = 0;
        if (!context_.mainView->ToScreen(at, &x, &y)) return false;
        return context_.display->PickAt(x, y);
    }
    // The query dialog of the user objects: name, texts, picture, route data.
    void ShowObjectQuery(const userobjects::ObjectRecord& r) override { ShowObjectQueryAt(r, -1, false); }
    void ShowObjectQueryAt(const userobjects::ObjectRecord& r, int index, bool legHit) override {
        auto* info = context_.windows
                         ? context_.windows->Get<userobjects::ui::ObjectInfoWindow>(mainwindow::windowname::kObjectInfo)
                         : nullptr;
        if (!info) {
            if (window) window->statusBar()->showMessage(QString("%1 %2").arg(r.id).arg(InteractionText(r.Name())));
            return;
        }
        userobjects::PickedItem item;
        item.object = r;
        // A waypoint of the primary route is shown as that waypoint; anything
        // else as the object itself.
        shell::R_typ& primary = context_.records.primaryRoute;
        const bool waypoint = r.type == userobjects::kRoute && r.id == primary.routeId && index >= 0 && !legHit;
        item.waypointIndex = waypoint ? index : 0;
        item.waypointNumber = waypoint ? index + 1 : 1;
        item.isWaypoint = waypoint;
        // "Query chart" asks the chart where the pick was made.
        item.at = shell::ChartPoint{owner_.state_.cursorGeo.lon, owner_.state_.cursorGeo.lat};
        info->ShowItem(item, &primary);
        info->show();
        info->raise();
    }
    void HideObjectQuery() override {
        if (context_.windows && context_.windows->IsRegistered(mainwindow::windowname::kObjectInfo))
            context_.windows->Hide(mainwindow::windowname::kObjectInfo);
    }
    void RefreshRouteTable() override { owner_.RefreshWaypointList(); }
    void RefreshRow(int index) override { owner_.RefreshWaypointRow(index); }
    // The safety check of the route worked on (the primary or the secondary).
    void StartRouteCheck() override {
        const shell::R_typ* route = context_.records.editedRoute;
        if (!route || !owner_.startRouteCheck) return;
        owner_.startRouteCheck(route == &context_.records.secondaryRoute ? 2 : 1);
    }
    // The route generation window's chart picks.
    void SpecifiedPosition(const GeoPoint& at) override {
        if (owner_.routeGeneration.specifiedPosition) owner_.routeGeneration.specifiedPosition(at);
    }
    void RestrictionLine(const GeoPoint& a, const GeoPoint& b) override {
        if (owner_.routeGeneration.restrictionLine) owner_.routeGeneration.restrictionLine(a, b);
        if (owner_.routeGeneration.updateStopButtons) owner_.routeGeneration.updateStopButtons();
    }
    bool DeleteRestrictionAtCursor(int x, int y) override {
        const bool deleted = owner_.routeGeneration.deleteRestriction && owner_.routeGeneration.deleteRestriction(x, y);
        if (owner_.routeGeneration.updateStopButtons) owner_.routeGeneration.updateStopButtons();
        return deleted;
    }
    // Screen points come from the picture on screen, which may not yet be
    // turned as far as asked.
    double DrawnChartRotation(const chart::view::ChartViewport& view) const override {
        const auto* map = dynamic_cast<const chart::view::MapView*>(&view);
        return map ? DrawnRotation(*map) : view.Rotation();
    }
    const shell::R_typ* PrimaryRoute() const override { return &context_.records.primaryRoute; }
    shell::R_typ* PrimaryRouteToChange() override { return &context_.records.primaryRoute; }
    bool RerouteRequested() const override {
        return context_.routeMonitor && context_.routeMonitor->state().offTrackAccepted;
    }
    std::vector<interaction::ScreenPoint> LabelPoints() const override {
        std::vector<interaction::ScreenPoint> points;
        if (context_.overlay)
            for (const overlay::InfoLabel& label : context_.overlay->InfoLabels()) points.push_back({label.x, label.y});
        return points;
    }
    bool AutopilotTrackMode() const override { return context_.records.ownShip.autopilotMode == 'T'; }
    // The route is changed as a copy while the autopilot steers along it.
    bool EditUnderTrackControl() const override { return owner_.state_.routeEditOnCopy; }
    // A key the function keyboard or a keypad types goes to the focused control.
    void SendKey(int virtualKey, bool up) override {
        QWidget* target = QApplication::focusWidget();
        if (!target && window) target = &window->ChartArea();
        if (!target) return;
        int key = 0;
        QString text;
        if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
            key = virtualKey;
            text = QChar(virtualKey);
        } else if (virtualKey == ' ' || virtualKey == '@' || virtualKey == '`') {
            key = virtualKey == ' ' ? Qt::Key_Space : virtualKey == '@' ? Qt::Key_At : Qt::Key_QuoteLeft;
            text = QChar(virtualKey);
        } else if (virtualKey >= interaction::vk::kF1 && virtualKey <= interaction::vk::kF12) {
            key = Qt::Key_F1 + (virtualKey - interaction::vk::kF1);
        } else {
            switch (virtualKey) {
                case interaction::vk::kBack: key = Qt::Key_Backspace; break;
                case interaction::vk::kTab: key = Qt::Key_Tab; break;
                case interaction::vk::kReturn: key = Qt::Key_Return; break;
                case interaction::vk::kEscape: key = Qt::Key_Escape; break;
                case interaction::vk::kCapital:
                    // The lock switches with the key going down; its release changes nothing.
                    if (!up) keyboard::ToggleCapsLock();
                    return;
                default: return;
            }
        }
        QKeyEvent event(up ? QEvent::KeyRelease : QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &event);
    }
    GeoPoint OwnShipPosition() const override {
        const auto& p = context_.records.ownShip.ownPosition;
        return GeoPoint{p.lon, p.lat};
    }
    bool OwnShipScreen(interaction::ScreenPoint* out) const override {
        if (!context_.records.ownShip.ownPositionValid || !context_.mainView) return false;
        return context_.mainView->ToScreen(OwnShipPosition(), &out->x, &out->y);
    }
    double OwnShipSpeed() const override { return context_.records.ownShip.sog; }
    bool PositionReceived() const override { return context_.records.ownShip.ownPositionValid; }
    // The bearing tool's bearings go to the bearing list, which then shows.
    void AddBearing(int kind, const GeoPoint& from, const GeoPoint& to) override {
        if (!context_.bridge) return;
        bridge::BearingInputs in;
        in.ownShip = from;
        in.cursor = to;
        in.markSecond = from;
        in.markFirst = to;
        in.headingDeg = context_.records.ownShip.heading;
        in.sogKn = context_.records.ownShip.sog;
        // The radar cursor is taken from the own ship's position.
        in.radarAntenna = from;
        in.radarBearing = context_.records.ownShip.cursorBearing;
        in.radarRange = context_.records.ownShip.cursorRange;
        context_.bridge->bearings().AddBearing(kind, 0, in);
        if (!context_.windows) return;
        context_.windows->Show(bridgewindow::kBearingList);
        if (auto* list = context_.windows->Find<bridge::ui::BearingListWindow>(bridgewindow::kBearingList))
            list->FillGrid();
    }
    // The radar cursor's range is 0 when no radar reports one (or it timed out).
    bool RadarCursorTarget(interaction::ScreenPoint* out) const override {
        const sensors::OwnShipState& own = context_.records.ownShip;
        if (own.cursorRange <= 0 || !own.ownPositionValid || !context_.mainView) return false;
        GeoPoint target;
        DirPosComputation(OwnShipPosition(), &target, deg2rad(own.cursorBearing), own.cursorRange / 100.0, 0);
        return context_.mainView->ToScreen(target, &out->x, &out->y);
    }
    bool CalculatorLopPage() const override {
        const auto* calc = context_.windows
                               ? context_.windows->Find<bridge::ui::CalculatorWindow>(bridgewindow::kCalculator)
                               : nullptr;
        return calc && calc->isVisible() && calc->LopPageActive();
    }
    void AddRadarLop() override {
        if (!context_.bridge) return;
        const sensors::OwnShipState& own = context_.records.ownShip;
        const bool second = context_.records.settings.radarCursor2 != 0;
        context_.bridge->AddRadarLop(OwnShipPosition(), own.cursorBearing, own.cursorRange, second ? "Radar 2" : "Radar 1");
        for (const char* panel : {"edCross", "EtaPanel", "CpaPanel", "pnBrgHint"}) SetShown(panel, false);
    }
    bool PlaceNameClick(const GeoPoint& at) override {
        const panels::PanelLibraries& panels = context_.sensors.panels;
        constexpr int kWaitsForPosition = 2;
        if (!panels.hasPlaceName() || panels.GetActive() != kWaitsForPosition) return false;
        panels.PutCursor(userobjects::ToStoreUnits(at.lon), userobjects::ToStoreUnits(at.lat));
        return true;
    }
    // The left click reaches the lights through the display's pointer; the right one comes here.
    bool ToggleLightSectorsAt(int mode, int x, int y) override {
        ProgramDisplay* display = context_.display;
        if (!display || display->Zoom().BandZoomStep > 13 || display->LightsOnScreen().empty()) return false;
        if (!display->SelectedLights().Toggle(display->LightsOnScreen(), static_cast<uint8_t>(mode), x, y))
            return false;
        if (window) window->Overlay().update();
        return true;
    }
    // The notices over the chart take a click first, whichever button.
    // A move arrow on the chart: the click centres the chart there.
    bool MoveCursorShown() const override { return context_.chartCursor && context_.chartCursor->MoveCursorShown(); }
    bool NoticeClick(int x, int y, interaction::MouseButton) override {
        if (!context_.display || !context_.display->Notices().Click(x, y)) return false;
        if (window) window->Overlay().update();
        return true;
    }
    // The other windows' click tools hang on the overlay's pointers by
    // name; the chart click offers each its turn.
    bool ToolClick(interaction::ClickTool tool, interaction::MouseButton button, int x, int y) override {
        if (!window) return false;
        mainwindow::ChartOverlay& overlay = window->Overlay();
        using interaction::ClickTool;
        switch (tool) {
            case ClickTool::kWindowPicks:
                if (button == interaction::MouseButton::kRight) return ReleaseToolPicks();
                // A manual update's vertex that follows the mouse is dropped
                // by the next left click, whatever lies under it.
                if (button == interaction::MouseButton::kLeft && ManualUpdateWindow() &&
                    ManualUpdateWindow()->HasSelectedVertex())
                    return overlay.ClickPointer(kManualUpdatePointer, x, y);
                return overlay.ClickPointer(kBridgePointer, x, y) || overlay.ClickPointer(kWeatherPointer, x, y);
            case ClickTool::kAioFeatures: return overlay.ClickPointer(kAioPointer, x, y);
            case ClickTool::kTideStations: return overlay.ClickPointer(kTidePointer, x, y);
            case ClickTool::kManualUpdate:
                if (button == interaction::MouseButton::kLeft) return overlay.ClickPointer(kManualUpdatePointer, x, y);
                return button == interaction::MouseButton::kRight && ManualUpdateRightClick(x, y);
            case ClickTool::kCurvedEbl:
                return button == interaction::MouseButton::kLeft && overlay.ClickPointer(kCurvedEblPointer, x, y);
            case ClickTool::kRendezvous:
                return button == interaction::MouseButton::kLeft && overlay.ClickPointer(kRendezvousPointer, x, y);
            case ClickTool::kOtherTools:
                for (const std::string& name : overlay.PointerNames())
                    if (!IsRoutedPointer(name) && overlay.ClickPointer(name, x, y)) return true;
                return false;
        }
        return false;
    }
    // The vertex picked on the update's metrics page follows the cursor.
    bool ManualUpdateDrag(const GeoPoint& at) override {
        manualupdate::ui::ManualUpdateWindow* update = ManualUpdateWindow();
        if (!update || !update->HasSelectedVertex()) return false;
        update->MetricsMapDrag(at);
        return true;
    }
    bool AutoReleasesOnClick() const override {
        const QWidget* button = window ? window->findChild<QWidget*>("AutoBtn") : nullptr;
        return button && button->property(kAutoPicture).toInt() == kAutoReleasingPicture;
    }
    // While the weather shows on the chart with its graph open, a click pins
    // the graph to the clicked place, now the chart's centre: "Cursor Pos"
    // falls back to "Map Center".
    void WeatherGraphAtClick(const GeoPoint& at) override {
        if (!window || !context_.weatherDisplay || !context_.weatherDisplay->IsShown()) return;
        auto* weather = window->findChild<weather::WeatherWindow*>();
        if (!weather || !weather->isVisible() || !weather->GraphShown()) return;
        using Graph = weather::WeatherWindow;
        if (weather->GraphTypeShown() == Graph::kCursorPos) {
            weather->graphTypeBox()->setCurrentIndex(Graph::kMapCentre);
            weather->GraphTypeChanged();
        }
        if (weather->GraphTypeShown() == Graph::kMapCentre) weather->ShowGraphAtPosition(nrm2deg(at.lat), nrm2deg(at.lon));
    }
    bool AddChartBase(std::string_view name) override {
        if (!context_.chartManager) return false;
        context_.chartManager->AddBase(std::string(name));
        return context_.chartManager->HasBase(std::string(name));
    }
    bool RemoveChartBase(std::string_view name) override {
        if (!context_.chartManager || !context_.chartManager->HasBase(std::string(name))) return false;
        context_.chartManager->RemoveBase(std::string(name));
        return !context_.chartManager->HasBase(std::string(name));
    }
    void ShowScreenTestPatch(int patch) override {
        if (!window) return;
        if (!owner_.screenTest_) owner_.screenTest_ = new interaction::ui::ScreenTestPanel(window);
        if (patch < 0 || patch > 4 || !context_.display) return owner_.screenTest_->ShowSquare(QColor());
        const display::OverlayColours& c = context_.display->Colours();
        const uint32_t colours[] = {0, c.CHWHT, c.CHMGF, c.CHYLW, c.BKAJ2};
        owner_.screenTest_->ShowSquare(interaction::ui::FromPaletteColour(colours[patch]));
    }
    // A target under the click goes to the target dialog; without display
    // buttons of its own the window shows every kind of target.
    bool TargetClick(int x, int y) override {
        if (!context_.targets) return false;
        return context_.targets->ClickAt(x, y, IsDown("AisBtn"), IsDown("Arpa1Btn"), IsDown("Arpa2Btn"));
    }
    int SelectedTarget() const override { return context_.targets ? context_.targets->dialog().selectedTarget : -1; }
    void ShowOwnShipTarget() override {
        if (context_.targets) context_.targets->ShowOwnShip();
    }
    // A NAVTEX position under the click opens its message in the NAVTEX window.
    bool NavtexClick(int x, int y) override {
        if (!window || !context_.mainView || context_.records.navtex.empty()) return false;
        auto* navtex = window->findChild<weather::NavtexWindow*>();
        const bool button = window->WindowControls().Has("NavtexBtn") && window->WindowControls().IsChecked("NavtexBtn");
        if (!navtex || !overlay::NavtexMarkersShown(context_.records.settings.showNavtex != 0, button,
                                                    owner_.state_.zoomLevel, navtex->isVisible()))
            return false;
        chart::view::MapView& view = *context_.mainView;
        const int slot = interaction::PickNavtexAt(context_.records.navtex, lastNavtexPick_, x, y,
                                                   [&view](int32_t lon, int32_t lat, int* sx, int* sy) {
                                                       int32_t px = 0, py = 0;
                                                       if (!view.ToScreen(GeoPoint{lon, lat}, &px, &py)) return false;
                                                       *sx = px;
                                                       *sy = py;
                                                       return true;
                                                   });
        if (slot < 0) return false;
        lastNavtexPick_ = slot;
        navtex->show();
        navtex->raise();
        navtex->RefreshList();
        const auto& rows = navtex->list().rows();
        const int count = std::min<int>(300, static_cast<int>(rows.size()));
        for (int row = 0; row < count; ++row) {
            if (rows[static_cast<std::size_t>(row)].slot != slot) continue;
            navtex->grid()->clearSelection();
            navtex->grid()->selectRow(row);
            navtex->SelectRow(row);
            break;
        }
        return true;
    }
    std::string Focused() const override {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : std::string();
    }

private:
    // The pointers the chart click offers a click to at their own places;
    // the display's pointer is not asked (its notices, chart pick and light
    // sectors are the click's own steps).
    static constexpr const char* kDisplayPointer = "notices";
    static constexpr const char* kBridgePointer = "bridge tools";
    static constexpr const char* kWeatherPointer = "weather";
    static constexpr const char* kAioPointer = "aio";
    static constexpr const char* kTidePointer = "tides";
    static constexpr const char* kManualUpdatePointer = "manualupdate";
    static constexpr const char* kCurvedEblPointer = "curved ebl";
    static constexpr const char* kRendezvousPointer = "rendezvous";
    static bool IsRoutedPointer(const std::string& name) {
        for (const char* routed : {kDisplayPointer, kBridgePointer, kWeatherPointer, kAioPointer, kTidePointer,
                                   kManualUpdatePointer, kCurvedEblPointer, kRendezvousPointer})
            if (name == routed) return true;
        return false;
    }
    manualupdate::ui::ManualUpdateWindow* ManualUpdateWindow() const {
        return context_.windows
                   ? context_.windows->Find<manualupdate::ui::ManualUpdateWindow>(mainwindow::windowname::kManualUpdate)
                   : nullptr;
    }
    // A right click on the update's metrics page removes its selected vertex.
    // A right click releases the bearing list's re-anchor (its one latching
    // button) and the calculator's move and re-anchor buttons.
    bool ReleaseToolPicks() {
        if (!context_.bridge || !context_.windows) return false;
        bool released = false;
        if (auto* list = context_.windows->Find<bridge::ui::BearingListWindow>(bridgewindow::kBearingList);
            list && list->ReAnchorDown()) {
            for (QAbstractButton* b : list->findChildren<QAbstractButton*>())
                if (b->isCheckable()) b->setChecked(false);
            context_.bridge->bearings().picked = -1;
            released = true;
        }
        if (context_.bridge->lops().IsLopEditActive()) {
            context_.bridge->lops().ReleaseMoveButtons(false);
            if (auto* calc = context_.windows->Find<bridge::ui::CalculatorWindow>(bridgewindow::kCalculator))
                calc->RefreshLops();
            released = true;
        }
        if (released) PaintOverlay();
        return released;
    }
    bool ManualUpdateRightClick(int x, int y) {
        manualupdate::ui::ManualUpdateWindow* update = ManualUpdateWindow();
        GeoPoint at;
        if (!update || !context_.mainView || !context_.mainView->ToGeo(x, y, &at)) return false;
        if (!update->MetricsMapClick(1, at, x, y)) return false;
        if (window) window->Overlay().update();
        return true;
    }

    ProgramInteraction& owner_;
    ProgramContext& context_;
    // The target display buttons start down: the overlay draws every target.
    std::set<std::string> down_{"AisBtn", "Arpa1Btn", "Arpa2Btn"}, shown_;
    int lastNavtexPick_ = -1;
};

ProgramInteraction::ProgramInteraction(ProgramContext& context) : context_(context) {}

interaction::ChartHost& ProgramInteraction::HostRef() const { return *host_; }

ProgramInteraction::~ProgramInteraction() { Stop(); }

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
    host_ = std::make_unique<Host>(*this, context_);
    host_->window = &window;
    Sync();
    clicks_ = std::make_unique<interaction::ChartClickHandler>(state_, store, view, *host_);
    clicks_->auxText = [this](int number) { return auxText ? auxText(number) : std::string(); };
    clicks_->endRouteMonitoring = [this] {
        if (!context_.routeMonitor) return true;
        return context_.routeMonitor->EndMonitoring([this] { return host_->AskYesNo("???", clicks_->auxText(17)); });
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
        context_.userObjects->trackTool = [this](userobjects::ui::TrackToolMode mode) {
            using userobjects::ui::TrackToolMode;
            state_.trackCutMode = mode == TrackToolMode::kCut;
            state_.trackColourMode = mode == TrackToolMode::kColour;
            if (state_.trackColourMode) state_.trackColour = context_.userObjects->TrackSettings()->colourCode;
            if (mode == TrackToolMode::kDelete) state_.deleteMode = 1;
            else if (state_.deleteMode == 1) state_.deleteMode = 0;
            if (mode == TrackToolMode::kSelect) state_.selectMode = 1;
            host_->SetDown("TrackBtn", true);
            state_.redrawRequested = true;
        };
        context_.userObjects->endChartPick = [this] {
            if (state_.selectMode == 1 || state_.selectMode == 3) state_.selectMode = 0;
        };
        context_.userObjects->releaseTrackTool = [this] {
            state_.trackCutMode = state_.trackColourMode = false;
            if (state_.deleteMode == 1) state_.deleteMode = 0;
            if (state_.selectMode == 1) state_.selectMode = 0;
            host_->SetDown("TrackBtn", false);
            state_.redrawRequested = true;
        };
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
        return context_.routeMonitor->EndMonitoring([this] { return host_->AskYesNo("???", commands_->auxText(17)); });
    };
    commands_->slotSelected = [this](int slot) {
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
        if (context_.routeMonitor) context_.routeMonitor->Activate();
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
        QWidget* panel = window_ ? window_->findChild<QWidget*>(QStringLiteral("ServiceModePanel")) : nullptr;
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

    // The keypads and the tap timing of the function keys, every 20 ms.
    keypadPoll_.setInterval(20);
    connect(&keypadPoll_, &QTimer::timeout, this, [this] { PollKeypads(); });
    keypadPoll_.start();

    // The edit tool bars and their commands, handed here by name; the
    // mariner objects window opens the symbol and line tool bars.
    context_.interaction = this;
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
            if (context_.userObjects->requestRedraw) context_.userObjects->requestRedraw(1);
        };
        // Select line: the chart picks lines and the lines are listed by name.
        objects->selectLine = [this] {
            state_.selectMode = 3;
            context_.userObjects->OpenWindow(QStringLiteral("lines"));
            if (context_.userObjects->requestRedraw) context_.userObjects->requestRedraw(1);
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
        if (auto* button = window.findChild<QAbstractButton*>(name))
            connect(button, &QAbstractButton::toggled, this, [this, field = member, painter](bool down) {
                context_.records.settings.*field = down ? 1 : 0;
                if (painter && field == &shell::SettingsRecord::symbBtnDown) painter->env.symbolButtonDown = down;
                state_.redrawRequested = true;
            });

    // The waypoint list of the route being worked on.
    if (context_.windows && !context_.windows->IsRegistered(kWaypointListName)) {
        context_.windows->Register(kWaypointListName, [this] {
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
                const QWidget* bar = window_->findChild<QWidget*>("LineBar");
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

void ProgramInteraction::PollKeypads() {
    if (!functionKeys_) return;
    Sync();
    functionKeys_->Tick();
    const panels::PanelLibraries& panels = context_.sensors.panels;
    // A bounded number per pad and tick: a stuck pad cannot hold the main thread.
    constexpr int kMaxKeysPerTick = 16;
    for (int pad = 1; pad <= 2; ++pad) {
        if (!panels.hasKeypad(pad)) continue;
        for (int i = 0; i < kMaxKeysPerTick; ++i) {
            const auto status = static_cast<uint32_t>(panels.KeypadStatus(pad));
            if (!functionKeys_->HandleKeypadKey(pad, status,
                                                (status & 0x200) ? static_cast<uint32_t>(panels.KeypadKey(pad)) : 0))
                break;
        }
    }
    WriteBackMonitoring();
}

void ProgramInteraction::HandleFunctionKey(int code) {
    if (!functionKeys_) return;
    Sync();
    functionKeys_->HandleFunctionKey(code);
    WriteBackMonitoring();
    if (window_) window_->Overlay().update();
}

void ProgramInteraction::Stop() {
    keypadPoll_.stop();
    if (context_.interaction == this) context_.interaction = nullptr;
    if (context_.userObjects) {
        context_.userObjects->trackTool = nullptr;
        context_.userObjects->releaseTrackTool = nullptr;
    }
    if (!window_) return;
    window_->ChartArea().removeEventFilter(this);
    window_->Overlay().Remove(kInteractionLayerName);
    // The waypoint list calls back here: it goes first.
    if (context_.windows && context_.windows->IsRegistered(kWaypointListName)) {
        if (auto* list = context_.windows->Find<interaction::ui::WaypointListWindow>(kWaypointListName))
            list->closed = nullptr;
        context_.windows->Unregister(kWaypointListName);
    }
    if (context_.windows) context_.windows->Unregister(mainwindow::windowname::kPointList);
    delete screenTest_;
    screenTest_ = nullptr;
    dialog_.reset();
    window_ = nullptr;
}

void ProgramInteraction::WatchVolumes(ProgramChartInstaller& installer) {
    installer.volumesChanged = [this] { VolumesChanged(); };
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

bool ProgramInteraction::RunCommand(const std::string& name) {
    if (!commands_) return false;
    interaction::EditCommands& c = *commands_;
    Sync();
    // A new symbol or line must pass the display window of the objects.
    if ((name == "sy_drawExecute" || name == "LiDrawExecute") && context_.userObjects &&
        context_.userObjects->painter()) {
        userobjects::ObjectFilter& filter = context_.userObjects->painter()->env.objects;
        interaction::KeepNewObjectsShown(filter.from, filter.to, &filter.after, host_->Now());
    }
    if (name == "RtDrawExecute")
        c.RtDrawExecute(true);
    else if (name == "RtDrawPlusExecute")
        c.RtDrawPlusExecute(true);
    else if (name == "RtEditExecute")
        c.RtEditExecute(true);
    else if (name == "RtOkExecute")
        c.RtOkExecute(true);
    else if (name == "RtDelExecute")
        c.RtDelExecute(true);
    else if (name == "RtSelectExecute") {
        c.RtSelectExecute(true);
        ShowRouteListForPick();
    }
    else if (name == "btnRtBackExecute")
        c.btnRtBackExecute();
    else if (name == "btnRtUndoClick")
        c.btnRtUndoClick();
    else if (name == "sy_drawExecute")
        c.sy_drawExecute();
    else if (name == "sy_editExecute")
        c.sy_editExecute();
    else if (name == "sy_delExecute")
        c.sy_delExecute();
    else if (name == "SyOkExecute")
        c.SyOkExecute();
    else if (name == "LiDrawExecute")
        c.LiDrawExecute();
    else if (name == "LiEditExecute")
        c.LiEditExecute();
    else if (name == "LiDdelExecute")
        c.LiDdelExecute();
    else if (name == "LiOkExecute")
        c.LiOkExecute();
    else if (name == "btnRtIndexExecute")
        c.btnRtIndexExecute(true);
    else if (name == "Rt1Execute")
        c.Rt1Execute();
    else if (name == "Rt2Execute")
        c.Rt2Execute();
    else if (name == "RtSwapExecute")
        c.RtSwapExecute();
    else if (name == "RtAddExecute") {
        c.RtAddExecute(true);
        ShowRouteListForPick();
    }
    else if (name == "RtCopyExecute")
        c.RtCopyExecute();
    else if (RunToolbarCommand(name)) {
    } else if (name == "RtCalcExecute") {
        ToggleWaypointList();
    } else if (name == "RtSarExecute") {
        const bool shown = context_.routePlanning && context_.routePlanning->ToggleSar();
        SetButtonDown("btnSar", shown);
        // The pattern is an edit in progress while the dialog is up.
        if (shown) state_.editActive = true;
    } else if (name == "btnPositionClick") {
        if (!dialog_) return true;
        const bool show = !dialog_->isVisible();
        dialog_->setVisible(show);
        host_->SetDown("btnPosition", show);
    } else if (name == "EnterServiceMode") {
        if (service_) service_->EnterServiceMode();
        ServiceModeChecked();
    } else if (name == "LeaveServiceMode") {
        if (service_) service_->LeaveServiceMode();
        ServiceModeChecked();
    } else if (RunKeyCommand(name)) {
    } else {
        return false;
    }
    // A finished, reversed, restored or swapped route is the one the
    // autosave file must hold.
    static constexpr std::string_view kRouteChanges[] = {"RtOkExecute", "btnRtBackExecute", "btnRtUndoClick",
                                                        "RtSwapExecute"};
    if (routeEdited && std::find(std::begin(kRouteChanges), std::end(kRouteChanges), name) != std::end(kRouteChanges))
        routeEdited();
    WriteBackMonitoring();
    RefreshWaypointList();
    if (window_) window_->Overlay().update();
    return true;
}

void ProgramInteraction::AutoHideEdges(QPoint at) {
    mainwindow::Controls& controls = window_->WindowControls();
    const auto ticked = [&controls](const char* name) { return controls.Has(name) && controls.IsChecked(name); };
    interaction::EdgeLayout layout;
    layout.hideToolbar = ticked("ckHide");
    layout.hideSideToolbar = ticked("ckHide2");
    layout.hidePanel = ticked("ckHideX");
    if (!layout.hideToolbar && !layout.hideSideToolbar && !layout.hidePanel) return;
    QWidget* toolBar1 = window_->findChild<QWidget*>("ToolBar1");
    QWidget* toolBar2 = window_->findChild<QWidget*>("ToolBar2");
    QWidget* mainPanel = window_->findChild<QWidget*>("MainPanel");
    QWidget* slavePanel = window_->findChild<QWidget*>("SlavePanel");
    QWidget* logo = window_->findChild<QWidget*>("pnLogo");
    layout.sideToolbarLayout = !toolBar1 && toolBar2;
    // Their far edges in the window (a menu bar may stand above the top one).
    layout.toolBar1Height = toolBar1 ? toolBar1->geometry().bottom() + 1 : 0;
    layout.toolBar1Shown = toolBar1 && toolBar1->isVisible();
    layout.toolBar2Width = toolBar2 ? toolBar2->geometry().right() + 1 : 0;
    layout.toolBar2Shown = toolBar2 && toolBar2->isVisible();
    layout.mainPanelShown = mainPanel && mainPanel->isVisible();
    // An alert not yet acknowledged is being indicated: the side panel stays.
    if (const alerts::AlarmManager* alerts = context_.alerts ? context_.alerts->manager() : nullptr) {
        int32_t key = 0, code = 0;
        layout.alarmIndicated = alerts->GetTopUnacknowledged(&key, &code);
    }
    layout.trackControlEngaged = host_->AutopilotTrackMode();
    layout.screenWidth = window_->width();
    layout.screenHeight = window_->height();
    // Without the stand-in panel the side panel never hides.
    if (!mainPanel || !slavePanel) layout.hidePanel = false;
    const interaction::EdgeChanges changes = interaction::EdgeAutoHide(layout, at.x(), at.y());
    if (!changes.Any()) return;
    const auto apply = [](QWidget* widget, const std::optional<bool>& shown) {
        if (widget && shown) widget->setVisible(*shown);
    };
    apply(toolBar1, changes.toolBar1);
    apply(toolBar2, changes.toolBar2);
    apply(logo, changes.logo);
    apply(mainPanel, changes.mainPanel);
    apply(slavePanel, changes.slavePanel);
    if (changes.slavePanelToTop && slavePanel) slavePanel->move(slavePanel->x(), layout.toolBar1Height);
}

// A stored route is picked on the chart or by name: the route list opens
// with the routes while the pick lasts and goes when it ends.
void ProgramInteraction::ShowRouteListForPick() {
    if (!context_.userObjects) return;
    if (state_.selectMode == 2) {
        context_.userObjects->OpenWindow(QStringLiteral("routes"));
    } else if (context_.windows) {
        context_.windows->Hide(mainwindow::windowname::kRouteList);
    }
}

void ProgramInteraction::ToggleWaypointList() {
    if (!context_.windows || !context_.windows->IsRegistered(kWaypointListName)) return;
    const QWidget* shown = context_.windows->Find(kWaypointListName);
    const bool show = !(shown && shown->isVisible());
    if (show) {
        context_.windows->Show(kWaypointListName);
        RefreshWaypointList();
    } else {
        context_.windows->Hide(kWaypointListName);
    }
    SetButtonDown("btnCalcRt", show);
}

void ProgramInteraction::ChooseEtaCheckPoint(int point) {
    Sync();
    interaction::InteractionState& s = state_;
    if (s.toWaypoint == -1) s.toWaypoint = s.fromWaypoint;
    interaction::EtaCheckClick(point, &s.etaCheckFrom, &s.etaCheckTo, s.fromWaypoint, s.toWaypoint);
    if (host_) host_->SetShown("pnChkWp", s.etaCheckFrom != -1 && s.etaCheckTo != -1);
    s.redrawRequested = true;
    WriteBackMonitoring();
    if (window_) window_->Overlay().update();
}

bool ProgramInteraction::StoreSarObject(const std::vector<GeoPoint>& points, bool route, int colour) {
    if (!clicks_ || points.size() < 2 || points.size() > static_cast<size_t>(shell::kRouteMaxWaypoints)) return false;
    Sync();
    interaction::InteractionState& s = state_;
    // Stored as drawing stores them, on a scratch route: the routes in use stay as they are.
    auto scratch = std::make_unique<shell::R_typ>();
    shell::R_typ* const edited = s.editedRoute;
    const int pointCount = s.pointCount;
    const int32_t objectId = s.editedObjectId;
    const int lineType = s.lineType;
    const int lineColour = s.lineColour;
    s.editedRoute = scratch.get();
    s.lineType = 0;
    s.lineColour = std::clamp(colour, 1, 6);
    bool stored = true;
    for (size_t i = 0; i < points.size() && stored; ++i) {
        s.pointCount = static_cast<int>(i) + 1;
        stored = clicks_->editor().CreateUserObjectAt(
            points[i], (route ? interaction::kCreateRoute : interaction::kCreateLine) + interaction::kSarOffset, false);
    }
    s.editedRoute = edited;
    s.pointCount = pointCount;
    s.editedObjectId = objectId;
    s.lineType = lineType;
    s.lineColour = lineColour;
    s.redrawRequested = true;
    if (window_) window_->Overlay().update();
    return stored;
}

void ProgramInteraction::SyncPointList() {
    userobjects::PointListTarget& t = pointListTarget_;
    t.route = state_.lineEditMode < 2;
    t.activeRoute = context_.records.editedRoute;
    t.selectedLine = &state_.editedObjectId;
    t.lineColourCode = state_.lineColour;
    t.newObjectPointCount = &state_.pointCount;  // the points of the object being drawn so far
    t.routeSync = context_.userObjects && context_.userObjects->store() && context_.userObjects->store()->routeSync;
}

void ProgramInteraction::RefreshWaypointList() {
    SyncPointList();
    if (auto* points = context_.windows ? context_.windows->Find<userobjects::ui::PointListWindow>(
                                              mainwindow::windowname::kPointList)
                                        : nullptr;
        points && points->isVisible())
        points->Refill();

    auto* list = context_.windows ? context_.windows->Find<interaction::ui::WaypointListWindow>(kWaypointListName)
                                  : nullptr;
    shell::R_typ* route = context_.records.editedRoute;
    if (!route) return;
    if (context_.routePlanning)
        context_.routePlanning->RefreshRouteTable(*route, list);
    else if (list && list->isVisible())
        list->ShowRoute(*route);
}

void ProgramInteraction::RefreshWaypointRow(int index) {
    shell::R_typ* route = context_.records.editedRoute;
    auto* list = context_.windows ? context_.windows->Find<interaction::ui::WaypointListWindow>(kWaypointListName)
                                  : nullptr;
    if (!route || !list || !list->isVisible()) return;
    if (context_.routePlanning) context_.routePlanning->RefreshRow(*route, index, list);
    else list->RefreshRow(*route, index);
}

bool ProgramInteraction::RunToolbarCommand(const std::string& name) {
    if (!toolbars_) return false;
    interaction::ToolbarCommands& t = *toolbars_;
    // Handler names that end in a number or a colour.
    const auto numbered = [&name](std::string_view prefix, std::string_view suffix, int* n) {
        if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size())
            return false;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *n);
        return ec == std::errc() && end == digits.data() + digits.size();
    };
    const auto colour = [&name](std::string_view prefix) {
        for (int i = 0; i < 6; ++i)
            if (name == std::string(prefix) + interaction::kColourNames[i] + "Execute") return i + 1;
        return 0;
    };
    int n = 0;
    if (name == "RouteExecute") {
        t.RouteExecute(true);
        RefreshDataPanel();
    } else if (name == "TrackExecute") {
        t.TrackExecute();
        RefreshDataPanel();
    } else if (name == "SymbolExecute") {
        t.SymbolExecute();
        RefreshDataPanel();
    } else if (name == "ToolsExecute") {
        t.ToolsExecute();
    } else if (name == "SyChange") {
        t.SyChange();
    } else if (numbered("SyBtn", "Click", &n)) {
        if (n <= 4) {
            t.MarkButton(n);
        } else {
            t.PictureButton(n);
        }
    } else if (numbered("SymbSel", "Click", &n)) {
        t.SelectPicture(n);
        // The picture of each button is kept with the settings.
        const int tag = t.symbolButtonTag;
        if (tag >= interaction::kFirstPictureButton && tag <= interaction::kLastPictureButton)
            context_.records.settings.symbImage[tag - 1] =
                static_cast<uint8_t>(t.pictureOfButton[static_cast<std::size_t>(tag - interaction::kFirstPictureButton)]);
    } else if (const int sy = colour("Sy"); sy != 0) {
        t.SymbolColour(sy);
    } else if (const int li = colour("Li"); li != 0) {
        t.LineColour(li);
    } else if (name == "LiLineExecute" || name == "LiPolyExecute" || name == "LiCircleExecute" ||
               name == "LiRrectExecute" || name == "btnPosLineClick" || name == "btnCurrent1Click" ||
               name == "btnCurrent2Click") {
        static constexpr const char* kKinds[] = {"LiLineExecute",   "LiPolyExecute",    "LiCircleExecute",
                                                 "LiRrectExecute",  "btnPosLineClick",  "btnCurrent1Click",
                                                 "btnCurrent2Click"};
        for (int kind = 0; kind < 7; ++kind)
            if (name == kKinds[kind]) t.LineKind(kind);
    } else if (name == "btnLiListClick") {
        t.btnLiListClick();
    } else if (name == "btnEditSymbClick") {
        t.EditSymbols();
    } else if (name == "btnEditLineClick") {
        t.EditLines();
    } else {
        return false;
    }
    return true;
}

void ProgramInteraction::SwitchAutoPicture() {
    if (!window_) return;
    auto* first = window_->findChild<QAbstractButton*>("AutoBtn");
    const bool releasing = first && first->property(kAutoPicture).toInt() == kAutoReleasingPicture;
    const int picture = releasing ? kAutoFollowingPicture : kAutoReleasingPicture;
    for (const char* name : {"AutoBtn", "AutoBtn2"})
        if (auto* button = window_->findChild<QAbstractButton*>(name)) {
            button->setProperty(kAutoPicture, picture);
            // Seen on the button: the releasing picture is underlined.
            QFont font = button->font();
            font.setUnderline(picture == kAutoReleasingPicture);
            button->setFont(font);
        }
}

void ProgramInteraction::HookAutoButtons() {
    if (!window_) return;
    for (const char* name : {"AutoBtn", "AutoBtn2"})
        if (auto* button = window_->findChild<QAbstractButton*>(name); button && !button->property(kAutoPicture).isValid()) {
            button->setProperty(kAutoPicture, kAutoFollowingPicture);
            button->installEventFilter(this);
        }
}

void ProgramInteraction::FollowBearingHint() {
    const bool on = ButtonDown("BearingBtn");
    if (on == bearingHintShown_ || !window_) return;
    bearingHintShown_ = on;
    auto* hint = window_->findChild<MouseHintPanel*>("pnBrgHint");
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

void ProgramInteraction::ForwardedKey(const QKeyEvent& key) {
    const int virtualKey = ChartVirtualKey(key);
    if (!keys_ || virtualKey == 0) return;
    Sync();
    keys_->KeyDown(false, virtualKey, InteractionShift(key.modifiers()));
    WriteBackMonitoring();
    if (window_) window_->Overlay().update();
}

bool ProgramInteraction::MainWindowKey(const QKeyEvent& key) {
    const int virtualKey = ChartVirtualKey(key);
    if (!keys_ || !window_ || virtualKey == 0) return false;
    Sync();
    const bool used = keys_->KeyDown(true, virtualKey, InteractionShift(key.modifiers()));
    WriteBackMonitoring();
    window_->Overlay().update();
    return used;
}

bool ProgramInteraction::eventFilter(QObject* watched, QEvent* event) {
    if (window_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        (watched->objectName() == QLatin1String("AutoBtn") || watched->objectName() == QLatin1String("AutoBtn2"))) {
        SwitchAutoPicture();
        return true;
    }
    if (!window_ || watched != &window_->ChartArea()) return QObject::eventFilter(watched, event);
    Sync();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {  // the second press of a quick pair is a press too
            const auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = e->position().toPoint();
            // The chart click owns every press; it offers the other tools
            // their turn in its chain.
            const interaction::MouseButton button = e->button() == Qt::RightButton ? interaction::MouseButton::kRight
                                                    : e->button() == Qt::MiddleButton
                                                        ? interaction::MouseButton::kMiddle
                                                        : interaction::MouseButton::kLeft;
            mouse_->MouseDown(button, p.x(), p.y());
            WriteBackMonitoring();
            RefreshWaypointList();
            window_->Overlay().update();
            return true;
        }
        case QEvent::MouseButtonRelease: mouse_->MouseUp(); return true;
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            mouse_->MouseMove(p.x(), p.y());
            AutoHideEdges(window_->ChartArea().mapTo(window_, p));
            return false;  // the overlay's pointers follow the mouse too
        }
        case QEvent::Wheel: {
            const auto* e = static_cast<QWheelEvent*>(event);
            keys_->Wheel(e->angleDelta().y(), InteractionShift(e->modifiers()));
            return true;
        }
        case QEvent::KeyPress: return MainWindowKey(*static_cast<QKeyEvent*>(event));
        default: return QObject::eventFilter(watched, event);
    }
}

}  // namespace pelvo3
