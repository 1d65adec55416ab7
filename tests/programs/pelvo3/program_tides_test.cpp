// The tides of the running program: the tide manager starts with the
// program, a click on a chart marker opens the tide window on its station
// and a second click hides it.
#include <gtest/gtest.h>

#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_tides.h"
#include "shell/settings_block.h"
#include "tides/windows/tt_total_tide_win.h"

TEST(ProgramTides, ManagerStartsAndAMarkerClickOpensTheTideWindow) {
    ProgramContext context = MakeProgramContext();
    WindowRegistry windows;
    context.windows = &windows;
    context.records.settings.timeZone = -6;
    ProgramTides tides(context);
    tides.Start([] {
        std::string error;
        return tide::CreateTotalTideServer(PELVO_DEMO_TIDE_FILE, &error);
    });
    tides::TTManager* m = tides.manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->available()) << m->lastError();
    EXPECT_EQ(m->timeBase().shipZone, -6);
    EXPECT_TRUE(windows.IsRegistered(windowname::kTotalTide));

    // A marker placed by the main window at (100, 100).
    m->SetMapDataEnabled(true);
    tides::TTMapTideData marker(m->FindStation("0"));
    marker.screenX = marker.screenY = 100;
    m->mapTide.emplace("0", marker);
    std::string error;
    EXPECT_FALSE(tides.Click(300, 300, &error));  // no marker there
    ASSERT_TRUE(tides.Click(110, 90, &error)) << error;
    auto* window = windows.Find<tides::TTotalTideWin>(windowname::kTotalTide);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->model().data.station.name, "Viker");
    ASSERT_TRUE(tides.Click(100, 100, &error));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(tides.MouseMove(100, 100));
    EXPECT_TRUE(m->hoverTide);
    tides.Stop();
    EXPECT_FALSE(windows.IsRegistered(windowname::kTotalTide));
    EXPECT_EQ(tides.manager(), nullptr);
}
