#pragma once
// The edges of the chart installer: the run of each worker thread, the
// window's commands and timers, and the checks of an update scan. An
// exception that reaches one is counted by kind in the installer's one
// failure count and logged the first time that edge fails; what the edge
// then does (a message, a failed result, nothing more) is its own. Inside
// the jobs, failures are result codes and report lines.
#include "platform/win/caught_failure.h"

namespace chartinstall {

// Failures the installer's edges caught, by kind (any thread).
const win::FailureCounts& InstallerFailures();

// Call only inside a catch block: counts the failure being handled and
// logs it the first time `where` fails.
void CountInstallerFailure(const char* where);

}  // namespace chartinstall
