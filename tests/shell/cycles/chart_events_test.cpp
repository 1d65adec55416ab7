// The chart callbacks: the first drawing of the main view only marks the
// chart ready, later ones ask for the follow-up; the mini view waits for
// the main chart; danger counts arrive with their request, also from a
// worker thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "shell/cycles/chart_events.h"

namespace {

TEST(ChartEvents, FirstMainDrawingOnlyMarksTheChartReady) {
    cycles::CycleRequests requests;
    cycles::ChartEvents events(requests);
    events.MiniViewEvent(1, 1, 0, 0, nullptr);
    EXPECT_FALSE(requests.miniViewDrawn.Pending());  // before the main chart

    events.redrawSeconds = 7;
    events.MainViewEvent(1, 1, 0, 0, nullptr);
    EXPECT_TRUE(events.ChartReady());
    EXPECT_FALSE(requests.mainViewDrawn.Pending());
    EXPECT_EQ(events.redrawSeconds, -1);
    events.MainViewEvent(1, 1, 0, 0, nullptr);
    EXPECT_TRUE(requests.mainViewDrawn.Take());
    events.MainViewEvent(1, 3, 0, 0, nullptr);
    EXPECT_EQ(requests.mainViewOtherDraw.load(), 3);

    events.MainViewEvent(6, 0, 0, 0, nullptr);
    EXPECT_TRUE(requests.chartSetListDirty.Take());
    events.MainViewEvent(5, 2, 0, 0, nullptr);
    EXPECT_TRUE(events.routeDangerResults.Take());
}

TEST(ChartEvents, ManagerEventsReachTheSplashAndTheChartSetList) {
    cycles::CycleRequests requests;
    cycles::ChartEvents events(requests);
    std::string splash = "-";
    events.splashText = [&splash](std::string_view text) { splash = text; };
    events.ChartManagerEvent(1, 0, 0, 0, nullptr);
    EXPECT_EQ(splash, "");
    events.ChartManagerEvent(1, 0, 0, 0, "Opening World");
    EXPECT_EQ(splash, "Opening World");
    events.ChartManagerEvent(4, 0, 0, 0, nullptr);
    EXPECT_TRUE(requests.chartSetListDirty.Pending());
}

TEST(ChartEvents, DangerCountsFromAWorkerArriveWithTheirRequest) {
    cycles::CycleRequests requests;
    cycles::ChartEvents events(requests);
    events.MainViewEvent(1, 1, 0, 0, nullptr);
    std::thread worker([&events] { events.MiniViewEvent(4, 3, 2, 0, nullptr); });
    worker.join();
    ASSERT_TRUE(requests.ownShipDangerReady.Take());
    EXPECT_EQ(requests.ownShipDangerCounts[0].load(), 3);
    EXPECT_EQ(requests.ownShipDangerCounts[1].load(), 2);
}

}  // namespace
