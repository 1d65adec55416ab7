#include "programs/pelvo3/display/program_display.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "chart/manager/map_manager.h"
#include "chart/manager/map_view_initial_values.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_danger_checks.h"
#include "alerts/alarm_manager.h"
#include "display/display_times.h"
#include "alerts/ui/route_check_window.h"
#include "programs/pelvo3/display/program_display_detail.h"
#include "platform/win/ole_date.h"
#include "shell/text/ship_time.h"
#include "shell/globals.h"
#include "display/highlight_notices.h"
#include "display/ui/legend_window.h"
#include "mainwindow/commands/chart_settings_page.h"
#include "display/ui/view_groups_dlg.h"
#include "platform/chartsdk/chart_versions.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/language/message_box.h"
#include "mainwindow/controls.h"
#include "display/zoom_steps.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_console.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_route_planner.h"
#include "routeplanning/route_times.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/display/program_symbols.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "display/ui/chart_settings_panel.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

// The chart views as the zoom sees them. Without a mini view its scale
// requests succeed without effect.
class MainViewZoom : public display::ZoomViews {
public:
    // moved: set to whether the main view's scale changed (a view asked for
    // the scale it has draws nothing).
    MainViewZoom(chart::view::MapView* view, chart::view::MapView* mini, bool* moved)
        : view_(view), mini_(mini), moved_(moved) {}
    bool Ready() const override { return view_ && view_->IsReady() && (!mini_ || mini_->IsReady()); }
    bool SetMainScale(double scale, uint32_t queryScale) override {
        const double before = view_->Scale();
        const bool ok = view_->SetScale(scale, queryScale);
        if (moved_) *moved_ = ok && view_->Scale() != before;
        return ok;
    }
    bool SetMiniScale(double scale) override { return !mini_ || mini_->SetScale(scale); }
    double VisibleHeightNm() override {
        GeoRect area;
        if (!view_->GetVisibleGeoRect(&area)) return 0;
        double distance = 0;
        InvPosComputation(GeoPoint{area.west, area.north}, GeoPoint{area.west, area.south}, &distance, nullptr);
        return distance;
    }

private:
    chart::view::MapView* view_;
    chart::view::MapView* mini_;
    bool* moved_;
};

// The main window's mini-map box, when its layout has one.
constexpr char kMiniMapBox[] = "MiniBox";

}  // namespace

