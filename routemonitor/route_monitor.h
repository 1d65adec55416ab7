#pragma once

// The cyclic route monitor: once per main cycle it watches the own ship
// against the primary route, decides when a waypoint is passed and a turn
// begins or ends, computes the cross-track distance, the course to steer,
// the distance to the wheel-over line and the distance, time and ETA to the
// next stop, and raises, escalates and clears the route alerts. The panel
// texts are built from the results by MonitorPanelTexts.
//
// Main thread only. The results reach the output threads through the
// snapshot store, published at the end of every cycle that ran.

#include "routemonitor/monitor_hooks.h"
#include "routemonitor/monitor_snapshot.h"
#include "routemonitor/monitor_types.h"
#include "routemonitor/route_alerts.h"
#include "shell/geometry/route_geometry.h"

namespace routemonitor {

// The main cycle's state that decides whether monitoring runs.
struct CycleGate {
    bool programRunning = true;
    bool routeChangePending = false;
    bool redrawPending = false;
};

// What happened in one cycle, for the caller and for tests.
struct CycleOutcome {
    bool ran = false;
    bool waypointPassed = false;  // the target advanced; nothing else was computed
    bool finalPassed = false;
    bool turnEnded = false;
};

class RouteMonitor {
public:
    RouteMonitor(MonitorState& state, MonitorResults& results, MonitorSnapshotStore* store = nullptr)
        : state_(state), results_(results), store_(store) {}

    // One cycle. alerts may be null (no alert manager).
    CycleOutcome Monitor(shell::R_typ& route, const OwnShipInput& own, const MonitorSettings& settings,
                         const CycleGate& gate, RouteAlerts* alerts, const MonitorHooks& hooks);

    // A cycle without a valid own position: nothing is computed, the
    // cross-track and course-difference alerts are cleared (their checks
    // cannot run) and the state is published as without a position.
    void PositionLost(const shell::R_typ& route, const MonitorSettings& settings, RouteAlerts* alerts);

    // Publishes the current state and results (also after activation).
    void Publish(const shell::R_typ& route);

private:
    struct Passing {
        double d = 0, b = 0;  // distance and bearing to the point steered to
    };
    // Step 2; true when a waypoint on the straight leg was passed.
    bool PassingTest(const shell::R_typ& route, const OwnShipInput& own, double w, const MonitorSettings& settings,
                     Passing& passing, CycleOutcome& outcome, const MonitorHooks& hooks);
    // Step 3; true when the cycle ends here.
    bool WaypointPassed(shell::R_typ& route, const OwnShipInput& own, const MonitorSettings& settings, RouteAlerts* alerts,
                        const MonitorHooks& hooks, CycleOutcome& outcome);
    void CrossTrack(const shell::R_typ& route, const OwnShipInput& own);
    void CourseToSteer(const shell::R_typ& route, const OwnShipInput& own, const MonitorSettings& settings, double w,
                       const Passing& passing);
    void DistanceToGo(const shell::R_typ& route, const OwnShipInput& own, double w, const Passing& passing);
    void Eta(const shell::R_typ& route, const OwnShipInput& own, const MonitorSettings& settings, double w);
    void OffTrackAtActivation(shell::R_typ& route, const MonitorSettings& settings, const OwnShipInput& own,
                              const MonitorHooks& hooks);
    void ApproachWarnings(const shell::R_typ& route, const MonitorSettings& settings, RouteAlerts* alerts);
    void OffTrackAlert(const shell::R_typ& route, const MonitorSettings& settings, const OwnShipInput& own,
                       RouteAlerts* alerts);
    void CourseDifferenceAlert(const shell::R_typ& route, const MonitorSettings& settings, const OwnShipInput& own,
                               RouteAlerts* alerts);

    MonitorState& state_;
    MonitorResults& results_;
    MonitorSnapshotStore* store_;
    shell::geometry::RhumbPieceCache pieceCache_;
    double turnAngle_ = 0;  // previous leg course minus current, 0..360
};

bool WaypointAlarmWanted(const shell::R_typ& route, const MonitorState& state, const MonitorSettings& settings);

}  // namespace routemonitor
