#pragma once

// The program's parts, made in the order of their members and gone in
// reverse: a part made later may reach those made before it while it is
// made, and none reaches one that has gone. Each part joins the program's
// steps and publishes its services itself; what is left here is the few
// ties made at a given point of the making, kept there by a making step.
// main makes the parts once the main window is made.

#include <functional>

#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/alerts/program_standby.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/charts/program_aio.h"
#include "programs/pelvo3/charts/program_chart_catalogue.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/charts/program_enc_import.h"
#include "programs/pelvo3/charts/program_manual_update.h"
#include "programs/pelvo3/network/program_network.h"
#include "programs/pelvo3/display/program_brilliance.h"
#include "programs/pelvo3/display/program_camera.h"
#include "programs/pelvo3/display/program_chart_cursor.h"
#include "programs/pelvo3/display/program_chart_queries.h"
#include "programs/pelvo3/display/program_chart_sets.h"
#include "programs/pelvo3/routes/program_curved_ebl.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/frame/program_demo.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/routes/program_duravizaro.h"
#include "programs/pelvo3/routes/program_eta_check.h"
#include "programs/pelvo3/display/program_follow_ship.h"
#include "programs/pelvo3/frame/program_frame.h"
#include "programs/pelvo3/frame/program_hints.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/frame/program_language.h"
#include "programs/pelvo3/frame/program_layout.h"
#include "programs/pelvo3/frame/program_message_box.h"
#include "programs/pelvo3/display/program_mini_map.h"
#include "programs/pelvo3/routes/program_monitor_window.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/routes/program_route_bar.h"
#include "programs/pelvo3/routes/program_route_check.h"
#include "programs/pelvo3/routes/program_route_generation.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/routes/program_route_planning.h"
#include "programs/pelvo3/frame/program_runtime.h"
#include "programs/pelvo3/display/program_scale_indicator.h"
#include "programs/pelvo3/frame/program_settings_notice.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/frame/program_start_windows.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/frame/program_tool_buttons.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "programs/pelvo3/frame/program_window_keys.h"
#include "programs/pelvo3/reports/program_reports.h"
#include "programs/pelvo3/routes/program_rtz.h"
#include "programs/pelvo3/routes/program_track_control.h"
#include "programs/pelvo3/targets/program_radar.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "programs/pelvo3/targets/program_targets.h"
#include "programs/pelvo3/tides/program_tides.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "programs/pelvo3/weather/program_weather.h"
#include "programs/pelvo3/weather/program_weather_routing.h"

namespace mainwindow {
class MainWindow;
class SplashWindow;
}  // namespace mainwindow

namespace pelvo3 {

// Work done at its place among the parts' making.
struct MakingStep {
    explicit MakingStep(const std::function<void()>& work) { work(); }
};

struct ProgramParts {
    ProgramParts(ProgramContext& context, mainwindow::MainWindow& window, mainwindow::SplashWindow* splash);
    ProgramParts(const ProgramParts&) = delete;
    ProgramParts& operator=(const ProgramParts&) = delete;

    // The steps of the start the cycles are handed.
    ProgramStartSteps StartSteps();

    ProgramContext& context;
    mainwindow::MainWindow& window;
    ProgramUserObjects userObjects{context};
    // Before the runtime: the output threads it starts send on its radar route link.
    ProgramTargets targetSide{context};
    ProgramRadar radar{context, window};
    // The route generator binds to the C-Routes database as the chart databases open.
    ProgramRouteGeneration routeGeneration{context};
    ProgramEncImport encImport{context};
    ChartDisplay chart{context};
    ProgramRuntime runtime{context};
    ProgramWeather weather{context};
    ProgramTides tides{context};
    ProgramManualUpdate manualUpdate{context};
    ProgramChartCatalogue chartCatalogue{context};
    ProgramAio aio{context};
    ProgramChartInstaller chartInstaller{context};
    ProgramOverlay overlay{context};
    ProgramInteraction interaction{context};
    ProgramWindowKeys windowKeys{context, interaction};
    ProgramChartCursor chartCursor{context, interaction};
    ProgramBridge bridgeTools{context};
    ProgramViewGroups viewGroups{context};
    ProgramDisplay display{context, viewGroups};
    DisplayChartQueries chartQueries{context, display};
    ProgramScaleIndicator scaleIndicator{context};
    ProgramRtz routeExchange{context};
    ProgramRouteMonitor routeMonitor{context};
    ProgramMonitorWindow monitorWindow{context};
    ProgramFollowShip follow{context};
    ProgramMiniMap miniMap{context};
    ProgramOrientation orientation{context};
    ProgramDemo demoVoyage{context};
    ProgramRouteCheck routeCheck;
    ProgramCycles cycles;
    ProgramLayout panelLayout;
    ProgramFrame frame{context, window};
    ProgramEtaCheck etaCheck{context, window};
    ProgramBrilliance brilliance{context, window};
    ProgramRouteBar routeBar{context, window};
    // Standby: its switches, read by the alerts and the chart-area check.
    ProgramStandby standby{context, window};
    MakingStep standbyConnected{[this] { standby.Connect(); }};
    ProgramChartSets chartSets{context};
    MakingStep buttons;
    ProgramReports reports{context, window};
    ProgramNetwork network{context};
    ProgramCamera camera{context};
    ProgramCurvedEbl curvedEbl{context};
    ProgramRoutePlanning routePlanning{context};
    ProgramDurAvizaro durAvizaro{context};
    ProgramSettingsPages settingsPages{context, network};
    ProgramSettingsNotice settingsNotice{context};
    ProgramStartWindows startWindows{context};
    ProgramHints hints{context, window};
    ProgramWeatherRouting weatherRouting{context};
    ProgramTrackControl trackControl{context};
    // The language files: the list, and the texts of the window and its dialogs.
    ProgramLanguage programLanguage{context, window};
    // Numbered messages in the localised box; an error one ends the run.
    ProgramMessageBox messageBox;
};

}  // namespace pelvo3