ProgramDisplay::ProgramDisplay(ProgramContext& context, ProgramViewGroups& viewGroups)
    : context_(context), viewGroups_(viewGroups), viewGroupsModel_(viewGroups.Tables(), configs_) {
    context_.display = this;
    context_.services.chartInformation = this;
    context_.services.pictures = this;
    context_.services.chartsInUse = this;
    context_.services.objectInspection = this;
    // The viewing-groups window applies its own clicks; a setting that
    // switched groups shows in it at once.
    configs_.viewGroupsClickInProgress = [this] { return viewGroupsModel_.ClickInProgress(); };
    configs_.viewGroupsSwitched = [this] {
        if (!context_.windows) return;
        auto* dialog = context_.windows->Find<display::ui::TViewGroupsDlg>(mainwindow::windowname::kViewGroups);
        if (dialog && dialog->isVisible()) dialog->RefreshTree(true);
    };
    zoom_.pushDisplaySettings = [this] { ApplyChartDisplaySettings(); };
    // A band change frees the selected lights: their sectors belong to the band's charts.
    zoom_.clearLightSelections = [this] { lightSelection_.Clear(); };
    zoom_.showMessage = [this](int32_t number) {
        if (numberedMessage) numberedMessage(ChartErrorSection, number, language::kIconWarning);
    };
    // A scale the main view refused is told once the zoom's step has returned.
    numberedMessage = [this](const std::string& section, int number, int flags) {
        if (PostedMessages* messages = context_.services.messages) messages->Post(section, number, flags);
    };
    // A usage band's button in Auto re-centres on the own ship.
    autoDown = [this] {
        const ChartButtons* buttons = context_.services.chartButtons;
        return buttons && buttons->ButtonDown("AutoBtn");
    };
    recentreOnOwnShip = [this] {
        if (ShipFollowing* follow = context_.services.shipFollowing) follow->FollowNow();
    };
    // A new scale the main view took starts the redraw watch; its drawing ends it.
    zoom_.restartRedrawWatch = [this] {
        if (CycleControl* cycles = context_.services.cycles; cycles && ZoomMovedView()) cycles->RestartRedrawWatch();
    };
    // "Better ENC is available": the offered scale.
    notices_.SetAction(display::notice::kBetterEnc, [this] {
        chart::view::MapView* view = context_.mainView;
        if (!view || noticeStates_.betterEncScale >= 20000000) return false;
        return view->SetScale(noticeStates_.betterEncScale, 0);
    });
    // "Non-ECDIS presentation": back to the S-52 symbols.
    notices_.SetAction(display::notice::kNonEcdis, [this] {
        if (!window_ || context_.records.settings.presMode != 1) return false;
        // The view and the setting switch together; a view not running yet
        // takes the setting when it starts.
        const chart::view::MapView* view = context_.mainView;
        if (!ApplySymbolSet(context_, kSymbolsS52) && !(view && view->IsReady()))
            context_.records.settings.presMode = kSymbolsS52;
        ApplyChartDisplaySettings();
        return true;
    });
    // "Display not real time": the viewing range stretched to today, kept.
    notices_.SetAction(display::notice::kNotRealTime, [this] {
        if (!window_ || !display::ExtendViewingDateRange(configs_.Current(), win::NowLocalDateTime(),
                                                       RouteTimeSpan()))
            return false;
        configs_.changed = true;
        ApplyChartDisplaySettings();
        saveCountdown_ = 2;
        return true;
    });
    // "Uncalibrated brightness": the monitor back to the scheme's calibrated
    // level; the notice goes when the monitor reports that level.
    for (const int32_t key : {display::notice::kBrightnessAbove, display::notice::kBrightnessBelow})
        notices_.SetAction(key, [this] {
            alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
            if (shell::colourScheme > 2 || !manager || !manager->hooks.monitorCommand) return false;
            manager->hooks.monitorCommand(2 + shell::colourScheme);
            return true;
        });
    // "Relative vectors": back to true vectors.
    notices_.SetAction(display::notice::kRelativeVectors, [this] {
        if (!window_) return false;
        context_.records.settingsFile.targets.targets_show_relcrs = false;
        noticeStates_.relativeVectors = false;
        window_->Overlay().update();
        return true;
    });
    context_.services.radarRange = this;
    ProgramSteps& steps = context_.steps;
    // Before the display modes' viewing groups load; their catalogues load with them.
    steps_.Join(steps.start, StartOrder::kDisplayAttach, "display attach", [this] { Attach(); });
    steps_.Join(steps.start, StartOrder::kDisplay, "display", [this] {
        Start();
        ConnectMainWindow(*context_.mainWindow);
    });
    steps_.Join(steps.second, SecondOrder::kDisplay, "display", [this] { SecondTick(); });
    steps_.Join(steps.mainViewDrawn, MainViewDrawnOrder::kDisplay, "display", [this] { OnMainViewRedrawn(); });
    steps_.Join(steps.miniViewDrawn, MiniViewDrawnOrder::kDisplay, "display", [this] { OnMiniViewDrawn(); });
    // Before the chart manager goes.
    steps_.Join(steps.stop, StopOrder::kMiniView, "mini view", [this] { StopMiniView(); });
    steps_.Join(steps.stop, StopOrder::kDisplaySettings, "display settings", [this] { Save(); });
}

