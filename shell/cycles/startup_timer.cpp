#include "shell/cycles/call_step.h"
#include "shell/cycles/startup_timer.h"

namespace cycles {

void StartupTimer::Tick() {
    if (!gate_) return;
    if (!startupDone_) {
        StartupStep();
        if (exitRequested_ || !startupCompleted_) return;
        LoadInitials();
        return;
    }
    if (!startupCompleted_ || exitRequested_) return;
    // The second run takes the step even when the window showed maximised:
    // the splash closes with it.
    if (!maximisedOnce_ || !steps_.isMaximised || !steps_.isMaximised()) {
        Splash("Maximize");
        CallStep(steps_.maximise);
        if (!maximisedOnce_) {
            maximisedOnce_ = true;
            CallStep(steps_.closeSplash);
        }
    }
    if (settle_ > 0) --settle_;
    CallStep(steps_.secondCycle);
}

void StartupTimer::StartupStep() {
    startupDone_ = true;
    startupCompleted_ = steps_.startupProcedure ? steps_.startupProcedure() : true;
    if (exitRequested_) return;
    if (steps_.navtexEnabled && steps_.navtexEnabled()) CallStep(steps_.readNavtex);
    CallStep(steps_.startChartSide);
}

void StartupTimer::LoadInitials() {
    // No other timer acts while the stored state is applied.
    gate_ = false;
    Splash("Load initials");
    CallStep(steps_.loadInitialState);
    if (exitRequested_) return;
    initialsLoaded_ = true;
    Splash("System Ready");
    CallStep(steps_.showCharts);
    if (exitRequested_) return;
    Splash("Charts Ready");
    CallStep(steps_.restoreRoutes);
    if (exitRequested_) return;
    created_ = true;
    gate_ = true;
    settle_ = 10;
    Splash("All Created");
}

}  // namespace cycles
