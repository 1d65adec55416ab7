#pragma once

// The main window's timers and what they drive: the start-up timer (its
// first run at once when the window shows, then every second as the
// one-second cycle), the 100 ms main cycle, the 200 ms blink with the light
// rhythms, distance log and depth samples, the five- and ten-second cycles, and the alarm indication with the alarm lamp. The cycles are plain
// logic (shell/cycles); this class only wires them to the program's parts
// and the window's controls.

#include <QPalette>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mainwindow/exit_command.h"
#include "mainwindow/main_window_indication.h"
#include "mainwindow/window_colours.h"
#include "platform/win/caught_failure.h"
#include "programs/pelvo3/context/program_console.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/sensors/program_console.h"
#include "programs/pelvo3/alerts/program_keypad_lamps.h"
#include "programs/pelvo3/display/program_magnification.h"
#include "programs/pelvo3/display/program_scheme_palette.h"
#include "programs/pelvo3/sensors/program_own_ship.h"
#include "programs/pelvo3/sensors/program_supervision.h"
#include "programs/pelvo3/network/program_peer_link.h"
#include "sensors/own_ship.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "shell/cycles/alarm_indication.h"
#include "shell/cycles/chart_events.h"
#include "shell/cycles/cycle_requests.h"
#include "shell/cycles/depth_history.h"
#include "shell/cycles/fast_cycle.h"
#include "shell/cycles/main_cycle.h"
#include "shell/cycles/own_ship_handover.h"
#include "shell/cycles/own_ship_motion.h"
#include "shell/cycles/scroll_blinker.h"
#include "shell/cycles/sensor_comparison.h"
#include "shell/cycles/second_cycle.h"
#include "shell/cycles/hook_list.h"
#include "shell/cycles/startup_timer.h"
#include "shell/cycles/ten_second_cycle.h"
#include "shell/cycles/track_supervision.h"
#include "targets/target_history.h"

