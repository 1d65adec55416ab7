#pragma once

// The services the program's parts publish to one another through the
// context (ProgramContext::services). A part that needs one takes it from
// the context when it uses it, never a copy taken at start; a part that
// offers one enters itself as it is made or started and leaves as it stops
// or goes (for now main enters those of the cycles, the display, the
// chart's interaction and the message box).
// Each is a small interface, so a feature folder names the service and
// never the part behind it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GeoPoint;
class QKeyEvent;
class QWidget;
namespace chartinstall {
class ChartLoader;
}
namespace chartkernel {
struct GUID;
}
namespace chart::view {
struct TMapLegendData;
}
namespace chart::manager {
class MapManager;
}
namespace weather {
class WeatherWindow;
}
namespace overlay {
class OverlayPass;
}
namespace routemonitor {
struct MonitorState;
struct MonitorResults;
class MonitorSnapshotStore;
struct MonitorPanelTexts;
struct AcrRouteData;
}
namespace routeplanning {
class WaypointEditor;
}
namespace userobjects {
class TDbObj;
}
namespace sensors::output {
class OutputThreads;
}

namespace mainwindow::messagepanel {
struct Notice;
}

namespace pelvo3 {

// The overlay is drawn again on the next run of the main cycle.
class OverlayRepaint {
public:
    virtual void RequestOverlayRepaint() = 0;

protected:
    virtual ~OverlayRepaint() = default;
};

// The program's timers, asked for a run out of turn.
class CycleControl {
public:
    // One run of the main (100 ms) cycle now (a replay step drives it).
    virtual void RunMainCycle() = 0;
    // The computer's day and time on the main window's clock.
    virtual void ShowClock() = 0;
    // The chart moved or took a new scale: the redraw watch starts again.
    virtual void RestartRedrawWatch() = 0;
    // An edited route is saved when the autosave's countdown ends.
    virtual void ArmRouteAutosave() = 0;
    // The main cycle fits the scale to the route ahead on its next run.
    virtual void RequestAutoZoom() = 0;
    // The second's work of the minute runs again on its next second.
    virtual void RedoMinuteWork() = 0;
    // The start-up procedure has run to its end.
    virtual bool StartupCompleted() const = 0;
    // The overlay repaints when `seconds` have passed (at once for 0, or
    // while the one-second cycle is not running).
    virtual void RequestOverlayRedrawIn(int seconds) = 0;
    // The radar overlay's last event, shown on the status line each second.
    virtual void SetRadarOverlayStatus(int32_t status) = 0;
    // The main cycle switches the radar overlay off (its radar was lost).
    virtual void RequestRadarOff() = 0;
    // The splash's line while the program starts (nothing once it has gone).
    virtual void ShowStartText(const std::string& text) = 0;
    // The alert list changed: the alarm indication is worked out again.
    virtual void RequestAlarmIndication() = 0;
    // The installed chart databases changed: the chart-set list is built again.
    virtual void RequestChartSetList() = 0;
    // A route check reported its end since the last call.
    virtual bool TakeRouteCheckEnded() = 0;

protected:
    virtual ~CycleControl() = default;
};

// The mariner did something: the watch's inactivity count starts again.
class OperatorPresence {
public:
    virtual void NoteOperatorActivity() = 0;

protected:
    virtual ~OperatorPresence() = default;
};

// Message boxes shown from the event loop once the caller has returned.
class PostedMessages {
public:
    // A numbered message of a language section.
    // A numbered message of a language section, shown now (an error one ends the run).
    virtual void Show(std::string_view caption, int number, int flags) = 0;
    // The same, from the event loop once the caller has returned.
    virtual void Post(std::string caption, int number, int flags) = 0;
    virtual void PostText(std::string caption, std::string text, int flags) = 0;

protected:
    virtual ~PostedMessages() = default;
};

// The chart information window over chart objects.
class ChartInformation {
public:
    // Shows the piracy incidents among `objects`; false when none.
    virtual bool ShowPiracyAt(const std::vector<chartkernel::GUID>& objects) = 0;

protected:
    virtual ~ChartInformation() = default;
};

// What the main chart shows at a point, as the chart windows ask it.
class ChartQueries {
public:
    // The chart information of what lies at `point`; false when nothing.
    virtual bool PickAtPosition(const GeoPoint& point) = 0;
    // The legend's rows read afresh (its window need not be open).
    virtual const std::vector<chart::view::TMapLegendData>& CurrentLegendRows() = 0;

protected:
    virtual ~ChartQueries() = default;
};

// Route monitoring of the primary route, as its readers see it.
class MonitoredRoute {
public:
    virtual const routemonitor::MonitorState& state() const = 0;
    virtual const routemonitor::MonitorResults& results() const = 0;
    // The activate button of the route-monitoring panel, pressed.
    virtual void Activate() = 0;
    // Ends monitoring of the primary route once `confirm` agrees; false when declined.
    virtual bool EndMonitoring(const std::function<bool()>& confirm) = 0;
    // The record published at the end of each monitoring cycle, which the
    // output composes its route sentences from.
    virtual const routemonitor::MonitorSnapshotStore& snapshots() const = 0;
    // The critical-point alert was acknowledged.
    virtual void CriticalPointAcknowledged() = 0;

protected:
    virtual ~MonitoredRoute() = default;
};

// The weather window and the weather overlay.
class WeatherPresentation {
public:
    virtual bool WeatherWindowShown() const = 0;
    // The weather window, once made.
    virtual weather::WeatherWindow* Window() = 0;
    // The Weather button: the weather window shown, or hidden when it shows;
    // true when it ends shown.
    virtual bool WeatherButton() = 0;
    // The weather overlay off, its window hidden and its buttons up.
    virtual void OverlayOff() = 0;
    // A route's table was filled again; `resample` when its times changed.
    virtual void RouteTableRefreshed(int route, bool resample) = 0;
    // The display's reset: the weather and NAVTEX windows hidden, their buttons released.
    virtual void CloseWindows() = 0;

protected:
    virtual ~WeatherPresentation() = default;
};

// The overlay pass, where a part enters the layer it draws over the chart.
class OverlayLayers {
public:
    virtual overlay::OverlayPass& Pass() = 0;

protected:
    virtual ~OverlayLayers() = default;
};

// The chart-set list of the Setup page.
class ChartSetList {
public:
    // Built again; `defaultMark`: a database installed since gets the default mark.
    virtual void RebuildChartSetList(bool defaultMark) = 0;
    // Held disabled while the manual update window shows; let go enables it again.
    virtual void HoldList(bool held) = 0;
    // A database is being closed or opened: greyed until the next drawing.
    virtual void DisableList() = 0;
    // The chart databases the mariner chose, opened as the chart manager starts.
    virtual void OpenSelectedChartSets(chart::manager::MapManager& charts, const std::filesystem::path& programFolder) = 0;

protected:
    virtual ~ChartSetList() = default;
};

// The radar overlay, which takes turns with the weather overlay.
class RadarOverlay {
public:
    virtual bool On() const = 0;
    virtual void RadarOff() = 0;
    // The function keyboard's echo knob.
    virtual void KnobEchoLevel(double level) = 0;

protected:
    virtual ~RadarOverlay() = default;
};

// The waypoint editor of route planning, its departures and its clock.
class WaypointEditing {
public:
    virtual routeplanning::WaypointEditor& Editor() = 0;
    virtual const routeplanning::WaypointEditor& EditorState() const = 0;
    // The editor's present (UTC), as an OLE date.
    virtual double Now() const = 0;

protected:
    virtual ~WaypointEditing() = default;
};

// The waypoint list of the main window's route panel.
class WaypointList {
public:
    virtual void RefreshWaypointList() = 0;

protected:
    virtual ~WaypointList() = default;
};

// The danger check of a route slot (1 primary, 2 secondary), run on the
// main view's next drawing.
class RouteChecks {
public:
    virtual void RequestCheck(int route) = 0;

protected:
    virtual ~RouteChecks() = default;
};

// The texts of the mariner's language.
class LanguageTexts {
public:
    // A line of the "AuxText" section, its bars broken into lines.
    virtual std::string AuxText(int number) const = 0;
    // A text of the language file by section and key; empty when it has none.
    virtual std::string Text(const char* section, const char* key) const = 0;
    // The language the settings choose, read again from the program folder.
    virtual void ApplyChosen() = 0;

protected:
    virtual ~LanguageTexts() = default;
};

// The logs of the running reports part, for the report windows and commands.
class ReportLogs {
public:
    // The program folder whose Log folder holds the logs.
    virtual const std::filesystem::path& folder() const = 0;
    // A message of the report viewer, shown by the program.
    virtual void ReportMessage(const std::string& caption, const std::string& text) = 0;
    // A new day's logs: the log buttons name them.
    virtual void RefreshLogButtons() = 0;

protected:
    virtual ~ReportLogs() = default;
};

// The mariner's object store while it is open.
class UserObjectStore {
public:
    virtual userobjects::TDbObj* store() = 0;
    // An import's message (0: none) waits for the ten-second cycle.
    virtual void QueueImportMessage(int code) = 0;

protected:
    virtual ~UserObjectStore() = default;
};

// The notice bar over the chart.
class PanelMessages {
public:
    // A notice in place of the one shown; `taken` runs when its first button
    // takes what it offers.
    virtual void ShowPanelMessage(const mainwindow::messagepanel::Notice& notice, std::function<void()> taken) = 0;

protected:
    virtual ~PanelMessages() = default;
};

// The chart update monitor's look for new charts.
class ChartUpdateWatch {
public:
    // Every ten seconds: new charts found are offered.
    virtual void TenSecondTick() = 0;

protected:
    virtual ~ChartUpdateWatch() = default;
};

// The main window's keys, for a window that does not use a key itself.
class ForwardedKeys {
public:
    virtual void ForwardedKey(const QKeyEvent& key) = 0;
    // A key of the function keyboard.
    virtual void FunctionKey(int code) = 0;

protected:
    virtual ~ForwardedKeys() = default;
};

// The chart's zoom steps, as the radar reports the range it works on.
class RadarRangeZoom {
public:
    // The radar orientations zoom the chart to `rangeNm` (nautical miles).
    virtual void SetRadarRange(double rangeNm) = 0;

protected:
    virtual ~RadarRangeZoom() = default;
};

// The picture window: a user object's linked picture or a screenshot.
class PictureWindow {
public:
    // `removeLink` empty: the picture cannot be unlinked from the window.
    virtual bool ShowLinkedPicture(const std::filesystem::path& file, std::function<void()> removeLink,
                                   std::string* error) = 0;
    virtual bool ShowScreenshot(const std::filesystem::path& file, std::string* error) = 0;
    virtual bool PictureShown() const = 0;

protected:
    virtual ~PictureWindow() = default;
};

// The cells the main chart shows, as its legend last listed them.
class ChartsInUse {
public:
    virtual const std::vector<chart::view::TMapLegendData>& LegendRows() const = 0;

protected:
    virtual ~ChartsInUse() = default;
};

// Route monitoring as the bridge tools show it and pass it on.
class RouteMonitorReadouts {
public:
    virtual const routemonitor::MonitorPanelTexts& panelTexts() const = 0;
    // The route totals for the ACR output.
    virtual routemonitor::AcrRouteData AcrRoute() const = 0;
    // The route sentences go out again now and are repeated.
    virtual void RequestSentenceResend() = 0;
    // The conning display's ETA shows the speed to go.
    virtual bool SpeedToGoShown() const = 0;
    virtual void ShowSpeedToGo(bool on) = 0;

protected:
    virtual ~RouteMonitorReadouts() = default;
};

// The chart interaction's bearing tool.
class BearingTool {
public:
    // The tool's line runs from `at` (at x, y on the chart) to the cursor.
    virtual void StartBearingLine(const GeoPoint& at, int x, int y) = 0;

protected:
    virtual ~BearingTool() = default;
};

// The output threads while they run: the alerts hand them their sentence
// queues and the monitor's sound, and set the back-up navigator call.
class OutputLines {
public:
    virtual sensors::output::OutputThreads* threads() = 0;
    // The back-up navigator alarm the composer sends on its next pass.
    virtual void SetBackupNavigatorAlarm(bool on) = 0;

protected:
    virtual ~OutputLines() = default;
};

// The anchor watch of the bridge tools, as the chart-area check reads it.
class AnchorWatchState {
public:
    // Anchor watch on, with its window present.
    virtual bool AnchorWatchWindowShown() const = 0;
    virtual bool AnchorAlertActive() const = 0;

protected:
    virtual ~AnchorWatchState() = default;
};

// The chart object inspector, over one object an alert or a check result names.
class ObjectInspection {
public:
    // False when the chart has no such object.
    virtual bool InspectObject(const std::array<uint8_t, 16>& objectId, const std::string& database) = 0;

protected:
    virtual ~ObjectInspection() = default;
};

// The event mark's bearing, as the keypads light it.
class EventMark {
public:
    // Lit while the mark's bearing runs, after the button's take-back time too.
    virtual bool EventMarkActive() const = 0;

protected:
    virtual ~EventMark() = default;
};

// The chart's buttons that hold a state (Auto among them), as the chart
// interaction keeps them.
class ChartButtons {
public:
    virtual bool ButtonDown(std::string_view name) const = 0;
    virtual void SetButtonDown(std::string_view name, bool down) = 0;

protected:
    virtual ~ChartButtons() = default;
};

// The chart following the own ship while Auto is down.
class ShipFollowing {
public:
    // Re-centres now if the ship needs it (a ship under way placed ahead);
    // true when the chart moved.
    virtual bool FollowNow() = 0;
    // The own-ship update's reference position, followed from now on.
    virtual bool FollowFrom(const GeoPoint& reference, bool lookAhead) = 0;

protected:
    virtual ~ShipFollowing() = default;
};

// The autopilot commands of track control.
class AutopilotCommands {
public:
    // One command of `kind` with no letter and 0.
    virtual void SendAutopilotCommand(unsigned kind) = 0;

protected:
    virtual ~AutopilotCommands() = default;
};

// Search patterns stored as the mariner's routes and lines.
class SearchPatternStore {
public:
    // Point by point as drawing stores them; false when the store refused it.
    virtual bool StoreSarObject(const std::vector<GeoPoint>& points, bool route, int colour) = 0;

protected:
    virtual ~SearchPatternStore() = default;
};

// The route generator: what the chart's clicks hand it, and the chart
// databases it reads its routes from.
class RouteGenerator {
public:
    virtual void SetSpecifiedPosition(const GeoPoint& at) = 0;
    virtual void AddRestrictionLine(const GeoPoint& a, const GeoPoint& b) = 0;
    // True when a restriction lay within 10 pixels of x, y.
    virtual bool DeleteRestrictionAtCursor(int x, int y) = 0;
    virtual void UpdateStopButtons() = 0;
    // Before the chart databases open: the chart manager's bind and release.
    virtual void ConnectChartManager(chart::manager::MapManager& charts) = 0;

protected:
    virtual ~RouteGenerator() = default;
};

// The chart's drawing tools that other windows arm.
class ChartDrawingTools {
public:
    // The restriction line's step (-1 off) and the delete mode (0 off).
    virtual void SetRestrictionLineStep(int step) = 0;
    virtual void SetDeleteMode(int mode) = 0;
    // The area tool armed (true) or put away.
    virtual void ArmAreaSelect(bool on) = 0;

protected:
    virtual ~ChartDrawingTools() = default;
};

// The settings window's Data page, as the chart's clicks reach it.
class DataTransferPage {
public:
    // The page's function (0 copy out, 1 copy in, 2 transfer, 3 delete).
    virtual int DataFunction() const = 0;
    virtual void SelectDataEntry(int entry) = 0;
    // The limited area the chart's area tool drew (store units).
    virtual void LimitedAreaDrawn(int32_t south, int32_t north, int32_t west, int32_t east) = 0;

protected:
    virtual ~DataTransferPage() = default;
};

// What follows service mode outside the chart's interaction (the manual
// update window's buttons).
class ServiceModeFollower {
public:
    virtual void SetServiceMode(bool on) = 0;

protected:
    virtual ~ServiceModeFollower() = default;
};

// Files sent to the other stations, while the network side runs.
class StationTransfer {
public:
    // Uploads `file` to the second (0) or third (1) station; false when that
    // station has no address.
    virtual bool OpenDataTransfer(const std::filesystem::path& file, int station) = 0;

protected:
    virtual ~StationTransfer() = default;
};

// The chart installer's loader, as the ENC import, the chart catalogue and
// the Setup page reach it.
class ChartLoading {
public:
    // The loader, its installer started first when it has not yet; null when there is none.
    virtual chartinstall::ChartLoader* StartedLoader() = 0;
    // "Remove Dataset": the cell goes on the loader's deletion thread; false
    // with the reason when the loader is missing or busy.
    virtual bool DeleteDatabaseCell(const std::string& database, const std::string& cell, std::string* why) = 0;
    virtual bool LoaderWindowShown() const = 0;
    // False while the installer has not started.
    virtual bool ShowLoaderWindow() = 0;

protected:
    virtual ~ChartLoading() = default;
};

// The AIO overlay's database, as the chart installer replaces it.
class AioDatabase {
public:
    // Before a load replaces it: the overlay off and the database closed;
    // true when there was an overlay.
    virtual bool ReleaseDatabase() = 0;
    // What is installed now is read; the overlay comes back when it has something to show.
    virtual void ReopenDatabase() = 0;
    virtual bool OverlayOn() const = 0;
    virtual void HideInspector() = 0;

protected:
    virtual ~AioDatabase() = default;
};

// The camera's switch, placed on the settings pages once they are made.
class CameraSwitch {
public:
    virtual void AttachSwitch(QWidget& pages) = 0;

protected:
    virtual ~CameraSwitch() = default;
};

// The windows the parts open by name ("--window=name" at start). A part adds
// its opener and keeps the handle: the opener leaves the list with it.
class WindowOpeners {
public:
    // False when `name` is none of the part's windows.
    using Opener = std::function<bool(const std::string& name)>;
    using Handle = std::shared_ptr<const Opener>;

