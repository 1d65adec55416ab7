// pelvo3: the ECDIS. Runs once per workstation, shows its splash, makes its
// main window and hands the start to the window's start-up timer: the
// start-up procedure and the user-object store, the chart side, the sensors
// and outputs, the alerts, the network input, the weather and tide managers
// and the route exchange start on its first run, and the window's timers
// drive them from then on. On close everything stops in reverse and the
// settings are written back.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "chart/view/map_view.h"
#include "mainwindow/language/language.h"
#include "mainwindow/language/lng_text.h"
#include "mainwindow/language/qt_text_targets.h"
#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/chart_display.h"
#include "programs/pelvo3/charts/program_enc_import.h"
#include "programs/pelvo3/reports/program_reports.h"
#include "programs/pelvo3/charts/program_aio.h"
#include "programs/pelvo3/charts/program_chart_catalogue.h"
#include "programs/pelvo3/program_chart_cursor.h"
#include "programs/pelvo3/charts/program_manual_update.h"
#include "programs/pelvo3/program_camera.h"
#include "programs/pelvo3/program_curved_ebl.h"
#include "programs/pelvo3/program_route_planning.h"
#include "programs/pelvo3/program_route_generation.h"
#include "programs/pelvo3/network/program_network.h"
#include "programs/pelvo3/program_settings_pages.h"
#include "programs/pelvo3/program_settings_notice.h"
#include "programs/pelvo3/program_start_windows.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/program_chart_queries.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "programs/pelvo3/program_cycles.h"
#include "programs/pelvo3/program_route_check.h"
#include "programs/pelvo3/program_demo.h"
#include "programs/pelvo3/program_follow_ship.h"
#include "programs/pelvo3/program_monitor_window.h"
#include "programs/pelvo3/program_route_monitor.h"
#include "programs/pelvo3/program_display.h"
#include "programs/pelvo3/program_duravizaro.h"
#include "programs/pelvo3/program_orientation.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "programs/pelvo3/program_tool_buttons.h"
#include "programs/pelvo3/program_mini_map.h"
#include "programs/pelvo3/routes/program_rtz.h"
#include "programs/pelvo3/targets/program_radar.h"
#include "programs/pelvo3/targets/program_targets.h"
#include "programs/pelvo3/program_runtime.h"
#include "programs/pelvo3/alerts/program_standby.h"
#include "programs/pelvo3/program_scale_indicator.h"
#include "programs/pelvo3/program_state.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "programs/pelvo3/program_interaction.h"
#include "programs/pelvo3/program_window_keys.h"
#include "programs/pelvo3/program_language.h"
#include "programs/pelvo3/program_layout.h"
#include "programs/pelvo3/program_main.h"
#include "programs/pelvo3/program_message_box.h"
#include "programs/pelvo3/program_brilliance.h"
#include "programs/pelvo3/program_route_bar.h"
#include "programs/pelvo3/program_eta_check.h"
#include "programs/pelvo3/program_frame.h"
#include "programs/pelvo3/program_hints.h"
#include "programs/pelvo3/program_chart_sets.h"
#include "programs/pelvo3/program_overlay.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/tides/program_tides.h"
#include "programs/pelvo3/program_view_groups.h"
#include "programs/pelvo3/weather/program_weather.h"
#include "programs/pelvo3/routes/program_track_control.h"
#include "programs/pelvo3/weather/program_weather_routing.h"
#include "programs/pelvo3/program_wiring.h"
#include "programs/pelvo3/program_wiring_writer.h"
#include "sensors/input_hooks.h"
#include "shell/common/math_errors.h"
#include "shell/globals.h"
#include "shell/settingsfile/main_settings.h"
#include "shell/startup/program_entry.h"
#include "shell/startup/single_instance.h"
#include "shell/startup/startup_values.h"
#include "shell/text/ship_time.h"
#include "weather/ui/weather_window.h"

