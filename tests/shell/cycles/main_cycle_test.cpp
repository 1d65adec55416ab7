// The main cycle's order and requests: nothing before the gate opens, each
// request taken once however often it was set, chart work only with the
// chart side up, a picture client's scheme holding back the follow-up, and
// requests set from another thread carrying their data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "shell/cycles/main_cycle.h"

namespace {

using Log = std::vector<std::string>;

struct MainCycleFixture {
    cycles::CycleRequests requests;
    Log log;
    bool gate = true;
    bool pictureWaits = false;
    cycles::MainCycle cycle{requests, Steps(), gate};

    cycles::MainCycleSteps Steps() {
        cycles::MainCycleSteps s;
        auto note = [this](const char* what) { return [this, what] { log.push_back(what); }; };
        s.dangerIntake = note("danger");
        s.alarmIndication = note("indication");
        s.chartSetList = note("chart sets");
        s.chartFollowUp = note("follow-up");
        s.chartPictureWaitsForScheme = [this] { return pictureWaits; };
        s.otherDraw = [this](uint8_t kind) { log.push_back("other " + std::to_string(kind)); };
        s.statusPanels = note("panels");
        s.readInputs = note("inputs");
        s.ownShipUpdate = note("own ship");
        s.alarmDtrEnd = note("dtr");
        s.afterTick = note("after");
        return s;
    }
};

TEST(MainCycle, ClosedGateChangesNothing) {
    MainCycleFixture f;
    f.gate = false;
    f.requests.alarmIndication.Set();
    f.cycle.Tick();
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(f.cycle.ran);
    EXPECT_TRUE(f.requests.alarmIndication.Pending());
}

TEST(MainCycle, RequestsInOrderOncePerSetting) {
    MainCycleFixture f;
    f.cycle.chartSideReady = true;
    f.requests.chartSetListDirty.Set();
    f.requests.alarmIndication.Set();
    f.requests.alarmIndication.Set();
    f.requests.ownShipDangerReady.Set();
    f.requests.mainViewDrawn.Set();
    f.requests.mainViewOtherDraw = 2;
    f.cycle.Tick();
    EXPECT_EQ(f.log, (Log{"danger", "indication", "chart sets", "follow-up", "other 2", "panels", "inputs", "own ship",
                          "after"}));
    f.log.clear();
    f.cycle.Tick();
    EXPECT_EQ(f.log, (Log{"panels", "inputs", "own ship", "after"}));
    EXPECT_TRUE(f.cycle.ran);
}

TEST(MainCycle, ChartWorkWaitsForTheChartSideAndThePictureScheme) {
    MainCycleFixture f;
    f.requests.mainViewDrawn.Set();
    f.cycle.Tick();
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "follow-up"), 0);
    EXPECT_TRUE(f.requests.mainViewDrawn.Pending());  // kept until the chart side is up

    f.pictureWaits = true;
    f.cycle.chartSideReady = true;
    f.cycle.Tick();
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "follow-up"), 0);
    EXPECT_FALSE(f.requests.mainViewDrawn.Pending());  // dropped
}

TEST(MainCycle, AlarmDtrDropsAtTheEndOfItsDelay) {
    MainCycleFixture f;
    f.cycle.alarmDtrDelay.Start(3);
    for (int i = 0; i < 5; ++i) f.cycle.Tick();
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "dtr"), 1);
}

// A worker publishes its counts and then sets the flag; the cycle that
// takes the flag sees them.
TEST(MainCycle, RequestFromAWorkerCarriesItsData) {
    MainCycleFixture f;
    int32_t seen = -1;
    cycles::MainCycleSteps steps = f.Steps();
    steps.dangerIntake = [&f, &seen] { seen = f.requests.ownShipDangerCounts[0].exchange(0); };
    bool gate = true;
    cycles::MainCycle cycle(f.requests, std::move(steps), gate);
    std::thread worker([&f] {
        f.requests.ownShipDangerCounts[0].store(7, std::memory_order_relaxed);
        f.requests.ownShipDangerReady.Set();
    });
    worker.join();
    cycle.Tick();
    EXPECT_EQ(seen, 7);
}

}  // namespace