ProgramDisplay::~ProgramDisplay() {
    if (context_.display == this) context_.display = nullptr;
    if (context_.services.chartInformation == this) context_.services.chartInformation = nullptr;
    if (context_.services.radarRange == this) context_.services.radarRange = nullptr;
    if (context_.services.pictures == this) context_.services.pictures = nullptr;
    if (context_.services.chartsInUse == this) context_.services.chartsInUse = nullptr;
    if (context_.services.objectInspection == this) context_.services.objectInspection = nullptr;
    StopMiniView();
    viewGroups_.Tables().SetConfigTables(nullptr);
    if (window_) {
        window_->Overlay().Remove("notices");
        window_->Overlay().Remove("chartmarks");
    }
    if (context_.windows)
        for (const char* name :
             {mainwindow::windowname::kDangerHighlights, mainwindow::windowname::kViewGroups,
              mainwindow::windowname::kLegend, mainwindow::windowname::kObjectClasses,
              mainwindow::windowname::kDefaults, mainwindow::windowname::kPicture,
              mainwindow::windowname::kZonesOfConfidence, mainwindow::windowname::kObjectInspector,
              mainwindow::windowname::kSupplementary, mainwindow::windowname::kPiracy, kChartSettingsWindow})
            context_.windows->Unregister(name);
}

void ProgramDisplay::Attach() {
    configs_.AttachTrees(viewGroups_.Tables());
    viewGroups_.Tables().SetConfigTables(&configs_);
    configs_.SetCurrentMode(pelvo3::StoredDisplayDetail(context_.records.settings));
}

void ProgramDisplay::Start() {
    configs_.SetCurrentMode(pelvo3::StoredDisplayDetail(context_.records.settings));
    UpdateHighlightNotices();
    if (chart::view::MapView* view = context_.mainView; view && view->IsReady()) zoom_.TakeDrawnScale(view->Scale());
    ApplyChartDisplaySettings();
}

// The span of the routes' times as the waypoint editor reports it; none
// without the editor or without times.
std::optional<display::DayRange> ProgramDisplay::RouteTimeSpan() const {
    if (!context_.routePlanning) return std::nullopt;
    double first = 0, last = 0;
    if (!context_.routePlanning->EditorState().GetRouteTimeSpan(context_.records.primaryRoute,
                                                                context_.records.secondaryRoute,
                                                                context_.routePlanning->Now(), &first, &last))
        return std::nullopt;
    return display::DayRange{first, last};
}

display::DisplayPushSettings ProgramDisplay::PushSettings() const {
    const shell::SettingsRecord& b = context_.records.settings;
    const settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    display::DisplayPushSettings s;
    s.safetyContour = b.safety;
    s.safetyDepth = b.safetyDepth;
    s.connHeight = b.connHeight;
    s.harbourSafetyContour = f.program.harbour_mode_safety_contour;
    s.presentationMode = b.presMode == 1 ? 1 : 0;
    s.zoomStep = zoom_.ZoomStep;
    s.miniFollowsZoom = zoom_.MiniMapFollowsZoom;
    s.baseModeChecked = configs_.CurrentMode() == 0;
    s.groundingMask = f.mainWindow.agnd_highlight;
    s.routeMask = f.mainWindow.route_highlight;
    s.routeHighlightAlways = routeHighlightAlways_;
    s.deviationPanelShown = DeviationPanelShown();
    s.routeCheckResultsListed = RouteCheckResultsListed();
    return s;
}

bool ProgramDisplay::DeviationPanelShown() const {
    const mainwindow::Controls* controls = window_ ? &window_->WindowControls() : nullptr;
    return controls && controls->IsVisible(kMonitorPanel);
}

bool ProgramDisplay::RouteCheckResultsListed() const {
    const mainwindow::WindowRegistry* windows = context_.windows;
    auto* check = windows ? windows->Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults) : nullptr;
    return check && check->isVisible() && !check->results().rows.empty();
}

void ProgramDisplay::PushHighlightMasks() {
    if (chart::view::MapView* view = context_.mainView; view && view->IsReady()) {
        const display::DisplayPushSettings s = PushSettings();
        view->Dangers().SetHighlightMasks(s.groundingMask, display::RouteMaskToPass(s));
        PushAlwaysHighlightRoutes();
    }
    UpdateHighlightNotices();
}

