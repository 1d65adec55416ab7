// The processing list's trimming and appending, the progress record's
// queue, and the listing of earlier import logs.

#include <gtest/gtest.h>

#include <algorithm>

#include "chartinstall/import_log.h"
#include "chartinstall/processing_log.h"
#include "platform/win/ole_date.h"
#include "support/temp_dir.h"

using namespace chartinstall;

TEST(ProcessingLog, TrimsLongListsUnlessTheLineIsKept) {
    ProcessingLog log;
    log.stamp = [] { return std::string("31.01.24 10:15"); };
    for (int i = 0; i < 201; ++i) log.ShowLogLine("line " + std::to_string(i), false, false);
    log.ShowLogLine("new", true, false);
    ASSERT_EQ(log.Lines().size(), 151u);
    EXPECT_EQ(log.Lines().front(), "line 51");
    EXPECT_EQ(log.Lines().back(), "31.01.24 10:15 new");
    EXPECT_EQ(log.TakeTrimmed(), 51u);

    for (int i = 0; i < 300; ++i) log.ShowLogLine("kept", false, true);
    EXPECT_EQ(log.Lines().size(), 451u);
}

TEST(ProcessingLog, DrainsQueuedMessagesInOrderAndAppends) {
    S63_ProgressData progress;
    ProcessingLog log;
    progress.AddMessage("added to nothing", false, false, true);
    progress.AddMessage("AA4PELV1.000", false, false, false);
    progress.AddMessage("...loaded successfully", false, false, true);
    progress.SetProgress(2, 3, "soon", "Loading chart cell 3 of 3");
    log.Drain(progress);
    EXPECT_EQ(log.Lines(), (std::deque<std::string>{"added to nothing", "AA4PELV1.000...loaded successfully"}));
    EXPECT_EQ(progress.QueuedMessages(), 0u);
    ASSERT_TRUE(progress.Changed());
    const ProgressSnapshot p = progress.TakeProgress();
    EXPECT_EQ(p.position, 2);
    EXPECT_EQ(p.statusText, "Loading chart cell 3 of 3");
    EXPECT_FALSE(progress.Changed());
}

TEST(ImportLog, PathLineFormsAndDatedFiles) {
    double day = 0;
    ASSERT_TRUE(win::EncodeDateTime(2024, 1, 31, 9, 5, 0, 0, &day));
    EXPECT_EQ(ImportLogPath("/prog", day), "/prog/Log/S63Import 240131.log");
    EXPECT_EQ(FormatLogLine("x", true, false, day), "31.01.24 09:05 x");
    EXPECT_EQ(FormatLogLine("x", false, true, day), std::string(15, ' ') + "x");
    EXPECT_EQ(FormatLogLine("x", false, false, day), "x");

    testsupport::TempDir dir;
    dir.write("Log/S63Import 240131.log", "0123456789");
    dir.write("Log/S63Import 240201.log", "");               // empty: not listed
    dir.write("Log/S63Import 241331.log", "bad month");      // no date
    dir.write("Log/S63Import AB0131.log", "letters");         // no date
    dir.write("Log/S63Import 240305 copy.log", "more text");  // listed under its date
    std::vector<ImportLogFile> files = ListImportLogs(dir.path().string());
    std::vector<int> days;
    for (const ImportLogFile& f : files) days.push_back(f.day);
    std::sort(days.begin(), days.end());
    double march = 0;
    win::EncodeDateTime(2024, 3, 5, 0, 0, 0, 0, &march);
    EXPECT_EQ(days, (std::vector<int>{static_cast<int>(day), static_cast<int>(march)}));
    EXPECT_TRUE(ListImportLogs((dir.path() / "none").string()).empty());
}
