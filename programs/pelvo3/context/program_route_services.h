#pragma once

// Route planning and monitoring as the other parts use them.

#include <functional>

struct GeoPoint;
namespace chart::manager {
class MapManager;
}
namespace routeplanning {
class WaypointEditor;
}
namespace routemonitor {
struct MonitorState;
struct MonitorResults;
class MonitorSnapshotStore;
struct MonitorPanelTexts;
struct AcrRouteData;
}

namespace pelvo3 {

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

// The danger check of a route slot (1 primary, 2 secondary), run on the
// main view's next drawing.
class RouteChecks {
public:
    virtual void RequestCheck(int route) = 0;
    // Route 1 or 2 became the active route: the chart shows its dangers.
    virtual void ShowDangerSet(int route) = 0;
    // The two routes changed places, and their dangers with them.
    virtual void SwapDangerSets() = 0;
    // The listed results follow a changed route-highlight mask.
    virtual void RefillResults() = 0;
    // The route bar's "Check": the shown route's results, or its check
    // started when it has none yet.
    virtual void CheckPressed() = 0;

protected:
    virtual ~RouteChecks() = default;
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

// The autopilot commands of track control.
class AutopilotCommands {
public:
    // One command of `kind` with no letter and 0.
    virtual void SendAutopilotCommand(unsigned kind) = 0;

protected:
    virtual ~AutopilotCommands() = default;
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

}  // namespace pelvo3
