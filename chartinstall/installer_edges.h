#pragma once
// The edges of the chart installer: the run of each worker thread, the
// window's commands and timers, and the checks of an update scan. An
// exception that reaches one is counted by kind in the installer's one
// failure count and logged the first time that edge fails; what the edge
// then does (a message, a failed result, nothing more) is its own. Inside
// the jobs, failures are result codes and report lines.
#include <utility>

#include "platform/win/caught_failure.h"

namespace chartinstall {

win::EdgeFailures& InstallerEdges();
// Failures the installer's edges caught, by kind (any thread).
const win::FailureCounts& InstallerFailures();

// Runs the body of an edge: true when it ran to its end, false when it threw.
template <class Body>
bool AtInstallerEdge(const char* where, Body&& body) noexcept {
    return win::AtEdge(InstallerEdges(), where, std::forward<Body>(body));
}

// Runs the body of an edge that answers a result, or `failed` when it threw.
template <class Result, class Body>
Result AtInstallerEdge(const char* where, Result failed, Body&& body) noexcept {
    return win::AtEdge(InstallerEdges(), where, std::move(failed), std::forward<Body>(body));
}

}  // namespace chartinstall
