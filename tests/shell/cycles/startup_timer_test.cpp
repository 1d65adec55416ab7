// The start-up timer's first runs as plain logic: the order of the start-up
// steps and of the splash texts between them, the gate closed while the
// stored state is applied, a start-up that did not complete, an exit during
// the start, and the maximise step (also for a window shown maximised).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/cycles/startup_timer.h"

namespace {

struct Recorder {
    std::vector<std::string> log;
    bool gate = true;
    bool exitRequested = false;
    bool completes = true;
    bool navtex = true;
    bool maximised = false;
    bool gateDuringInitials = true;

    cycles::StartupSteps Steps() {
        cycles::StartupSteps s;
        s.startupProcedure = [this] {
            log.push_back("procedure");
            return completes;
        };
        s.navtexEnabled = [this] { return navtex; };
        s.readNavtex = [this] { log.push_back("navtex"); };
        s.startChartSide = [this] { log.push_back("chart"); };
        s.loadInitialState = [this] {
            gateDuringInitials = gate;
            log.push_back("initials");
        };
        s.showCharts = [this] { log.push_back("charts"); };
        s.restoreRoutes = [this] { log.push_back("routes"); };
        s.isMaximised = [this] { return maximised; };
        s.maximise = [this] {
            log.push_back("maximise");
            maximised = true;
        };
        s.closeSplash = [this] { log.push_back("splash closed"); };
        s.secondCycle = [this] { log.push_back("second"); };
        s.splash = [this](std::string_view text) { log.push_back("splash " + std::string(text)); };
        return s;
    }
};

using Log = std::vector<std::string>;

// The second run takes the maximise step and closes the splash, also for a
// window that showed maximised already (the program shows it so); after it
// the step waits for a window the mariner restored.
TEST(StartupTimer, FirstRunStartsSecondMaximisesThenCycles) {
    for (const bool shownMaximised : {false, true}) {
        SCOPED_TRACE(shownMaximised ? "shown maximised" : "shown restored");
        Recorder r;
        r.maximised = shownMaximised;
        cycles::StartupTimer timer(r.Steps(), r.gate, r.exitRequested);
        timer.Tick();
        EXPECT_EQ(r.log, (Log{"procedure", "navtex", "chart", "splash Load initials", "initials", "splash System Ready",
                              "charts", "splash Charts Ready", "routes", "splash All Created"}));
        EXPECT_FALSE(r.gateDuringInitials);
        EXPECT_TRUE(r.gate);
        EXPECT_TRUE(timer.Created());
        EXPECT_EQ(timer.SettleCountdown(), 10);

        r.log.clear();
        timer.Tick();
        EXPECT_EQ(r.log, (Log{"splash Maximize", "maximise", "splash closed", "second"}));
        r.log.clear();
        timer.Tick();
        EXPECT_EQ(r.log, (Log{"second"}));
        // A window restored by the mariner is maximised again.
        r.maximised = false;
        r.log.clear();
        timer.Tick();
        EXPECT_EQ(r.log, (Log{"splash Maximize", "maximise", "second"}));
        EXPECT_EQ(timer.SettleCountdown(), 7);
    }
}

TEST(StartupTimer, ClosedGateDoesNothing) {
    Recorder r;
    r.gate = false;
    cycles::StartupTimer timer(r.Steps(), r.gate, r.exitRequested);
    timer.Tick();
    EXPECT_TRUE(r.log.empty());
    EXPECT_FALSE(timer.StartupDone());
}

TEST(StartupTimer, IncompleteStartupStopsEveryRunAfterTheChartSide) {
    Recorder r;
    r.completes = false;
    r.navtex = false;
    cycles::StartupTimer timer(r.Steps(), r.gate, r.exitRequested);
    timer.Tick();
    timer.Tick();
    EXPECT_EQ(r.log, (Log{"procedure", "chart"}));
    EXPECT_FALSE(timer.InitialsLoaded());
}

TEST(StartupTimer, ExitDuringTheProcedureEndsTheRun) {
    Recorder r;
    cycles::StartupSteps steps = r.Steps();
    steps.startupProcedure = [&r] {
        r.exitRequested = true;
        return true;
    };
    cycles::StartupTimer timer(std::move(steps), r.gate, r.exitRequested);
    timer.Tick();
    timer.Tick();
    EXPECT_TRUE(r.log.empty());
}

}  // namespace