    [[nodiscard]] Handle Add(Opener opener) {
        auto handle = std::make_shared<const Opener>(std::move(opener));
        std::erase_if(openers_, [](const std::weak_ptr<const Opener>& entry) { return entry.expired(); });
        openers_.push_back(handle);
        return handle;
    }
    // The first part that knows `name` opens it; false when none does.
    bool Open(const std::string& name) const {
        for (const std::weak_ptr<const Opener>& entry : openers_)
            if (const Handle opener = entry.lock(); opener && (*opener)(name)) return true;
        return false;
    }

private:
    std::vector<std::weak_ptr<const Opener>> openers_;
};

// What the context publishes; null while nobody offers it.
// Offered by the cycles and the brilliance panel (program_console.h).
class FunctionKeyboard;
class OwnShipView;
class ChartViewEvents;
class BrilliancePanel;

struct ProgramServices {
    OverlayRepaint* repaint = nullptr;               // the cycles
    CycleControl* cycles = nullptr;                  // the cycles
    OperatorPresence* operatorActivity = nullptr;    // the console's activity count
    PostedMessages* messages = nullptr;              // the localised message box
    ChartInformation* chartInformation = nullptr;    // the display part
    ChartQueries* chartQueries = nullptr;            // the display part (DisplayChartQueries)
    OverlayLayers* overlayLayers = nullptr;          // the overlay part
    ChartSetList* chartSets = nullptr;               // the chart sets part
    MonitoredRoute* routeMonitoring = nullptr;      // route monitoring
    WeatherPresentation* weather = nullptr;          // the weather part
    RadarOverlay* radar = nullptr;                   // the radar part
    WaypointEditing* waypointEditing = nullptr;      // route planning
    WaypointList* waypointList = nullptr;            // the chart's interaction
    RouteChecks* routeChecks = nullptr;              // the route check
    LanguageTexts* texts = nullptr;                  // the language part
    ReportLogs* reportLogs = nullptr;                // the reports part, while it runs
    UserObjectStore* userObjectStore = nullptr;      // the user objects part, while its store is open
    PanelMessages* panelMessages = nullptr;          // the frame
    ChartUpdateWatch* chartUpdates = nullptr;        // the chart installer
    ForwardedKeys* forwardedKeys = nullptr;          // the chart's interaction, while it is connected
    RadarRangeZoom* radarRange = nullptr;            // the display part
    PictureWindow* pictures = nullptr;               // the display part
    ChartsInUse* chartsInUse = nullptr;              // the display part
    RouteMonitorReadouts* routeReadouts = nullptr;   // route monitoring
    ChartButtons* chartButtons = nullptr;            // the chart's interaction
    ShipFollowing* shipFollowing = nullptr;          // the chart's own-ship following
    BearingTool* bearingTool = nullptr;              // the chart's interaction, while it runs
    OutputLines* outputLines = nullptr;              // the output part, while its threads run
    AnchorWatchState* anchorWatch = nullptr;         // the bridge tools
    ObjectInspection* objectInspection = nullptr;    // the display part
    EventMark* eventMark = nullptr;                  // the chart's interaction, while connected
    AutopilotCommands* autopilot = nullptr;          // track control
    SearchPatternStore* searchPatterns = nullptr;    // the chart's interaction
    RouteGenerator* routeGenerator = nullptr;        // route generation
    ChartDrawingTools* drawingTools = nullptr;       // the chart's interaction
    DataTransferPage* dataTransfer = nullptr;        // the settings pages
    ServiceModeFollower* serviceMode = nullptr;      // the manual update
    FunctionKeyboard* functionKeyboard = nullptr;    // the cycles
    OwnShipView* ownShipView = nullptr;              // the cycles
    ChartViewEvents* chartViewEvents = nullptr;      // the cycles
    BrilliancePanel* brilliance = nullptr;           // the brilliance panel
    StationTransfer* stationTransfer = nullptr;      // the network side, until it stops
    ChartLoading* chartLoading = nullptr;            // the chart installer
    AioDatabase* aio = nullptr;                      // the AIO overlay, once started
    CameraSwitch* cameraSwitch = nullptr;            // the camera control
    WindowOpeners windowOpeners;                     // every part with windows opened by name
};

}  // namespace pelvo3
