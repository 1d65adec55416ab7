#pragma once

// The chart's interaction in the running program: the chart area's mouse,
// wheel and keys reach the click, mouse and key handling; the route, symbol
// and line edit commands act on the program's routes and the user-object
// store; the editing overlays are painted over the chart; the position
// dialog and service mode with the start-up watchdog run here.

#include <QObject>
#include <QAbstractButton>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "platform/geodesy/geodesy.h"
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/chart_click.h"
#include "interaction/chart_host.h"
#include "interaction/command_sink.h"
#include "interaction/edit_commands.h"
#include "interaction/function_keys.h"
#include "interaction/key_handler.h"
#include "interaction/mouse_handler.h"
#include "interaction/position_entry.h"
#include "interaction/service_mode.h"
#include "interaction/toolbar_commands.h"
#include "mainwindow/commands/ebl_vrm.h"
#include "platform/win/caught_failure.h"
#include "shell/geometry/route_geometry.h"
#include "userobjects/point_list.h"
#include "shell/common/hook_slots.h"

class QKeyEvent;
class QPainter;

namespace mainwindow {
class CommandRegistry;
class MainWindow;
}  // namespace mainwindow
namespace interaction::ui {
class PositionDialog;
class ScreenTestPanel;
}

namespace pelvo3 {

struct ProgramContext;

// The Auto buttons' picture, switched by a right click on either: with the
// second one a click that moves the chart ends the following of the ship.
inline constexpr const char* kAutoPicture = "imageIndex";
inline constexpr int kAutoFollowingPicture = 34, kAutoReleasingPicture = 16;

// The interaction's commands in the main window's command registry (the
// keys' commands the interaction carries out), and the Auto and Query
// buttons' clicks bound to theirs.
void RegisterInteractionCommands(mainwindow::MainWindow& window);
// The commands the keys, the function keyboard or the keypads ask for that
// have no handler in the registry; the start-up logs them once every part
// is connected (and, for the program's tests, writes the registered names
// to the file PELVO3_COMMANDS_FILE names).
std::vector<std::string> MissingKeyCommands(const mainwindow::CommandRegistry& commands);
void ReportKeyCommands(const mainwindow::CommandRegistry& commands);

class ProgramInteraction : public QObject,
                           public interaction::CommandSink,
                           public shell::HookOwner,
                           public WaypointList,
                           public ForwardedKeys,
                           public BearingTool,
                           public EventMark,
                           public ChartButtons,
                           public SearchPatternStore,
                           public ChartDrawingTools,
                           public ChartInteraction {
public:
    explicit ProgramInteraction(ProgramContext& context);
    ~ProgramInteraction() override;

    // Once the main view and the user-object store run: the chart area's
    // events, the overlay layer, the commands. False when either is missing.
    bool ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();
    // Every second: event marks, the chart-moved clock.
    void Tick1s();
    // Once a minute: the watchdog's supervision.
    void MinuteTick();
    // A volume arrived or was removed: service mode and the watchdog are checked again.
    void VolumesChanged();
    // Binds the installer's volume watch to VolumesChanged.
    void WatchVolumes(ChartLoading& installer);

    interaction::InteractionState& State() override { return state_; }
    void StartBearingLine(const GeoPoint& at, int x, int y) override;
    interaction::ChartClickHandler* Clicks() { return clicks_.get(); }
    interaction::MouseHandler* Mouse() { return mouse_.get(); }
    interaction::KeyHandler* Keys() { return keys_.get(); }
    interaction::EditCommands* Commands() { return commands_.get(); }
    interaction::FunctionKeyboard* FunctionKeys() { return functionKeys_.get(); }
    // The keypad poll's interval now: 20 ms while it has work, slower idle.
    int KeypadPollMs() const { return keypadPoll_.interval(); }
    interaction::PositionEntry& Position() override { return position_; }
    interaction::ui::PositionDialog* PositionDialog() override { return dialog_.get(); }
    void NoteChartMoved() override {
        if (chartMoved) chartMoved();
    }
    interaction::ServiceMode* Service() { return service_.get(); }
    // Runs a command of the interaction by its handler name; false when it has none of that name.
    bool RunCommand(const std::string& name);
    bool RunInteractionCommand(std::string_view name) override { return RunCommand(std::string(name)); }
    interaction::ToolbarCommands* Toolbars() { return toolbars_.get(); }
    // A point of the ETA check chosen in the ETA list (a waypoint index or
    // the own ship), by the chart's right-click rule.
    void ChooseEtaCheckPoint(int point) override;
    // The search pattern stored as an "S.A.R." route or line, point by
    // point as drawing stores them; false when the store refused it.
    bool StoreSarObject(const std::vector<GeoPoint>& points, bool route, int colour = 1) override;
    // An event mark placed with the bearing from it runs (its lamp on the keypads).
    bool EventMarkActive() const override { return eventMark_.active; }
    // The event mark's bearing ends (the typed EBL and VRM took over); the
    // stored mark stays, and so do the button and its countdown.
    void EndEventMarkBearing();
    // A command code of the bridge function keyboard.
    void HandleFunctionKey(int code);
    // A key another window did not use goes to the main window's keys.
    void ForwardedKey(const QKeyEvent& key) override;
    void FunctionKey(int code) override { HandleFunctionKey(code); }
    // A key pressed in the main window, wherever its focus is; true when the
    // main window's keys took it.
    bool MainWindowKey(const QKeyEvent& key);
    // A tool button's state as the interaction keeps it (the window's own
    // button when it has one), e.g. "AutoBtn".
    bool ButtonDown(std::string_view name) const override;
    void SetButtonDown(std::string_view name, bool down) override;
    // The route generation window's restriction line and delete mode, the
    // Data page's limited area.
    void SetRestrictionLineStep(int step) override { state_.restrictionLineStep = step; }
    void SetDeleteMode(int mode) override { state_.deleteMode = mode; }
    void ArmAreaSelect(bool on) override {
        state_.areaSelectActive = on;
        state_.pointCount = 0;
    }
    // The program values the turn computation reads: track control and its minimum radius.
    shell::geometry::TurnContext TurnRules() const override;

    // Questions and messages; empty: the standard boxes.
    // Test seam: the program leaves it empty.
    std::function<bool(const std::string& caption, const std::string& text)> askYesNo;
    // Test seam: the program leaves it empty.
    std::function<void(const std::string& caption, const std::string& text)> message;
    std::vector<std::string> messages;  // every message shown, for the log
    // The language's question texts by AuxText number; none: empty.
    PELVO_HOOK_SLOT(auxText, std::string(int number));
    // Paints of the editing layers that failed, by kind; `paintProbe` runs
    // inside each paint (tests make it fail).
    const win::FailureCounts& PaintFailures() const { return paintFailures_.Counts(); }
    // Test seam: the program leaves it empty.
    std::function<void()> paintProbe;
    // An area was drawn on the chart (its bounds in the state); for the
    // weather window or for the Data page.
    PELVO_HOOK_SLOT(dataAreaSelected, void(bool forWeather));
    // The Data page's function (0 copy out, 1 copy in, 2 transfer, 3
    // delete) and its choice of entry; empty: copy in, nothing to choose.
    PELVO_HOOK_SLOT(dataTransferFunction, int());
    PELVO_HOOK_SLOT(selectDataTransferEntry, void(int entry));
    // Auto went down: the chart follows the own ship at once, not only at the next main cycle.
    PELVO_HOOK_SLOT(followNow, void());
    // Service mode was checked (at start, on a volume change, by the service
    // command): whether it is on.
    PELVO_HOOK_SLOT(serviceModeChecked, void(bool on));
    // The route generation window's side of the chart clicks.
    struct RouteGenerationPicks {
        std::function<void(const GeoPoint& at)> specifiedPosition;
        std::function<void(const GeoPoint& a, const GeoPoint& b)> restrictionLine;
        std::function<bool(int x, int y)> deleteRestriction;  // within 10 pixels
        std::function<void()> updateStopButtons;
    };
    RouteGenerationPicks routeGeneration;
    // The mariner changed the edited route (finished, reversed, restored, swapped).
    PELVO_HOOK_SLOT(routeEdited, void());
    // The route check of route slot 1 or 2 (a route finished, picked or made).
    PELVO_HOOK_SLOT(startRouteCheck, void(int route));
    // The chart's mouse and keys record operator activity (a move of more
    // than a pixel counts; the bridge watch alarm is reset by it).
    PELVO_HOOK_SLOT(operatorActivity, void());
    // The chart was centred anew (a click, key, knob or typed position): the
    // chart-redraw watch starts.
    PELVO_HOOK_SLOT(chartMoved, void());
    // The waypoint list refilled from the route worked on while it shows;
    // one of its rows (a waypoint dragged or drawn).
    void RefreshWaypointList() override;
    void RefreshWaypointRow(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The caption of the question whether monitoring may end: the monitored route's name.
    std::string MonitoredRouteName() const;
    // The keys and the hook follow the flag after each check.
    void ServiceModeChecked();
    // The chart's clicks for the route generation window and the Data page.
    void LinkWindows();
    class Host;
    // The host over the window, made where the host is defined.
    std::unique_ptr<interaction::ChartHost> MakeHost(mainwindow::MainWindow& window);
    interaction::ChartHost& HostRef() const;
    void Sync();
    // The monitoring's waypoints as the click, key or dialog left them.
    void WriteBackMonitoring();
    void PaintLayer(QPainter& painter);
    void PaintEditLayers(QPainter& painter);
    void PollKeypads();
    void PaceKeypadPoll();
    bool RunToolbarCommand(const std::string& name);
    // The commands of the keys, the function keyboard and the keypads that
    // act on the chart, the tool bar's lists and the monitor (program_key_commands.cpp).
    bool RunKeyCommand(const std::string& name);
    void TargetButton(const std::string& name);
    void AutoExecute();
    void QueryExecute();
    void BearingExecute();
    void TargetDisplayChanged();
    void RadarExecute();
    void EnterAndTab();
    bool WaypointNameColumnCurrent() const;
    bool ProgramCursorShown() const;
    void QueryAtCursor();
    void KeypadTargetsCycle();
    void ShowVideoInput(int input);
    void HideVideoInput();
    void DaylightChange();
    void NextPalette();
    void FocusDaylight();
    void PlaceNames();
    void ScreenTestDisplaySelection();
    void DbObjOk();
    mainwindow::eblvrm::MarkAction ToggleEventMark(int key);
    void EventMarkExecute();
    void ShowAllMarks();
    // The Data page offers the kinds of object the tools now show.
    void RefreshDataPanel();
    // The one-second countdown of the event-mark button.
    void EventMarkTick();
    // The waypoint list on or off; refilled from the route worked on while it shows.
    void ToggleWaypointList();
    void ShowRouteListForPick();
    // The tool bars and the side panel that hide away from their screen edges.
    void AutoHideEdges(QPoint inWindow);
    // The point list's object as the edit stands now, its rows refilled while it shows.
    void SyncPointList();
    // A right click on either Auto button switches their picture.
    void HookAutoButtons();
    void SwitchAutoPicture();
    // The bearing tool's mouse-button hints ("Save" centre, "Target" right)
    // while it is on and help hints are on; hidden when it goes off.
    void FollowBearingHint();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    interaction::InteractionState state_;
    std::unique_ptr<interaction::ChartHost> host_;
    std::unique_ptr<interaction::ChartClickHandler> clicks_;
    std::unique_ptr<interaction::MouseHandler> mouse_;
    std::unique_ptr<interaction::KeyHandler> keys_;
    std::unique_ptr<interaction::FunctionKeyboard> functionKeys_;
    std::unique_ptr<interaction::EditCommands> commands_;
    std::unique_ptr<interaction::ToolbarCommands> toolbars_;
    std::unique_ptr<interaction::ServiceMode> service_;
    interaction::PositionEntry position_;
    std::unique_ptr<interaction::ui::PositionDialog> dialog_;
    interaction::ui::ScreenTestPanel* screenTest_ = nullptr;  // owned by the main window
    QTimer keypadPoll_;
    static constexpr int kKeypadPollMs = 20;
    static constexpr int kIdleKeypadPollMs = 500;
    qint64 watchdogPid_ = 0;
    win::EdgeFailures paintFailures_{"editing overlays"};
    userobjects::PointListTarget pointListTarget_;
    bool bearingHintShown_ = false;  // the bearing tool as the hint panel last followed it
    // The Auto buttons hooked so far (the window may make them after the start).
    QPointer<QAbstractButton> autoButtons_[2];
    // The event mark of the keys and the keypads: on while its bearing runs;
    // the stored mark a second press within the countdown deletes.
    mainwindow::eblvrm::EventMarkState eventMark_;
    int32_t eventMarkId_ = 0;
    struct MonitoredWaypoints {
        int from = 0, to = -1, shown = -1;
        friend bool operator==(const MonitoredWaypoints&, const MonitoredWaypoints&) = default;
    } synced_;
};

}  // namespace pelvo3