namespace mainwindow {
class MainWindow;
class SplashWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;
class WiringReport;

// The parts of the start the program hands over:
// - startupProcedure: false when the program cannot run at all;
// - startChartSide: alert manager, chart manager and views, sensors, outputs, weather;
// - languages: the language files of the program folder, by name, in list
//   order (without it the folder's "*.lng" files are listed by name);
// - applyLanguage: the language file named (without ".lng"); empty: the default texts;
// - notice: a start-up notice (shown without holding the start);
// - programFolder: once the procedure has prepared it;
// - save: the hourly and the countdown saves, settings and NAVTEX store;
// - sensorSecond, sensorTick: the per-second and 100 ms work of the sensor
//   side, the outputs and the alerts;
// - minuteTick (after the clock labels), hourTick (at the hourly refresh);
// - mainViewDrawn: the main view finished a drawing (chart markers follow it);
// - miniViewDrawn: the mini view finished a drawing (the mini map goes over it);
// - symbolImages: the colour scheme changed: its pictures and chart cursors;
// - chartCursor: the chart's cursor where the pointer is, every main cycle;
// - ownShipSources: the own-ship block's choice of position source, dead
//   reckoning among them; the sensor record dead reckoning started from, -1 none;
// - replayDeadReckoning: a replay's dead reckoning between its records
//   (without it a replayed ship stands still between them);
// - blinkTick: every 200 ms, the flash rhythms of the chart's lights;
// - chartSetList: the installed chart databases changed;
// - radarOff: the radar overlay is switched off (its radar was lost).
#define PELVO_PROGRAM_START_STEPS(HOOK)                                              \
    HOOK(startupProcedure, bool())                                                   \
    HOOK(startChartSide, void())                                                     \
    HOOK(languages, std::vector<std::string>())                                      \
    HOOK(applyLanguage, void(const std::string&))                                    \
    HOOK(notice, void(const std::string& caption, const std::string& text))          \
    HOOK(programFolder, std::filesystem::path())                                     \
    HOOK(save, void())                                                               \
    HOOK(sensorSecond, void())                                                       \
    HOOK(sensorTick, void())                                                         \
    HOOK(minuteTick, void())                                                         \
    HOOK(hourTick, void())                                                           \
    HOOK(mainViewDrawn, void())                                                      \
    HOOK(miniViewDrawn, void())                                                      \
    HOOK(symbolImages, void())                                                       \
    HOOK(chartCursor, void())                                                        \
    HOOK(ownShipSources, int32_t())                                                  \
    HOOK(replayDeadReckoning, cycles::ReplayDeadReckoning())                         \
    HOOK(blinkTick, void())                                                          \
    HOOK(chartSetList, void())                                                       \
    HOOK(radarOff, void())

struct ProgramStartSteps {
    PELVO_HOOK_MEMBERS(PELVO_PROGRAM_START_STEPS)
};

class ProgramCycles : public OverlayRepaint,
                      public CycleControl,
                      public OperatorPresence,
                      public FunctionKeyboard,
                      public OwnShipView,
                      public ChartViewEvents {
public:
    ProgramCycles(ProgramContext& context, mainwindow::MainWindow& window, mainwindow::SplashWindow* splash);
    ~ProgramCycles();
    ProgramCycles(const ProgramCycles&) = delete;
    ProgramCycles& operator=(const ProgramCycles&) = delete;

    // The main window over the whole screen, as the maximise step leaves it:
    // shown so, the chart the mariner first sees does not change its size
    // under the mariner's clicks a second later.
    void ShowMaximised();
    // Runs the start-up timer's first run at once, then every second.
    void Start(ProgramStartSteps steps);
    // Stops every timer; the program is ending.
    void Stop();

    // One run of each timer (tests drive them by hand).
    void StartupTick();
    void MainTick();
    void BlinkTick();
    void TenSecondTick();
    void FiveSecondTick();

    bool exitRequested = false;
    // An exception ended the start.
    bool StartFailed() const { return startFailed_; }
    // Ageing events (a link to take anew, a target removed) no targets part was there to take.
    int UntoldAgeing() const { return untoldAgeing_; }
    // What the start's edge caught, by kind.
    const win::FailureCounts& StartFailures() const { return startFailures_; }
    bool StartupCompleted() const override { return startup_ && startup_->StartupCompleted(); }
    cycles::CycleRequests& Requests() { return requests_; }
    // The services the cycles publish (program_services.h).
    void RequestOverlayRepaint() override { requests_.overlayRepaint.Set(); }
    void RunMainCycle() override { MainTick(); }
    void NoteOperatorActivity() override { console_.Activity().NoteOperatorActivity(0); }
    void RequestAutoZoom() override { requests_.autoZoom.Set(); }
    void RequestOverlayRedrawIn(int seconds) override;
    void SetRadarOverlayStatus(int32_t status) override;
    void RequestRadarOff() override { requests_.radarOff.Set(); }
    void ShowStartText(const std::string& text) override { Splash(text); }
    void RequestAlarmIndication() override { requests_.alarmIndication.Set(); }
    void RequestChartSetList() override { requests_.chartSetListDirty.Set(); }
    bool TakeRouteCheckEnded() override { return chartEvents_.routeDangerResults.Take(); }
    void RedoMinuteWork() override;
    // What the chart views reported (the end of a route check among them).
    cycles::ChartEvents& Events() { return chartEvents_; }
    cycles::AlarmIndication& Indication() { return indication_; }
    cycles::ScrollBlinker& Blinker() { return blinker_; }
    cycles::DepthHistory& Depths() { return depthHistory_; }
    cycles::TrackControlSupervision& TrackControl() { return trackControl_; }
    cycles::SecondCycle* Second() { return second_.get(); }
    // The main view took a new scale or centre: the chart-redraw watch counts
    // from 0 until the view reports the drawing finished (from 6 s on the
    // red panel shows the seconds).
    void RestartRedrawWatch() override;
    // The computer's day and time on the main window's clock.
    void ShowClock() override;
    cycles::TenSecondCycle* Ten() { return ten_.get(); }
    // The mariner changed the edited route: it is written to its autosave
    // file at the next run of the ten-second cycle.
    void ArmRouteAutosave() override {
        if (ten_) ten_->routeAutosave.Start(kRouteAutosaveRuns);
    }
    static constexpr int kRouteAutosaveRuns = 1;
    ProgramConsole& Console() { return console_; }
    sensors::output::ConsoleControls& Controls() override { return console_.Controls(); }
    const cycles::ViewOwnShip& ViewShip() const override { return ownShip_.ViewShip(); }
    ProgramPeerLink& PeerLink() { return peerLink_; }
    // The ship's reference position of the last own-ship update.
    const std::optional<cycles::ReferencePoints>& Reference() const { return reference_; }
    // What the own-ship update handed on: the views' ship, the ship's points.
    ProgramOwnShip& OwnShip() { return ownShip_; }
    // Track control's stop countdowns and sequence, the navigation system's integrity.
    ProgramSupervision& Supervision() { return supervision_; }
    ProgramKeypadLamps& KeypadLamps() { return keypadLamps_; }
    // The main chart view's notifications: they only set the cycles' requests.
    chart::view::MapViewNotify MainViewNotify() override;
    // The mini view's notifications (its drawings, the own ship's dangers).
    chart::view::MapViewNotify MiniViewNotify() override;
    // The chart manager's events (progress texts, chart sets changed).
    chart::manager::MapManagerCallback ManagerEvents() override;

    // Day 0, dusk 1, night 2: the chart, the alert box and this program's windows.
    void SetColourScheme(int scheme);
    // The hook slots of the cycles, of the start and of the chart events,
    // and the alert manager's (an absent manager: all of them unbound).
    void ReportWiring(WiringReport& report) const;
    // The language files of the program folder, as the language list shows them.
    const std::vector<std::string>& Languages() const { return languages_; }
    // The start's charts: the overview of the charts at the saved centre,
    // the zoom step that holds its scale (the main zoom applied while the
    // mini view follows it, else the look-ahead again), both views centred.
    void ShowChartsAtStart();

private:
    // A sensor slot whose data have not timed out.
    static bool Valid(int slot);

    void MakeCycles();
    void LoadInitialState();
    void RestoreRoutes();
    void Splash(std::string_view text);
    void FillLanguageList();
    void RunIndication();
    void SecondCycleClock(bool firstMinute);
    void UpdateSensorPanel();
    void UpdateWind();
    void AgeTargets();
    void TargetHistoryMinute();
    void CompareSensors();
    void SlotEnded(int slot);
    void WatchAlarmSecond();
    void TrackControlMinute();
    void LowSpeedAlert();
    void KeepWindowsInChartArea();
    // One floating window into the chart area (as it is shown, before it is drawn).
    void KeepWindowInChartArea(QWidget& w);
    void ChartFollowUp();
    void OwnShipUpdate();
    void ApplyDraughtAndSafety();
    bool ReportStartFailure(const char* what);

    ProgramContext& context_;
    PartSteps placesInSteps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    mainwindow::SplashWindow* splash_;
    ProgramStartSteps steps_;
    cycles::CycleRequests requests_;
    cycles::ChartEvents chartEvents_{requests_};
    bool lampOn_ = false;  // the console lamp is not on this system: its state is kept here
    cycles::ScrollBlinker blinker_;
    mainwindow::MainWindowIndication outputs_;
    cycles::AlarmIndication indication_;
    std::unique_ptr<cycles::StartupTimer> startup_;
    std::unique_ptr<cycles::SecondCycle> second_;
    std::unique_ptr<cycles::MainCycle> main_;
    std::unique_ptr<cycles::TenSecondCycle> ten_;
    ProgramConsole console_;
    ProgramPeerLink peerLink_;
    cycles::OwnShipGate ownShipGate_;
    cycles::DriftEstimate drift_;
    std::optional<cycles::ReferencePoints> reference_;
    ProgramOwnShip ownShip_;
    ProgramSupervision supervision_;
    ProgramKeypadLamps keypadLamps_;
    ProgramMagnification magnification_;
    sensors::ChartPosition lastOwnPosition_;
    cycles::DifferenceSupervision headingComparison_, positionComparison_;
    cycles::TrackControlSupervision trackControl_;
    cycles::DepthHistory depthHistory_;
    targets::TargetHistory targetHistory_;
    mainwindow::ExitCommand exitCommand_;
    std::vector<std::string> languages_;
    std::string lastDepthText_;
    double lastWindSum_ = -1e9;
    bool startFailed_ = false;
    int untoldAgeing_ = 0;
    win::FailureCounts startFailures_;
    QTimer startupTimer_, mainTimer_, blinkTimer_, tenSecondTimer_, fiveSecondTimer_;
    std::unique_ptr<QObject> shownWindowWatch_;
};

}  // namespace pelvo3