void ProgramDisplay::PushAlwaysHighlightRoutes() {
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    if (auto* checks = dynamic_cast<chart::view::MapViewDangerChecks*>(view->Dangers().DangerPlugin()))
        checks->Route().SetAlwaysHighlightRoutes(routeHighlightAlways_);
}

bool ProgramDisplay::StandardCategoryShown() const {
    return display::DisplayCategoryOf(viewGroups_.Tables().Tree(configs_.CurrentMode())) == 1;
}

void ProgramDisplay::ApplyChartDisplaySettings() {
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) return;
    const int mode = configs_.CurrentMode();
    chart::TMapViewingGroup& tree = viewGroups_.Tables().Tree(mode);
    ForceAutoDangerDisplay();
    const display::PushResult result =
        display::ApplyChartDisplaySettings(*view, MiniView(), configs_.Current(), tree, mode, PushSettings());
    PushAlwaysHighlightRoutes();
    lightsOptionOn_ = display::LightsOptionOn(configs_.Current());
    zoom_.ZoomStepAtLastPush = zoom_.ZoomStep;
    if (auto* panel = ChartSettingsPanel()) panel->UpdatePanel();
    if (window_) {
        if (auto* stdButton = shell::NamedChild<QAbstractButton*>(*window_, "StdBtn")) {
            stdButton->setChecked(result.indicator.down);
            stdButton->setToolTip(QString::fromStdString(result.indicator.hintPrefix) + "Standard display");
        }
        if (auto* userButton = shell::NamedChild<QAbstractButton*>(*window_, "UserBtn"))
            userButton->setChecked(!result.indicator.down);
    }
    if (pushed) pushed();
}

// "Always show safe hazards": the automatic danger display is on, and the
// mariner cannot switch it off.
void ProgramDisplay::ForceAutoDangerDisplay() {
    shell::SettingsRecord& b = context_.records.settings;
    if (!b.alwaysShowSafeHazards) return;
    b.autoSafeHaz = 1;
    // The box is on the settings pages, a window of its own once made.
    QWidget* pages = context_.windows ? context_.windows->Find(kSettingsPagesWindow) : nullptr;
    if (auto* box = pages ? shell::NamedChild<QAbstractButton*>(*pages, "ckSafeHazards") : nullptr) {
        const QSignalBlocker block(box);
        box->setChecked(true);
        box->setEnabled(false);
    }
}

void ProgramDisplay::UpdateChartSettingsPanel() {
    if (auto* panel = ChartSettingsPanel()) panel->UpdatePanel();
    QWidget* pages = context_.windows ? context_.windows->Find(kSettingsPagesWindow) : nullptr;
    // The page has no meta-object of its own: it is found by name, not by
    // class (by class, the window's first widget was taken for the page).
    auto* page = pages ? dynamic_cast<mainwindow::ChartSettingsPage*>(
                             shell::NamedChild<QWidget*>(*pages, QStringLiteral("pnCSMain")))
                       : nullptr;
    if (page) page->Refresh();
}

void ProgramDisplay::ApplyZoomLevel(bool keepBandData) {
    MainViewZoom views(context_.mainView, MiniView(), &zoomMovedView_);
    if (window_) {
        const QSize box = window_->ChartArea().size();
        zoom_.BoxWidth = box.width();
        zoom_.BoxHeight = box.height();
        zoom_.CentreX = (box.width() + 1) / 2;
        zoom_.CentreY = (box.height() + 1) / 2;
    }
    zoom_.ApplyZoomLevel(views, keepBandData);
}

void ProgramDisplay::ApplyMiniMapZoom() {
    MainViewZoom views(context_.mainView, MiniView(), &zoomMovedView_);
    zoom_.ApplyMiniMapZoom(views);
}

chart::view::MapView* ProgramDisplay::MiniView() const {
    return miniView_ && miniView_->IsReady() ? miniView_.get() : nullptr;
}

