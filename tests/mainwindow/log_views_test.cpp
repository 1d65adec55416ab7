// The Log tab: the day's files, the buttons they enable, the viewer set-up.

#include "mainwindow/commands/log_views.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace mainwindow::logviews;

TEST(LogViews, FilesAndButtonsOfADay) {
    const std::filesystem::path folder = "/pelvo";
    const Day day{2026, 3, 7};
    EXPECT_EQ(DeadReckoningFile(folder, day), "/pelvo/Log/DR260307.txt");
    EXPECT_EQ(LogFile(folder, Log::kNoon, day), "/pelvo/Log/logNoon.txt");
    EXPECT_EQ(LogFile(folder, Log::kDeadReckoningFix, day), "/pelvo/Log/DR260307.txt");
    std::set<std::filesystem::path> present = {"/pelvo/Replay/260307.rpl"};
    auto exists = [&](const std::filesystem::path& p) { return present.count(p) > 0; };
    Buttons b = EnabledFor(folder, day, exists);
    EXPECT_TRUE(b.voyageLogs);
    EXPECT_FALSE(b.deadReckoningFix);
    present = {"/pelvo/Log/DR260307.txt"};
    b = EnabledFor(folder, day, exists);
    EXPECT_FALSE(b.voyageLogs);
    EXPECT_TRUE(b.deadReckoningFix);
}

TEST(LogViews, ViewerSetUpPerLog) {
    EXPECT_EQ(ViewerFor(Log::kTwentyMinutes).headingLines, 3);
    EXPECT_FALSE(ViewerFor(Log::kNoon).touchEncFlag);
    EXPECT_EQ(ViewerFor(Log::kDetails).headingLines, 5);
    EXPECT_TRUE(ViewerFor(Log::kEncUsage).setEncFlag);
    const ViewerSetup dr = ViewerFor(Log::kDeadReckoningFix);
    EXPECT_EQ(dr.width, 580);
    EXPECT_EQ(dr.headingLines, 0);
    EXPECT_TRUE(dr.touchEncFlag);
    EXPECT_FALSE(dr.setEncFlag);
}

}  // namespace
