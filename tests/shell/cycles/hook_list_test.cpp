// The hooks of the one-second cycle: they run after the cycle's own steps
// in the order they were added, a part's hook leaves with the part, and
// at the end of the program all of them stop together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/cycles/second_cycle.h"
#include "shell/cycles/hook_list.h"

namespace {

using Log = std::vector<std::string>;

TEST(HookList, RunAfterTheCycleInTheOrderAdded) {
    Log log;
    cycles::HookList hooks;
    cycles::ListedHook eta, frame, brilliance;
    frame.Attach(hooks, "frame", [&] { log.push_back("frame"); });
    eta.Attach(hooks, "eta", [&] { log.push_back("eta"); });
    brilliance.Attach(hooks, "brilliance", [&] { log.push_back("brilliance"); });
    EXPECT_EQ(hooks.Names(), (Log{"frame", "eta", "brilliance"}));

    cycles::SecondCycleSteps steps;
    steps.now = [] { return std::time_t{1700000000}; };
    steps.alertTick = [&] { log.push_back("alerts"); };
    steps.hooks = &hooks;
    cycles::SecondCycle cycle(std::move(steps));
    cycle.Tick();
    EXPECT_EQ(log, (Log{"alerts", "frame", "eta", "brilliance"}));

    // A part that stops leaves its place; attached again it runs last.
    log.clear();
    eta.Detach();
    cycle.Tick();
    EXPECT_EQ(log, (Log{"alerts", "frame", "brilliance"}));
    eta.Attach(hooks, "eta", [&] { log.push_back("eta"); });
    log.clear();
    cycle.Tick();
    EXPECT_EQ(log, (Log{"alerts", "frame", "brilliance", "eta"}));
}

TEST(HookList, StopEndsEveryHookTogether) {
    Log log;
    cycles::HookList hooks;
    cycles::ListedHook a, b;
    a.Attach(hooks, "a", [&] { log.push_back("a"); });
    b.Attach(hooks, "b", [&] { log.push_back("b"); });
    hooks.Stop();
    hooks.Run();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(hooks.Stopped());
    EXPECT_FALSE(a.Attached());
    EXPECT_FALSE(b.Attached());
    // Nothing comes on again after the end.
    a.Attach(hooks, "a", [&] { log.push_back("a"); });
    EXPECT_FALSE(a.Attached());
    hooks.Run();
    EXPECT_TRUE(log.empty());

    // Stopped from inside a hook: the later hooks of that second do not run.
    cycles::HookList running;
    cycles::ListedHook first, second;
    first.Attach(running, "first", [&] {
        log.push_back("first");
        running.Stop();
    });
    second.Attach(running, "second", [&] { log.push_back("second"); });
    running.Run();
    EXPECT_EQ(log, (Log{"first"}));
}

TEST(HookList, HooksChangingTheListWhileItRuns) {
    Log log;
    cycles::HookList hooks;
    cycles::ListedHook self, later, added;
    // A hook that takes itself off, and takes the one after it off too.
    self.Attach(hooks, "self", [&] {
        log.push_back("self");
        self.Detach();
        later.Detach();
        added.Attach(hooks, "added", [&] { log.push_back("added"); });
    });
    later.Attach(hooks, "later", [&] { log.push_back("later"); });
    hooks.Run();
    EXPECT_EQ(log, (Log{"self"}));
    hooks.Run();
    EXPECT_EQ(log, (Log{"self", "added"}));
}

TEST(HookList, AHookOutlivingItsListOrItsPartIsHarmless) {
    cycles::ListedHook survivor;
    int runs = 0;
    {
        cycles::HookList hooks;
        survivor.Attach(hooks, "survivor", [&] { ++runs; });
        {
            cycles::ListedHook gone;
            gone.Attach(hooks, "gone", [&] { ++runs; });
        }
        EXPECT_EQ(hooks.Names(), (Log{"survivor"}));
        hooks.Run();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(survivor.Attached());
    survivor.Detach();  // the list has gone: nothing to do
}

}  // namespace