namespace pelvo3 {

namespace {

std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

// Closing the main window ends the program, whatever notices or dialogs
// are still open.
class QuitOnClose : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

std::function<void(RunningProgram&)> whenRunning;

// The whole run, from the single-instance check to the saved settings.
int RunProgram(int argc, char** argv) {
    // A maths error never stops the run, in this thread or any it starts.
    shell::common::QuietMathErrors();
    std::unique_ptr<QApplication> ownApp;
    if (!qApp) ownApp = std::make_unique<QApplication>(argc, argv);

    // A second instance ends and says why; a running setup program stops the start.
    // PELVO3_RUNTIME_DIR names another runtime folder (tests run side by side).
    const QString runtimeFolder = qEnvironmentVariable("PELVO3_RUNTIME_DIR");
    if (startup::SingleInstance::IsRunning(startup::kSetupInstanceName, runtimeFolder)) {
        std::fprintf(stderr, "pelvo3: the setup program is running; this start stops. %s\n",
                     startup::kSetupRunningText);
        QMessageBox box(QMessageBox::Warning, startup::kSetupRunningCaption, startup::kSetupRunningText,
                        QMessageBox::Ok);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
        return 0;
    }
    startup::SingleInstance instance(startup::kInstanceName, runtimeFolder);
    if (instance.Acquire() == startup::SingleInstance::Claim::AlreadyRunning) {
        // Only one runs on a workstation; the one running keeps its window.
        std::fprintf(stderr, "pelvo3: %s is already running on this workstation; this second start stops.\n",
                     startup::kInstanceName);
        return 0;
    }

    std::unique_ptr<mainwindow::SplashWindow> splash;
    if (!startup::HasNoSplashOption(Arguments(argc, argv))) {
        splash = std::make_unique<mainwindow::SplashWindow>();
        splash->show();
        QApplication::processEvents();
    }
    QApplication::setApplicationName(startup::kInstanceName);
    shell::frameLookSwitch =
        startup::ReadFrameLook(win::ResolveProgramFolder(win::kPelvo3Folder.programName, win::kPelvo3Folder.envVar) /
                               settingsfile::kMainSettingsFileName);
    if (splash) splash->SetInfoText("Create UI forms");

    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.setWindowTitle("DIDidazo Kestra");
    window.resize(1280, 800);
    window.SetContext(&context);
    context.mainWindow = &window;
    context.windows = &window.Windows();
    QuitOnClose quitOnClose;
    window.installEventFilter(&quitOnClose);

    ProgramUserObjects userObjects(context);
    // Before the runtime: the output threads it starts send on its radar route link.
    ProgramTargets targetSide(context);
    context.targets = &targetSide;
    ProgramRadar radar(context, window);
    context.radar = &radar;
    // The route generator binds to the C-Routes database as the chart databases open.
    ProgramRouteGeneration routeGeneration(context);
    ProgramEncImport encImport;
    context.encImport = &encImport;
    ChartDisplay chart(context);
    ProgramRuntime runtime(context);
    ProgramWeather weather(context);
    ProgramTides tides(context);
    ProgramManualUpdate manualUpdate(context);
    ProgramChartCatalogue chartCatalogue(context);
    ProgramAio aio(context);
    ProgramChartInstaller chartInstaller(context);
    ProgramOverlay overlay(context);
    ProgramInteraction interaction(context);
    ProgramWindowKeys windowKeys(context, interaction);
    ProgramChartCursor chartCursor(context, interaction);
    context.chartCursor = &chartCursor;
    ProgramBridge bridgeTools(context);
    ProgramViewGroups viewGroups(context);
    ProgramDisplay display(context, viewGroups);
    context.display = &display;
    context.services.chartInformation = &display;
    context.services.pictures = &display;
    context.services.chartsInUse = &display;
    DisplayChartQueries chartQueries(context, display);
    ProgramScaleIndicator scaleIndicator(context);
    ProgramRtz routeExchange(context);
    ProgramRouteMonitor routeMonitor(context);
    ProgramMonitorWindow monitorWindow(context);
    ProgramFollowShip follow(context);
    ProgramMiniMap miniMap(context);
    ProgramOrientation orientation(context);
    ProgramDemo demoVoyage(context);
    ProgramRouteCheck routeCheck(context, [&window](const std::string& text) {
        if (text.empty()) window.statusBar()->clearMessage();
        else window.statusBar()->showMessage(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    });
    ProgramCycles cycles(context, window, splash.get());
    ProgramLayout panelLayout(context, window, cycles, splash.get());
    ProgramFrame frame(context, window);
    ProgramEtaCheck etaCheck(context, window);
    ProgramBrilliance brilliance(context, window);
    ProgramRouteBar routeBar(context, window);
    // Standby: its switches, read by the alerts and the chart-area check.
    ProgramStandby standby(context, window);
    standby.Connect();
    brilliance.SetConsole(&cycles.Console().Controls());
    frame.SetConsole(&cycles.Console().Controls());
    ProgramChartSets chartSets(context);
    chartSets.ConnectMainWindow(window);
    // The AIS and radar target buttons, before the frame gives the side bar its twins.
    pelvo3::BuildTargetButtons(window);
    // The radar picture, conning, bearing, event mark and position buttons beside them.
    pelvo3::BuildToolButtons(window, context);
    chart.openChartSets = [&chartSets, &routeGeneration](chart::manager::MapManager& charts) {
        routeGeneration.ConnectChartManager(charts);
        chartSets.OpenSelectedChartSets(charts, LoadedProgramFolder());
    };
    overlay.SetConsole(&cycles.Console().Controls());
    overlay.SetOwnShipUpdate(&cycles.OwnShip());
    ProgramReports reports(context, window);
    ProgramNetwork network(context);
    ProgramCamera camera(context);
    ProgramCurvedEbl curvedEbl(context);
    ProgramRoutePlanning routePlanning(context);
    ProgramDurAvizaro durAvizaro(context);
    ProgramSettingsPages settingsPages(context, network);
    ProgramSettingsNotice settingsNotice(context);
    ProgramStartWindows startWindows(context);
    ProgramHints hints(context, window);
    chart.viewNotify = cycles.MainViewNotify();
    chart.managerEvents = cycles.ManagerEvents();
    display.miniViewNotify = cycles.MiniViewNotify();
    ProgramWeatherRouting weatherRouting(context);
    ProgramTrackControl trackControl(context);

    ProgramStartSteps steps;
    steps.notice = ShowNotice;
    steps.programFolder = [] { return LoadedProgramFolder(); };
    steps.startupProcedure = [&window, &userObjects] {
        // The screen's size first: the monitor file depends on it.
        const QScreen* screen = window.screen();
        if (screen) {
            shell::screenWidth = screen->size().width();
            shell::screenHeight = screen->size().height();
        }
        if (!LoadProgramState([](const ProgramStartMessage& m) { ShowNotice(m.caption, m.text); })) return false;
        if (screen)
            if (const auto small = startup::ScreenCheck(shell::screenWidth, shell::screenHeight))
                ShowNotice(small->caption, small->text);
        // The mariner's objects; a store that cannot be opened ends the program.
        return userObjects.Start(LoadedProgramFolder());
    };
    // The chart side's start, part by part in the order of StartOrder.
    ProgramSteps& lists = context.steps;
    });
    });
    // The chart interaction looks at the service-mode marker again when a
    // volume comes or goes (after the installer's own start, same rank).
    lists.start.Add(StartOrder::kChartInstaller, "volume watch", [&] { interaction.WatchVolumes(chartInstaller); });
    lists.start.Add(StartOrder::kWeather, "weather window", [&] {
        cycles.OwnShip().weatherWindow = [&weather] { return weather.weatherWindow(); };
    });
    lists.start.Add(StartOrder::kInteractionLinks, "function keys", [&] {
        cycles.Console().SetFunctionKeyHandler([&interaction](int code, int) { interaction.HandleFunctionKey(code); });
    });
    });
    });
    });
    // The language files: the list, and the texts of the window and its dialogs.
    ProgramLanguage programLanguage(context, window);
    language::Language& language = programLanguage.language();
    programLanguage.stationAddress = [&network](int station) { return network.StationAddress(station); };
    // Numbered messages in the localised box; an error one ends the run.
    ProgramMessageBox messageBox(language, window, cycles, splash.get());
    context.services.messages = &messageBox;
    steps.languages = [&programLanguage] { return programLanguage.Scan(LoadedProgramFolder()); };
    steps.applyLanguage = [&programLanguage](const std::string& name) { programLanguage.ApplyOrTell(name); };
    steps.save = [&bridgeTools] {
        bridgeTools.Save();
        SaveProgramStateTold();
    };
    steps.ownShipSources = [&bridgeTools] { return bridgeTools.OwnShipSources(); };
    steps.replayDeadReckoning = [&reports] { return reports.ReplayDeadReckoningState(); };
    steps.blinkTick = [&display] { display.LightRhythmTick(); };
    steps.miniViewDrawn = [&miniMap] { miniMap.MiniViewDrawn(); };
    steps.symbolImages = [&chartCursor] { chartCursor.BuildSchemeCursors(); };
    steps.chartCursor = [&chartCursor] { chartCursor.Step(); };
    steps.chartSetList = [&chartSets] { chartSets.RebuildChartSetList(true); };
    steps.radarOff = [&radar] { radar.RadarOff(); };
    // The function keyboard's echo knob and its repaints.
    radar.SetConsole(&cycles.Console().Controls());

    window.show();
    if (splash) splash->SetInfoText("Run application");
    // The parts' own work of the second runs with the program's one-second cycle.
    cycles.Start(std::move(steps));
    // For the wiring test: once the initial state is in, what the program left unbound.
    WiringReportWriter wiringReport(context, cycles, language, window);
    lists.shown.Run();

    // Lets tests and scripted runs start the program and have it close itself.
    const int exitAfterMs = qEnvironmentVariableIntValue("PELVO3_EXIT_AFTER_MS");
    if (exitAfterMs > 0) QTimer::singleShot(exitAfterMs, &window, &QMainWindow::close);

    // The run's end, part by part in the order of StopOrder, after the cycles stopped.
    lists.stop.Add(StopOrder::kSettings, "settings", [&] { if (!cycles.StartFailed()) SaveProgramStateTold(); });

    RunningProgram running{window, context, interaction, chartInstaller, routeMonitor, cycles, chartSets};
    if (whenRunning) QTimer::singleShot(0, &window, [&running] { whenRunning(running); });
    const int result = QApplication::exec();
    cycles.Stop();
    lists.stop.Run();
    // The parts go in reverse of their making: none reaches a service that went before it.
    context.services = {};
    // A start-up procedure that could not run ends the program as a failure.
    return cycles.exitRequested && !cycles.StartupCompleted() ? 1 : result;
}

}  // namespace pelvo3

#ifndef PELVO3_NO_MAIN
int main(int argc, char** argv) {
    // Before any thread: a later change of the ship's zone must not move the environment.
    shell::text::KeepTimeZoneInEnvironment();
    return pelvo3::RunProgram(argc, argv);
}
#endif
