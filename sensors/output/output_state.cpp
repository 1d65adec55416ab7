#include "sensors/output/output_state.h"

#include <algorithm>

namespace sensors::output {

double RouteOutput::TurnRadiusNm(int index) const {
    const int v = Has(index) && wp[index].turnRadius != 0 ? wp[index].turnRadius : defaultTurnRadius;
    return v * 0.01;
}

double RouteOutput::LaneNm(int index) const {
    const int v = Has(index) && wp[index].lane != 0 ? wp[index].lane : defaultLane;
    return v * 0.01;
}

double RouteOutput::SpeedKn(int index) const {
    const int v = Has(index) && wp[index].speed != 0 ? wp[index].speed : defaultSpeed;
    return v * 0.1;
}

void CopyOutputState(const OutputState& from, OutputState& to) {
    to.settings = from.settings;
    to.ownShip = from.ownShip;
    to.clock = from.clock;
    to.route.routeId = from.route.routeId;
    to.route.selectedRouteId = from.route.selectedRouteId;
    to.route.count = std::clamp(from.route.count, 0, kRouteWaypointSlots);
    to.route.state = from.route.state;
    to.route.defaultSpeed = from.route.defaultSpeed;
    to.route.defaultLane = from.route.defaultLane;
    to.route.defaultTurnRadius = from.route.defaultTurnRadius;
    std::copy_n(from.route.wp, to.route.count, to.route.wp);
    to.monitor = from.monitor;
    to.autopilot = from.autopilot;
    to.alert = from.alert;
    to.replayRunning = from.replayRunning;
    to.operatorIdleCounter = from.operatorIdleCounter;
    to.cameraTracking = from.cameraTracking;
    to.cameraLon = from.cameraLon;
    to.cameraLat = from.cameraLat;
    to.navtexReceiverPort = from.navtexReceiverPort;
}

void OutputStateStore::Publish(const OutputState& state) {
    ordan::util::AutoLockCritSection guard(lock_);
    CopyOutputState(state, state_);
    generation_.fetch_add(1);
}

void OutputStateStore::Read(OutputState& out) const {
    ordan::util::AutoLockCritSection guard(lock_);
    CopyOutputState(state_, out);
}

void OutputStateStore::ReadSettings(OutputSettings& out) const {
    ordan::util::AutoLockCritSection guard(lock_);
    out = state_.settings;
}

}  // namespace sensors::output
