#pragma once

// What the chart's click, mouse and key handling ask of the main window
// around them: its buttons and windows by name, its commands by handler
// name, the alert acknowledge, the notices, the own ship and targets, and
// the tools that live in other windows. Every call has a harmless default,
// so a test overrides only what it looks at.

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/view/chart_viewport.h"
#include "interaction/interaction_state.h"
#include "userobjects/records.h"
#include "userobjects/route_loader.h"

namespace interaction {

// The other windows' tools that a chart click reaches, each at its own
// place in the click's chain.
enum class ClickTool {
    kWindowPicks,    // pick modes armed in a tool window: bearing list re-anchor,
                     // lines of position, the anchor plot's move, a DR position,
                     // the weather download area; a right click releases the
                     // bearing list's re-anchor and the calculator's move buttons
    kAioFeatures,    // the notice overlay's features (query pick)
    kTideStations,   // tide and stream stations, chart tide objects
    kManualUpdate,   // the vertices of a manual chart update
    kCurvedEbl,      // the curved EBL's handles, taken and let go
    kRendezvous,     // rendezvous points of a target on the route, held and let go
    kOtherTools,     // tools the chart click does not know by name (default click)
};

class ChartHost {
public:
    virtual ~ChartHost() = default;

    // ---- controls by name (the twin on the second toolbar follows) ----
    virtual bool IsDown(std::string_view /*button*/) const { return false; }
    virtual void SetDown(std::string_view /*button*/, bool /*down*/) {}
    virtual bool IsEnabledButton(std::string_view /*button*/) const { return true; }
    virtual bool IsShown(std::string_view /*windowOrPanel*/) const { return false; }
    virtual void SetShown(std::string_view /*windowOrPanel*/, bool /*shown*/) {}
    // A command handler of the main window by its name ("RtOkExecute").
    virtual void RunCommand(std::string_view /*handler*/) {}
    // Sets a button (and its twin) down or toggles it, then runs its handler.
    void Press(std::string_view button, std::string_view handler) {
        SetDown(button, true);
        RunCommand(handler);
    }
    void Toggle(std::string_view button, std::string_view handler) {
        SetDown(button, !IsDown(button));
        RunCommand(handler);
    }

    // ---- the program around ----
    virtual void NoteOperatorActivity() {}
    // The chart was centred anew: the chart-redraw watch starts (the
    // finished drawing ends it). Only for a centre the view took.
    virtual void ChartMoved() {}
    virtual bool StartupDone() const { return true; }
    virtual int ScreenWidth() const { return INT_MAX; }
    // The chart shows one of the eight directional move cursors.
    virtual bool MoveCursorShown() const { return false; }
    virtual bool NoticeClick(int /*x*/, int /*y*/, MouseButton) { return false; }
    // True when an alert was acknowledged (and the click is used up).
    virtual bool AcknowledgeAlarms(int /*acknowledge*/, int /*list*/, int /*other*/) { return false; }
    // The own ship's screen position; false without a position.
    virtual bool OwnShipScreen(ScreenPoint* /*out*/) const { return false; }
    virtual GeoPoint OwnShipPosition() const { return {}; }
    // The rotation of the chart picture on screen, degrees clockwise: screen
    // points come from it, and it lags a rotation asked for until drawn.
    virtual double DrawnChartRotation(const chart::view::ChartViewport& view) const { return view.Rotation(); }
    virtual void PaintOverlay() {}
    virtual void ApplyZoomLevel(int /*level*/) {}
    virtual double ZoomStepScale(int /*level*/) const { return 0; }
    virtual int64_t Now() const { return 0; }
    virtual void Message(const std::string& /*caption*/, const std::string& /*text*/) {}
    virtual bool AskYesNo(const std::string& /*caption*/, const std::string& /*text*/) { return false; }

    // ---- the route side ----
    virtual void StartRouteCheck() {}
    virtual void RefreshRouteTable() {}
    // One row of the waypoint editor again (the waypoint and its leg), as a
    // drag changes one waypoint; rows outside the route are ignored.
    virtual void RefreshRow(int /*index*/) {}
    virtual bool TrackControlEnabled() const { return false; }
    // The three track-control defaults of a new route, already scaled.
    virtual void TrackControlDefaults(int16_t* first, int16_t* second, int16_t* third) const {
        *first = *second = *third = 0;
    }
    virtual int MinTurnRadius() const { return 0; }
    // The route is monitored and edited under track control (the editor's
    // backup flag), and whether track control runs in its mode 2.
    virtual bool EditUnderTrackControl() const { return false; }
    virtual bool TrackControlMode2() const { return false; }
    // The autopilot reports that it steers along the track ('T').
    virtual bool AutopilotTrackMode() const { return false; }

