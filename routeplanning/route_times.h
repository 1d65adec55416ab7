#pragma once

// The waypoint editor's route computations: each leg's rhumb-line course
// and distance and each waypoint's ETA (seconds after the departure from the
// first waypoint, at the leg's planned speed or the route's default, with
// the waits at the waypoints); the span of the routes' times; where the ship
// is on a route at a given time; the required arrival that gives the speed
// to go. Plain state of the waypoint editor, main thread only.

#include <array>
#include <cstdint>

#include "platform/geodesy/geodesy.h"
#include "shell/route_types.h"

namespace routeplanning {

// Leg courses and distances and the ETAs of the route's waypoints written
// into it. False when the route has no waypoints; `timed` says whether
// every leg had a speed (without one the ETAs are left 0).
bool RecomputeRouteLegs(shell::R_typ& route, bool* timed = nullptr);

// The course and distance of the leg from waypoint `i` alone (0 for the
// last waypoint), as a drag of one waypoint needs them; the ETAs are left.
// False for an index outside the route.
bool RecomputeLeg(shell::R_typ& route, int i);

// Where a ship that left the first waypoint `elapsed` seconds ago is on the
// route (by the waypoints' ETAs): 1 before the route (the first waypoint),
// 2 on a leg, 3 after it (the last waypoint); 0 for a route without
// waypoints or times.
int PositionAtElapsed(const shell::R_typ& route, double elapsed, GeoPoint* position);

class WaypointEditor {
public:
    static constexpr double kDepartureNotSet = 1.0;

    // The lanes and the legs' information shown on the chart.
    bool showLanes = true;
    // A required arrival at a waypoint (index from 0, -1 none) at a time
    // (seconds since 1970): route monitoring's speed to go.
    int32_t requiredArrivalWaypoint = -1;
    int64_t requiredArrivalTime = 0;
    // 1 after an activation that found 2 (a reroute), else 0.
    int32_t refreshState = 0;
    // While the weather window's graph asks for them, the routes sail from
    // these departures (OLE date-times, ship time) instead of now.
    bool weatherDepartures = false;
    double route1WeatherDeparture = kDepartureNotSet;
    double route2WeatherDeparture = kDepartureNotSet;

    // A route's time marker (primary 0, secondary 1).
    struct TimePosition {
        bool shown = false;
        GeoPoint position;
    };
    std::array<TimePosition, 2> routeTimePositions{};

    // The departure of route 1 or 2 (OLE date-time) the ETAs count from.
    double Departure(int routeNumber, double now) const;

    // The legs and ETAs of the route again; false when it has no waypoints.
    bool RefreshRouteTable(shell::R_typ& route) const { return RecomputeRouteLegs(route); }

    // The earliest departure and the latest arrival over both routes; false
    // when no route has times. Routes without an id or waypoints are skipped.
    bool GetRouteTimeSpan(const shell::R_typ& primary, const shell::R_typ& secondary, double now, double* first,
                          double* last) const;

    // Mode bit 1 the primary route, bit 2 the secondary: the route's time
    // marker goes where the ship is at `time` (OLE). 1 before, 2 on, 3 after
    // the route (of the last route marked), 0 no route marked, -1 a mode
    // outside 1..3; mode 0 hides both markers and gives -1. `redraw` is set
    // when a marker is shown.
    // The routes' ETAs are computed again on the way.
    int RoutePositionAtTime(int mode, double time, shell::R_typ& primary, shell::R_typ& secondary, double now,
                            bool* redraw);

    // The required arrival at waypoint `index` at `when` (seconds since 1970);
    // an index outside the route clears it.
    void SetRequiredArrival(const shell::R_typ& route, int32_t index, int64_t when);

    // The index up-down (a leg's cross-track limit, 0.01 NM): at least 1
    // with the autopilot function, else 0.
    static int IndexMinimum(bool autopilotFunction) { return autopilotFunction ? 1 : 0; }
};

}  // namespace routeplanning
