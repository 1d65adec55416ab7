// The start-up: its tick, the state and routes of the last run, the charts and the languages at start.
#include "programs/pelvo3/frame/program_cycles.h"

#include <QComboBox>

#include <algorithm>
#include <exception>

#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/splash_window.h"
#include "platform/geodesy/geodesy.h"
#include "interaction/route_loading.h"
#include "programs/pelvo3/frame/program_initial_state.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/display/program_symbols.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/startup/program_entry.h"
#include "userobjects/route_files.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/zoom_control.h"
#include "programs/pelvo3/context/program_chart_orientation.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"

namespace pelvo3 {

namespace {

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

}  // namespace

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
    // The route monitored when the program ended (loaded here or before) is
    // monitored again: its alerts do not wait for a second "Activate".
    const shell::R_typ& primary = context_.records.primaryRoute;
    if (shell::SettingsBlock.primaryRouteMonitored && primary.routeId != 0 &&
        static_cast<uint32_t>(primary.routeId) == shell::SettingsBlock.primaryRouteDbId && context_.routeMonitor)
        context_.routeMonitor->RequestActivation();
    restore(context_.records.secondaryRoute, shell::SettingsBlock.secondaryRouteDbId, true);
}

void ProgramCycles::FillLanguageList() {
    languages_.clear();
    if (steps_.languages) languages_ = steps_.languages();
    auto* combo = shell::NamedChild<QComboBox*>(window_, "cmbLanguage");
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

}  // namespace pelvo3