    // ---- user objects and chart objects ----
    // Shows the query dialog for a user object (its name and info).
    virtual void ShowObjectQuery(const userobjects::ObjectRecord& /*record*/) {}
    // The same for a pick: the point (from 0) or leg that was hit.
    virtual void ShowObjectQueryAt(const userobjects::ObjectRecord& record, int /*index*/, bool /*legHit*/) {
        ShowObjectQuery(record);
    }
    virtual void HideObjectQuery() {}
    // The chart objects at a position within a pixel radius: shows the pick
    // report; false when nothing is there.
    virtual bool ShowChartPickReport(const GeoPoint& /*at*/, int /*radius*/) { return false; }
    // The place-name program, when it is loaded and waits for a position,
    // takes the click; true when it did.
    virtual bool PlaceNameClick(const GeoPoint& /*at*/) { return false; }
    // A light under the click: its sectors shown (mode 0) or shown in the
    // second style and freed again (mode 1); false when no light was hit.
    virtual bool ToggleLightSectorsAt(int /*mode*/, int /*x*/, int /*y*/) { return false; }
    // A tool of another window took the click; false when none did.
    virtual bool ToolClick(ClickTool, MouseButton, int /*x*/, int /*y*/) { return false; }
    // The vertex of a manual chart update picked on the chart follows the
    // cursor until the next left click drops it; true when one moved.
    virtual bool ManualUpdateDrag(const GeoPoint& /*at*/) { return false; }
    // After a click that recentred or zoomed the chart: the weather graph
    // pinned to the clicked position while it follows the chart.
    virtual void WeatherGraphAtClick(const GeoPoint& /*at*/) {}
    // The Auto button shows its second picture (image 16, chosen with a
    // right click on it): a click that moves the chart ends following the ship.
    virtual bool AutoReleasesOnClick() const { return false; }
    // User objects filtered by colour: the colour's bit set in the mask.
    virtual void ShowColour(int /*colourCode*/, bool /*symbols*/) {}

    // ---- tools in other windows ----
    // A bearing for the bearing list: kind 1 from the own ship to the
    // cursor, kind 2 from the bearing origin to the cursor, kind 4 the radar
    // cursor's bearing and range.
    virtual void AddBearing(int /*kind*/, const GeoPoint& /*from*/, const GeoPoint& /*to*/) {}
    // The target under the radar cursor, when a radar reports one.
    virtual bool RadarCursorTarget(ScreenPoint* /*out*/) const { return false; }
    // The navigation calculator shows its lines-of-position page.
    virtual bool CalculatorLopPage() const { return false; }
    // The radar cursor's target as a bearing and a range line of position.
    virtual void AddRadarLop() {}
    // Targets: the first selectable target under the click; true when one was taken.
    virtual bool TargetClick(int /*x*/, int /*y*/) { return false; }
    // The target slot the target dialog shows (after a TargetClick); -1 none.
    virtual int SelectedTarget() const { return -1; }
    // The own ship's data in the target dialog (a click on the own ship with AIS shown).
    virtual void ShowOwnShipTarget() {}
    // A NAVTEX message with positions under the click, opened in the NAVTEX
    // window; true when one was found.
    virtual bool NavtexClick(int /*x*/, int /*y*/) { return false; }
    // The route-generation dialog takes a position.
    virtual void SpecifiedPosition(const GeoPoint& /*at*/) {}
    virtual void RestrictionLine(const GeoPoint& /*a*/, const GeoPoint& /*b*/) {}
    // Deletes the restriction line within 10 pixels of the point; false when none.
    virtual bool DeleteRestrictionAtCursor(int /*x*/, int /*y*/) { return false; }
    virtual void DataAreaSelected(bool /*forWeather*/) {}
    // The data transfer's function (kDataCopyOut .. kDataDelete), and its
    // list put on an entry as a click on it would.
    virtual int DataTransferFunction() const { return kDataCopyIn; }
    virtual void SelectDataTransferEntry(int /*entry*/) {}
    // Synthesises a key-down (and with up, a key-up) of a virtual key to the focused control.
    virtual void SendKey(int /*virtualKey*/, bool /*up*/ = false) {}
    // Points of the screen readers that the mouse hovers (lights, labels).
    virtual std::vector<ScreenPoint> LightPoints() const { return {}; }
    virtual std::vector<ScreenPoint> LabelPoints() const { return {}; }
    virtual bool LightsCursorOn() const { return false; }
    virtual const shell::R_typ* PrimaryRoute() const { return nullptr; }
    // The monitored route to change in place (a reroute); none: no reroute.
    virtual shell::R_typ* PrimaryRouteToChange() { return nullptr; }
    // The mariner accepted the off-track question: the next click on the
    // monitored route rejoins it there from the own ship.
    virtual bool RerouteRequested() const { return false; }

    // ---- keys ----
    // The name of the control that has the focus; empty for the chart.
    virtual std::string Focused() const { return {}; }
    virtual bool DroppedDown(std::string_view /*combo*/) const { return false; }
    // Combo indexes, spin boxes and sliders by name.
    virtual int Value(std::string_view /*control*/) const { return 0; }
    virtual void SetValue(std::string_view /*control*/, int /*value*/) {}
    // A switch of the settings ("enable_keypad", "ckScrollWheel", ...).
    virtual bool Setting(std::string_view /*name*/) const { return false; }
    virtual double OwnShipSpeed() const { return 0; }
    virtual bool PositionReceived() const { return false; }

    // ---- the screen test ----
    // Chart databases by name; false when absent or not done.
    virtual bool AddChartBase(std::string_view /*name*/) { return false; }
    virtual bool RemoveChartBase(std::string_view /*name*/) { return false; }
    // The test patch over the whole window: -1 hidden; on black, a square of
    // 0 black, 1 CHWHT, 2 CHMGF, 3 CHYLW, 4 BKAJ2.
    virtual void ShowScreenTestPatch(int /*patch*/) {}
};

}  // namespace interaction
