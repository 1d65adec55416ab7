#pragma once

// The main window as the interaction sees it: the interaction's host, made
// and owned by ProgramInteraction; the parts of the interaction spread over
// several files include it. Main thread only.

#include "programs/pelvo3/frame/program_interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <algorithm>
#include <charconv>
#include <signal.h>
#include <syslog.h>

#include "chart/view/map_view.h"
#include "display/zoom_steps.h"
#include "interaction/chart_click.h"
#include "interaction/route_loading.h"
#include "mainwindow/commands/data_transfer.h"
#include "userobjects/ui/past_tracks_window.h"
#include "interaction/ui/screen_test_panel.h"
#include "display/overlay_colours.h"
#include "interaction/virtual_keys.h"
#include "mainwindow/chart_overlay.h"
#include "manualupdate/ui/manual_update_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/panels/panel_libraries.h"
#include "programs/pelvo3/alerts/program_acknowledge.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "bridge/ui/autopilot_window.h"
#include "platform/instruments/instruments.h"
#include "bridge/ui/bearing_list_window.h"
#include "bridge/ui/calculator_window.h"
#include "platform/geodesy/geodesy.h"
#include "platform/keyboard/caps_lock.h"
#include "shell/globals.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/zoom_control.h"
#include "display/light_sectors.h"
#include "display/notice_manager.h"
#include "chart/manager/map_manager.h"
#include "shell/settings_block.h"
#include "interaction/chart_picks.h"
#include "overlay/chart_notices.h"
#include "weather/ui/navtex_window.h"
#include "weather/ui/weather_window.h"
#include "sensors/own_ship.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/object_info.h"
#include <QComboBox>
#include <QStatusBar>
#include "interaction/ui/position_dialog.h"
#include "programs/pelvo3/context/program_chart_cursor_choice.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "routemonitor/monitor_types.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "targets/target_dialog_state.h"
#include "weather/weather_manager2.h"
#include <QTableWidget>
#include "chart/view/widget/map_view_widget.h"

namespace pelvo3 {

inline QString InteractionText(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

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
        static constexpr std::pair<std::string_view, std::string_view> kRegisteredNames[] = {
            {"WpDlg", kWaypointListWindow},
            {"AutopilotPanel", bridgewindow::kAutopilot},
            {"LineList", mainwindow::windowname::kPointList},
            {"DbObj", mainwindow::windowname::kRouteList},
            {"CRoutesDlg", "TCRoutesDlg"},
            // The route-check results: the route commands hide them.
            {"DangerResults", mainwindow::windowname::kDangerResults},
        };
        for (const auto& [shortName, registered] : kRegisteredNames)
            if (w == shortName) return registered;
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
        DisplayControl* display = context_.display;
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
        const QWidget* button = window ? shell::NamedChild<QWidget*>(*window, "AutoBtn") : nullptr;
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

}  // namespace pelvo3