bool ProgramDisplay::StartMiniView(chart::view::MapViewWidget& box) {
    chart::manager::MapManager* manager = context_.chartManager;
    chart::view::MapView* main = context_.mainView;
    if (miniView_ || !manager || !main || !main->IsReady()) return false;
    auto view = std::make_unique<chart::view::MapView>();
    // The cycles hear of the mini view's drawing as they hear of the main view's.
    if (ChartViewEvents* events = context_.services.chartViewEvents) view->SetNotify(events->MiniViewNotify());
    view->BeginUpdate();
    box.SetView(view.get());
    if (view->Init(&box, chart::view::kMapViewOverview) != 1) {
        box.SetView(nullptr);
        return false;
    }
    chart::manager::TMapViewInitialValues values;
    const GeoPoint centre = main->Centre();
    values.centreLon = centre.lon;
    values.centreLat = centre.lat;
    zoom_.MiniZoomStep = zoom_.MiniMapFollowsZoom ? display::MiniZoomStepOf(zoom_.ZoomStep) : zoom_.MiniZoomStep;
    values.scale = display::ZoomStepScales[static_cast<std::size_t>(std::clamp(zoom_.MiniZoomStep, 0, display::kMaxZoomStep))];
    values.displayCategory = 0;  // the mini view shows the base display
    values.presentationName = "S52";
    if (manager->AddView(view.get(), &values) != 1) {
        box.SetView(nullptr);
        view->UnInit();
        return false;
    }
    view->EndUpdate(true);
    miniView_ = std::move(view);
    miniBox_ = &box;
    zoom_.MiniMapScale = static_cast<int32_t>(values.scale);
    display::ApplyMiniMapDisplaySettings(*miniView_, configs_.Current(), PushSettings());
    // The mini map darkens with the main chart.
    miniView_->SetColourScheme(context_.records.settings.colourScheme);
    return true;
}

void ProgramDisplay::StopMiniView() {
    if (!miniView_) return;
    if (context_.chartManager) context_.chartManager->RemoveView(chart::view::kMapViewOverview);
    miniView_->Renderer().StopBackgroundDraw();
    if (miniBox_) miniBox_->SetView(nullptr);
    miniView_->UnInit();
    miniView_.reset();
    miniBox_ = nullptr;
    zoom_.MiniMapScale = 0;
}

void ProgramDisplay::SetDisplayMode(int mode) {
    if (mode < 0 || mode >= display::TMapConfigs::kModes) return;
    pelvo3::StoreDisplayDetail(context_.records.settings, mode);
    ShowDisplayMode(mode);
}

void ProgramDisplay::ShowDisplayMode(int mode) {
    if (mode < 0 || mode >= display::TMapConfigs::kModes) return;
    configs_.SetCurrentMode(mode);
    ApplyChartDisplaySettings();
    if (context_.windows)
        if (auto* dialog = context_.windows->Find<display::ui::TViewGroupsDlg>(mainwindow::windowname::kViewGroups);
            dialog && dialog->isVisible())
            dialog->RefreshTree(false);
    if (window_)
        if (auto* button = shell::NamedChild<QAbstractButton*>(*window_, kModeButtons[mode]))
            button->setChecked(true);
}

void ProgramDisplay::GiveDisplayTimes() {
    const display::DisplayTimes t =
        display::DisplayTimesFor(win::NowUtcDateTime(), configs_.Current(), shell::text::shipTimeZone);
    for (chart::view::MapView* view : {context_.mainView, MiniView()})
        if (view) view->SetDisplayTimes(t.first, t.second);
}

void ProgramDisplay::SelectStandardDisplay() {
    constexpr int kStandardMode = 1;
    viewGroups_.Tables().Tree(kStandardMode).FillEmptyStandardTree();
    ShowDisplayMode(kStandardMode);
}

bool ProgramDisplay::ViewsReady() const {
    const chart::view::MapView* main = context_.mainView;
    return main && main->IsReady() && (!miniView_ || miniView_->IsReady());
}

void ProgramDisplay::ZoomIn() {
    if (zoom_.ZoomStep > 0) --zoom_.ZoomStep;
    ApplyZoomLevel(false);
}

