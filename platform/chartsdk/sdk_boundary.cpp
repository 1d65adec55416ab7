#include "platform/chartsdk/sdk_boundary.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace sdk {

namespace {

win::FailureCounts gFailures;

struct LoggedEdges {
    std::mutex mutex;
    std::set<std::string> names;
};

LoggedEdges& Logged() {
    static LoggedEdges logged;
    return logged;
}

}  // namespace

const win::FailureCounts& BoundaryFailures() { return gFailures; }

void CountBoundaryFailure(const char* where) {
    const win::CaughtFailure failure = win::CurrentFailure();
    gFailures.Add(failure.kind);
    const std::string edge = where ? where : "?";
    bool first = false;
    try {
        LoggedEdges& logged = Logged();
        std::lock_guard lock(logged.mutex);
        first = logged.names.insert(edge).second;
    } catch (const std::exception&) {
        first = false;  // no memory to remember it: counted, not logged
    }
    if (first)
        std::fprintf(stderr, "chart SDK: %s failed: %s (%s); further failures there are only counted\n", edge.c_str(),
                     win::FailureKindName(failure.kind), failure.what.c_str());
}

}  // namespace sdk
