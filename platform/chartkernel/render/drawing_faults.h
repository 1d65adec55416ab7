#pragma once

// Faults the chart drawing met and went on from, counted over the process
// (every view's passes): a path left out of the picture, a kernel call
// whose portrayal or play ended by an exception. The views read the counts
// after each pass and log the first of each.

#include <atomic>
#include <cstdint>

#include "platform/win/caught_failure.h"

namespace chartkernel {

struct DrawingFaults {
    // Decoration paths (scale boundaries, overscale patterns) not painted:
    // a point of them the scene could not place (not finite, or far beyond
    // any screen).
    std::atomic<uint64_t> pathsLeftOut{0};
    // Drawing calls (portrayal of queries or objects, play) that ended by
    // an exception, a portrayal run's on a paint worker included, by kind:
    // the call answers a failure code and the pass goes on without it.
    win::FailureCounts failedCalls;
};

DrawingFaults& SharedDrawingFaults();

}  // namespace chartkernel