void ProgramDisplay::ZoomOut() {
    // Out only from a scale that is on the ladder; else to the step that shows it.
    chart::view::MapView* view = context_.mainView;
    const double shown = view ? view->Scale() : 0;
    if (zoom_.ZoomStep < display::kMaxZoomStep && shown == display::ZoomStepScales[static_cast<size_t>(zoom_.ZoomStep)])
        ++zoom_.ZoomStep;
    ApplyZoomLevel(false);
}

void ProgramDisplay::SelectBand(int band) {
    if (band < 0 || band >= display::kUsageBands) return;
    MainViewZoom views(context_.mainView, MiniView(), &zoomMovedView_);
    if (context_.mainView) context_.mainView->BeginUpdate();
    zoom_.SelectBand(views, band);
    // From Crossing down the chart comes back to the ship while Auto is down.
    if (display::kUsageBandButtons[static_cast<std::size_t>(band)].recentresInAuto && autoDown && autoDown() &&
        recentreOnOwnShip)
        recentreOnOwnShip();
    if (context_.mainView) context_.mainView->EndUpdate(false);
}

void ProgramDisplay::SecondTick() {
    if (configs_.TickApplyCountdown()) {
        ApplyChartDisplaySettings();
        saveCountdown_ = 2;
    } else if (saveCountdown_ > 0 && --saveCountdown_ == 0) {
        Save();
    }
    // The chosen periods follow the calendar day; a moved date never holds
    // back a push that is already due.
    const int pending = configs_.applyCountdown;
    if (auto* panel = ChartSettingsPanel())
        panel->UpdateDateRange();
    else
        display::UpdateDateDependentRange(configs_.Current(), win::NowLocalDateTime(),
                                          RouteTimeSpan());
    if (pending > 0) configs_.applyCountdown = std::min(pending, configs_.applyCountdown);
    UpdateBrightnessNotice();
    // The target vectors as the mariner set them.
    const bool relative = context_.records.settingsFile.targets.targets_show_relcrs;
    if (relative != noticeStates_.relativeVectors) {
        noticeStates_.relativeVectors = relative;
        if (window_) window_->Overlay().update();
    }
}

void ProgramDisplay::Save() {
    viewGroups_.changed = viewGroups_.changed || configs_.changed;
    configs_.changed = false;
    viewGroups_.Save();
}

namespace {

// A chart's palette follows the colour scheme: a scheme set while the view
// was not ready (at start, on a wide screen) left the chart in day.
void KeepSchemePalette(chart::view::MapView& view, int colourScheme) {
    const int scheme = std::clamp(colourScheme, 0, 2);
    const int32_t palette = view.State().KernelPalette();
    if ((scheme == 0) != (palette <= 2) || (scheme != 0 && palette != (scheme == 1 ? 3 : 4)))
        view.SetColourScheme(scheme);
}

}  // namespace

void ProgramDisplay::OnMiniViewDrawn() {
    // The mini view is made at start, before the restored scheme reaches
    // the views: its first pictures would stay in day until it turns.
    if (chart::view::MapView* mini = MiniView()) KeepSchemePalette(*mini, context_.records.settings.colourScheme);
}

void ProgramDisplay::OnMainViewRedrawn() {
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) return;
    KeepSchemePalette(*view, context_.records.settings.colourScheme);
    // Opening the charts puts every view back in the day palette: the mini
    // view takes its scheme here too, since a mini map with no room (or one
    // that drew before the chart was ready) tells of no drawing of its own.
    if (chart::view::MapView* mini = MiniView()) KeepSchemePalette(*mini, context_.records.settings.colourScheme);
    zoom_.TakeDrawnScale(view->Scale());
    zoom_.ZoomFramePending = false;
    std::vector<chart::view::TMapViewScaleLevel> bands;
    const bool listed = view->GetChartBandsAt(&bands, 0, nullptr);
    // A shown legend gets the detailed rows and shows them at once.
    auto* legend =
        context_.windows ? context_.windows->Find<display::ui::TLegend>(mainwindow::windowname::kLegend) : nullptr;
    const bool legendShown = legend && legend->isVisible();
    RefreshLegendRows(legendShown);
    if (legendShown && !legend_.PickMode()) legend->FillDatasetTabs();
    std::vector<display::LegendBandRow> legendRows;
    for (const chart::view::TMapLegendData& row : legend_.Rows()) legendRows.push_back({false, 0, row.enc != 0});
    zoom_.UpdateChartScaleButtons(listed ? &bands : nullptr, legendRows, view->Scale());
    ShowBands();
    UpdateChartNotices();
    GatherLights();
}

