#include "routemonitor/monitor_snapshot.h"

namespace routemonitor {

void MonitorSnapshotStore::Publish(const MonitorSnapshot& snapshot) {
    std::lock_guard<std::mutex> hold(lock_);
    const uint64_t generation = snapshot_.generation + 1;
    snapshot_ = snapshot;
    snapshot_.generation = generation;
}

MonitorSnapshot MonitorSnapshotStore::Read() const {
    std::lock_guard<std::mutex> hold(lock_);
    return snapshot_;
}

MonitorSnapshot MakeSnapshot(const shell::R_typ& route, const MonitorState& state, const MonitorResults& results) {
    MonitorSnapshot s;
    s.monitoring = state.monitoring;
    s.routeId = route.routeId;
    s.routeCount = route.count;
    s.fromWaypoint = state.fromWaypoint;
    s.toWaypoint = state.toWaypoint;
    s.inTurn = state.inTurn;
    s.finalPassed = state.finalPassed;
    s.positionLost = state.positionLost;
    s.sentenceResendCounter = state.sentenceResendCounter;
    s.autopilotTurnCounter = state.autopilotTurnCounter;
    s.results = results;
    return s;
}

}  // namespace routemonitor
