#pragma once

// Route records shared by the route, monitoring, drawing and store code.
// Positions are chart units (2^32 per 360 degrees), longitude first.

#include <cstdint>
#include <string>

namespace shell {

struct ChartPoint {
    int32_t lon = 0;
    int32_t lat = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// One route waypoint. Every field starts zero or empty, so a waypoint built
// on the stack is as clean as one of the program-wide arrays.
struct WP_typ {
    int32_t lon = 0, lat = 0;
    int32_t screenX = 0, screenY = 0;  // where last drawn on the main view, for picking
    ChartPoint turnStart;              // wheel-over point on the incoming leg
    ChartPoint turnEnd;                // end of the turn; the outgoing leg starts here
    ChartPoint turnCentre;
    int32_t reserved0 = 0, reserved1 = 0;
    float legDistance = 0;   // NM, rhumb line to the next waypoint
    float legCourse = 0;     // degrees 0..360, rhumb line to the next waypoint
    float turnArc = 0;       // NM, 0 at the last waypoint
    float legLength = 0;     // NM, turnEnd to the next turnStart; 0 at the last
    int32_t etaSeconds = 0;  // relative to the route's reference time
    int32_t storeValue = 0;
    uint16_t speed = 0;       // 0.1 kn, 0 = route default
    uint16_t lane = 0;        // 0.01 NM, 0 = route default
    uint16_t turnRadius = 0;  // 0.01 NM, 0 = route default
    int16_t delay = 0;        // minutes; 1 or more means no turn
    uint16_t warnMode = 0;    // 1 minutes at SOG, 0 none, else warnValue is NM
    uint16_t warnValue = 0;
    uint8_t legMode = 0;
    uint8_t legFlags = 0;
    uint8_t changed = 0;
    uint8_t checkFlag = 0;
    uint8_t criticalPoint = 0;
    uint8_t noTurn = 0;  // 1: turn points all equal the position
    uint8_t indexMark = 0;
    int32_t rateOfTurn = 0;  // 0.1 degree per minute; 10000 or more undefined
    int32_t dbId = 0;
    uint16_t number = 0;
    std::string name;  // the waypoint's notes

    // Written by the route loader of the user-object store.
    uint8_t forward = 0;       // waypoint 1: 1 loaded forward, 0 reversed
    uint8_t positioning = 0;   // a critical point still to be placed
    uint8_t linkedObject = 0;  // a route-linked record exists for this waypoint
    uint16_t index = 0;        // batch index; a critical point's waypoint index
    int32_t chartScale = 0;    // from a "Scale 1:" note
};

constexpr int kRouteSlots = 551;         // waypoint slots of a route
constexpr int kRouteMaxWaypoints = 500;  // turn and leg computations use 0..499
constexpr int kFirstCriticalPointSlot = 501;

// One route: 551 waypoint slots, then the header.
struct R_typ {
    WP_typ wp[kRouteSlots];
    int32_t routeId = 0;  // 0 none, 65535 received from outside, not stored
    char name[40] = {};
    char comment[40] = {};
    uint8_t modified = 0;
    uint8_t recompute = 0;
    uint8_t loaded = 0;
    uint8_t hasOpenWaypoint = 0;
    int32_t count = 0;
    int32_t mode = 0;  // 0 empty, 1 stored, 2 being drawn, 3 being edited
    int32_t checkValue = 0;
    int16_t defaultSpeed = 0;       // 0.1 kn
    int16_t defaultLane = 0;        // 0.01 NM
    int16_t defaultTurnRadius = 0;  // 0.01 NM
    int16_t criticalPointCount = 0;
    int16_t routeZoomStep = 0;
    int32_t storeValues[3] = {};
    std::string from, to, owner, tags;

    // Kept by the user-object store and its route loader. `comment` holds
    // the name of an appended route; `modified` marks a route that must go
    // through the route check again.
    uint8_t loadPending = 0;  // the route with routeId is read from the store at the next draw
    uint8_t appendMode = 0;
    double routeDate = 0;   // date-time
    float routeLength = 0;  // NM
};

// Back to the empty route: every waypoint slot and header field zero, every
// text empty.
inline void ResetRoute(R_typ& route) {
    for (WP_typ& wp : route.wp) wp = WP_typ{};
    route.routeId = 0;
    for (char& c : route.name) c = 0;
    for (char& c : route.comment) c = 0;
    route.modified = route.recompute = route.loaded = route.hasOpenWaypoint = 0;
    route.count = route.mode = route.checkValue = 0;
    route.defaultSpeed = route.defaultLane = route.defaultTurnRadius = 0;
    route.criticalPointCount = route.routeZoomStep = 0;
    for (int32_t& v : route.storeValues) v = 0;
    route.from.clear();
    route.to.clear();
    route.owner.clear();
    route.tags.clear();
}

// What the route exchange with another station and the main window's route
// activation share. Main thread only.
struct RouteExchangeState {
    // Routes may be offered to the other station; set by the transfer window only.
    bool ready = false;
    // The transfer window's import asks for activation from this waypoint
    // index; the main window's 100 ms cycle carries it out.
    bool pendingActivation = false;
    int32_t pendingActivationIndex = -1;
    // Index (from 0) of the waypoint being steered to on the monitored route.
    int32_t steeredWaypointIndex = 0;
    // A route chosen in the route library while routes could be offered goes
    // to the other station once it has loaded.
    bool offerLoadedRoute = false;
};

}  // namespace shell
