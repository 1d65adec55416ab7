#pragma once

// The whole run of pelvo3, from the single-instance check to the saved
// settings. The executable's main calls it; the program's own end-to-end
// tests call it too, with `whenRunning` set, to act on the running window
// as a mariner would and close it.

#include <functional>

namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;
class ProgramInteraction;
class ProgramChartInstaller;
class ProgramRouteMonitor;
class ProgramCycles;
class ProgramChartSets;

// The running program's parts a test reaches that the context does not name.
struct RunningProgram {
    mainwindow::MainWindow& window;
    ProgramContext& context;
    ProgramInteraction& interaction;
    ProgramChartInstaller& chartInstaller;
    ProgramRouteMonitor& routeMonitor;
    ProgramCycles& cycles;
    ProgramChartSets& chartSets;
};

// Called once the window is shown, before the event loop runs (tests only).
extern std::function<void(RunningProgram&)> whenRunning;

// Uses the application object when one exists already (a test's), else makes its own.
int RunProgram(int argc, char** argv);

}  // namespace pelvo3
