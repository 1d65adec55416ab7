#pragma once

// The monitor's results as the output threads read them: one record,
// published whole under its own lock at the end of every monitoring cycle
// and read whole, so a sentence never mixes the cross-track error of one
// cycle with the waypoint of another.

#include <cstdint>
#include <mutex>

#include "routemonitor/monitor_types.h"

namespace routemonitor {

struct MonitorSnapshot {
    bool monitoring = false;
    int32_t routeId = 0;
    int32_t routeCount = 0;
    int32_t fromWaypoint = 0;
    int32_t toWaypoint = -1;
    bool inTurn = false;
    bool finalPassed = false;
    bool positionLost = false;  // no valid own position: the results are not the ship's
    int32_t sentenceResendCounter = 0;
    int32_t autopilotTurnCounter = 0;
    MonitorResults results;
    uint64_t generation = 0;  // counts publications; 0 never published
};

class MonitorSnapshotStore {
public:
    // Main thread: the record as it stands after a cycle.
    void Publish(const MonitorSnapshot& snapshot);
    // Any thread: the last record published.
    MonitorSnapshot Read() const;

private:
    mutable std::mutex lock_;
    MonitorSnapshot snapshot_;
};

// The record of a state and its results.
MonitorSnapshot MakeSnapshot(const shell::R_typ& route, const MonitorState& state, const MonitorResults& results);

}  // namespace routemonitor