void ProgramDisplay::ApplyLanguageWords(const std::function<std::string(const char* key)>& chartSettingsText) {
    periodWords_ = display::PeriodWordsFrom(chartSettingsText);
    if (auto* panel = ChartSettingsPanel()) {
        panel->LoadTexts(periodWords_);
        panel->UpdatePanel();
    }
}

void ProgramDisplay::ShowBands() {
    if (!window_) return;
    for (size_t b = 0; b < display::kUsageBands; ++b) {
        // Both tool bars' copies: the vertical bar is the one a wide screen shows.
        for (const char* name : {display::kUsageBandButtons[b].button, display::kUsageBandButtons[b].button2}) {
            auto* button = shell::NamedChild<QAbstractButton*>(*window_, name);
            if (!button) continue;
            button->setEnabled(zoom_.BandAvailable[b] || b == 0);
            const bool current = static_cast<int32_t>(b) == zoom_.CurrentBand;
            if (button->isChecked() != current) {
                const QSignalBlocker block(button);
                button->setChecked(current);
            }
        }
    }
}

void ProgramDisplay::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    RegisterButtonCommands(window);
    // The notices over the chart, their hints and click actions.
    mainwindow::ChartOverlay& overlay = window.Overlay();
    overlay.AddLayer("notices", 1000, [this](QPainter& painter) { PaintNotices(painter); });
    overlay.AddLayer("chartmarks", 50, [this](QPainter& painter) { PaintChartMarks(painter); });
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.move = [this](int x, int y) {
        std::string hint;
        const bool on = notices_.HintAt(x, y, &hint);
        window_->ChartArea().setToolTip(on ? QString::fromLatin1(hint.c_str()) : QString());
        // "Lights cursor info": the light under the pointer gets its label.
        const int light = configs_.Current().GetBool(display::cfg::kLightsCursor) ? display::LightAt(lights_, x, y) : -1;
        if (light != hoveredLight_) {
            hoveredLight_ = light;
            window_->Overlay().update();
        }
        return false;
    };
    pointer.click = [this](int x, int y) { return Click(x, y); };
    overlay.AddPointer(kNoticesPointer, pointer);
    RegisterWindows();
    if (auto* button = shell::NamedChild<QAbstractButton*>(window, kModeButtons[configs_.CurrentMode()]))
        button->setChecked(true);
    // The mini chart view, once the window's layout gives it a box.
    if (auto* box = shell::NamedChild<chart::view::MapViewWidget*>(window, kMiniMapBox)) StartMiniView(*box);
}

bool ProgramDisplay::Click(int x, int y) {
    // The chart interaction owns the clicks: it asks for the notices, the
    // pick report and the light sectors at their own places in its chain.
    if (context_.interaction || !window_) return false;
    if (notices_.Click(x, y)) return true;
    if (auto* query = shell::NamedChild<QAbstractButton*>(*window_, "QueryBtn"); query && query->isChecked())
        return PickAt(x, y);
    // Without it the other windows' tools (tide stations, piracy, manual
    // updates) still come before the light sectors.
    mainwindow::ChartOverlay& overlay = window_->Overlay();
    for (const std::string& name : overlay.PointerNames())
        if (name != kNoticesPointer && overlay.ClickPointer(name, x, y)) return true;
    // A light clicked: its sectors shown, or hidden again.
    if (zoom_.BandZoomStep > 13 || lights_.empty()) return false;
    if (!lightSelection_.Toggle(lights_, 0, x, y)) return false;
    overlay.update();
    return true;
}

}  // namespace pelvo3
