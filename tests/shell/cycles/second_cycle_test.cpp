// The one-second cycle with a fake clock: the order of its steps, the
// countdowns that end on their tick, the once-a-minute jobs (the first one
// marked as first), the keep-alive counter and the radar overlay's status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/cycles/second_cycle.h"

namespace {

struct SecondCycleFixture {
    std::time_t now = 1700000000;  // 22:13:20 UTC
    std::vector<std::string> log;
    std::vector<int> keepAlive;
    std::vector<std::string> radar;

    cycles::SecondCycleSteps Steps() {
        cycles::SecondCycleSteps s;
        s.now = [this] { return now; };
        s.managerTicks = [this] { log.push_back("managers"); };
        s.ageTargets = [this] { log.push_back("targets"); };
        s.minuteJobs = [this](bool first) { log.push_back(first ? "first minute" : "minute"); };
        s.sensorTimeouts = [this] { log.push_back("sensors"); };
        s.alertTick = [this] { log.push_back("alerts"); };
        s.saveSettings = [this] { log.push_back("save"); };
        s.viewRedraw = [this] { log.push_back("views"); };
        s.keepAlive = [this](int n) { keepAlive.push_back(n); };
        s.radarStatus = [this](std::string_view text) { radar.emplace_back(text); };
        return s;
    }
};

using Log = std::vector<std::string>;

TEST(SecondCycle, StepsInOrderAndMinuteJobsOnceAMinute) {
    SecondCycleFixture f;
    cycles::SecondCycle cycle(f.Steps());
    cycle.Tick();
    EXPECT_EQ(f.log, (Log{"managers", "targets", "first minute", "sensors", "alerts"}));
    EXPECT_LT(cycle.Clock().tm_year, 100);
    f.log.clear();
    f.now += 40;  // the next minute
    cycle.Tick();
    EXPECT_EQ(f.log, (Log{"managers", "targets", "minute", "sensors", "alerts"}));
    f.log.clear();
    f.now += 1;
    cycle.Tick();
    EXPECT_EQ(f.log, (Log{"managers", "targets", "sensors", "alerts"}));
}

TEST(SecondCycle, CountdownsActWhenTheyPassFromOneToZero) {
    SecondCycleFixture f;
    cycles::SecondCycle cycle(f.Steps());
    cycle.settingsSave.Start(2);
    cycle.viewRedraw.Start(1);
    cycle.Tick();
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "views"), 1);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "save"), 0);
    cycle.Tick();
    cycle.Tick();
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "save"), 1);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "views"), 1);
}

TEST(SecondCycle, KeepAliveOnlyAfterAMainCycleAndWrapsAt32000) {
    SecondCycleFixture f;
    cycles::SecondCycle cycle(f.Steps());
    cycle.Tick();  // no main cycle since the last second
    cycle.mainCycleRan = true;
    cycle.Tick();
    cycle.mainCycleRan = true;
    cycle.keepAlivePaused = true;
    cycle.Tick();
    EXPECT_EQ(f.keepAlive, (std::vector<int>{1}));
    EXPECT_FALSE(cycle.mainCycleRan);

    for (int i = 0; i < 32000; ++i) {
        cycle.mainCycleRan = true;
        cycle.keepAlivePaused = false;
        cycle.Tick();
    }
    EXPECT_EQ(f.keepAlive[31999], 32000);
    EXPECT_EQ(f.keepAlive.back(), 1);
}

TEST(SecondCycle, RadarStatusShownForItsTimeThenHidden) {
    SecondCycleFixture f;
    cycles::SecondCycle cycle(f.Steps());
    cycle.radarOverlayStatus = 99;
    for (int i = 0; i < 12; ++i) cycle.Tick();
    EXPECT_EQ(f.radar, (std::vector<std::string>{"Radar overlay lost connection to radar", ""}));
    EXPECT_EQ(cycle.radarOverlayStatus, -1);

    f.radar.clear();
    cycle.radarOverlayStatus = 96;
    for (int i = 0; i < 60; ++i) cycle.Tick();
    EXPECT_EQ(f.radar.size(), 1u);  // still connecting after a minute
    cycle.Tick();
    EXPECT_EQ(f.radar.back(), "");
}

TEST(SecondCycle, ChartUpdateTimerPanelFromSixSeconds) {
    SecondCycleFixture f;
    std::vector<std::pair<bool, int>> panel;
    auto steps = f.Steps();
    steps.chartTimerPanel = [&panel](bool shown, int value) { panel.emplace_back(shown, value); };
    cycles::SecondCycle cycle(std::move(steps));
    cycle.Tick();
    EXPECT_TRUE(panel.empty());  // off
    cycle.chartUpdateTimer = 0;
    for (int i = 0; i < 6; ++i) cycle.Tick();
    ASSERT_EQ(panel.size(), 6u);
    EXPECT_EQ(panel[4], std::make_pair(false, 5));
    EXPECT_EQ(panel[5], std::make_pair(true, 6));
}

}  // namespace
