#include "platform/chartsdk/sdk_boundary.h"

namespace sdk {

win::EdgeFailures& Edges() {
    static win::EdgeFailures edges("chart SDK");
    return edges;
}

const win::FailureCounts& BoundaryFailures() { return Edges().Counts(); }

void CountBoundaryFailure(const char* where) { Edges().CountCurrent(where); }

}  // namespace sdk
