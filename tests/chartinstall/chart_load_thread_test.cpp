// Chart loads end to end on the loading thread (an S-63 set, a medium of
// two sets, an S-57 folder), ABORT during a load, finalizing an interrupted
// database and deleting a cell.

#include "chartinstall/chart_load_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "S63Loader/s63_fixtures.h"
#include "chartinstall/maintenance_threads.h"
#include "loader_test_support.h"

namespace fs = std::filesystem;
using namespace chartinstall;
using loadertest::LoaderBench;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void RunJob(LoaderJob& job) {
    job.Start();
    job.Join();
}

// Stops the run once the kernel has taken its first file, as ABORT does.
class AbortingLoad : public ChartLoadThread {
public:
    using ChartLoadThread::ChartLoadThread;
    LoaderFlags* flags = nullptr;
    void FileLoaded(const std::string& name) override {
        ChartLoadThread::FileLoaded(name);
        flags->stop = true;
    }
};

}  // namespace

TEST(ChartLoadThread, S63SetLoadsWithSummaryTotalsStoresAndBaseRegistration) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    b.window.pendingName = "(S63-PM)";  // an interrupted load of this database: finalized fully
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);

    EXPECT_EQ(load.LoadedCount(), 3);
    EXPECT_TRUE(load.NotLoadedFiles().empty());
    EXPECT_TRUE(b.window.Saw("run started"));
    EXPECT_TRUE(b.window.Saw("finalizing 3"));
    EXPECT_TRUE(b.window.Saw("Updating chart database state..."));
    EXPECT_TRUE(b.window.Saw("load finished"));
    EXPECT_TRUE(b.window.pendingName.empty());
    EXPECT_FALSE(b.flags.busy);
    EXPECT_TRUE(b.flags.stop);
    EXPECT_FALSE(b.manager.logLineHandler);
    EXPECT_EQ(b.importer.owner, nullptr);

    const std::vector<std::string> screen = b.Screen();
    EXPECT_TRUE(Has(screen, "Import completed"));
    EXPECT_TRUE(Has(screen, "Cell files successfully loaded from this exchange set:     3"));
    EXPECT_TRUE(Has(screen, "Cell files not loaded from this exchange set:     0"));
    EXPECT_TRUE(Has(screen, "Cell files skipped (Equivalent or newer present in SENC):  0"));
    const auto cellLine = std::find_if(screen.begin(), screen.end(),
                                       [](const std::string& l) { return l.rfind("Cell: AA5PELV1  (Edition", 0) == 0; });
    ASSERT_NE(cellLine, screen.end());
    EXPECT_TRUE(Contains(*cellLine, "Cells files loaded: 000,001"));

    const std::string log = b.LogText();
    EXPECT_TRUE(Contains(log, "Starting import of"));
    EXPECT_TRUE(Contains(log, "Import completed\r\n"));
    EXPECT_TRUE(fs::exists(b.dir.file("S63SYS/S63-PM contents.csv")));
    EXPECT_TRUE(b.manager.installedBases.GetEntry(b.manager.medium.GetBaseEntry().GetKey()).IsValid());
    EXPECT_EQ(b.sync.posts, (std::vector<std::string>{"unlock"}));

    // The same medium again: everything is skipped as already installed.
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    ChartLoadThread again(b.Services(), b.LogPath(), "");
    RunJob(again);
    EXPECT_EQ(again.LoadedCount(), 0);
    const std::vector<std::string> second = b.Screen();
    EXPECT_TRUE(Has(second, "Cell files skipped (Equivalent or newer present in SENC):  3"));
    EXPECT_TRUE(Has(second, "No changes to SENC."));
}

TEST(ChartLoadThread, PlainS57FolderGoesToItsDatabaseAndTheOutdatedList) {
    LoaderBench b;
    ASSERT_EQ(b.manager.medium.ReadMedium(s63test::DemoEncRoot(), true, false, false), 0);
    b.manager.selectedDatabase = "(S57 DEMO)";
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    EXPECT_EQ(load.LoadedCount(), 3);
    EXPECT_FALSE(fs::exists(b.dir.file("S63SYS/S57 DEMO contents.csv")));
    // A plain S-57 set is never registered as a BASE medium.
    EXPECT_TRUE(b.manager.installedBases.entries.empty());
    EXPECT_TRUE(Has(b.Screen(), "Import completed"));
}

TEST(ChartLoadThread, AbortStopsTheCellsButFinalizesAndSaysSo) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    AbortingLoad load(b.Services(), b.LogPath(), "");
    load.flags = &b.flags;
    RunJob(load);
    EXPECT_EQ(load.LoadedCount(), 1);
    EXPECT_TRUE(b.window.Saw("Finalizing import... (stopped)"));
    EXPECT_TRUE(b.window.Saw("load finished (stopped)"));
    const std::vector<std::string> screen = b.Screen();
    EXPECT_TRUE(Has(screen, "Import stopped by user"));
    EXPECT_TRUE(Contains(b.LogText(), "Import stopped by user"));
    // A stopped run registers no BASE medium.
    EXPECT_TRUE(b.manager.installedBases.entries.empty());
    EXPECT_FALSE(b.flags.busy);
}

TEST(ChartLoadThread, TwoSetMediumWhoseLastSetFailsStillFinalizesTheFirst) {
    LoaderBench b;
    b.BuildS63Set("medium/B1", {"AA4PELV1.000"});
    b.BuildS63Set("medium/B2", {"AA5PELV1.000"});
    b.dir.write("medium/MEDIA.TXT",
                "PMDVD_0001  20261201BASE      M01X01\r\nM1,'Weekly DVD','Europe'\r\n"
                "M1;B1,20261201,'Base 1','Disc 1',,\r\nM1;B2,20261201,'Base 2','Disc 2',,\r\n");
    b.manager.mediaListing.owner = &b.manager;
    ASSERT_EQ(b.manager.mediaListing.ReadMedia(b.dir.file("medium").string(), false, false), 0);
    ASSERT_EQ(b.manager.mediaListing.entries.size(), 2u);
    b.manager.mediaListing.entries[1].exchangeSet.cells.clear();  // nothing left to load: it fails
    ChartLoadThread load(b.Services(), b.LogPath(), "", true);
    RunJob(load);
    EXPECT_EQ(load.LoadedCount(), 1);
    const std::vector<std::string> screen = b.Screen();
    EXPECT_TRUE(std::any_of(screen.begin(), screen.end(), [](const std::string& l) {
        return l.rfind("Exchange set loading aborted. Reason: ", 0) == 0;
    }));
    EXPECT_TRUE(b.window.Saw("finalizing 1"));
    EXPECT_TRUE(Has(screen, "Import completed"));
    // A medium not wholly loaded is not registered as installed.
    EXPECT_TRUE(b.manager.installedBases.entries.empty());
}

TEST(ChartLoadThread, EmptyListingReportsNothingAndFinishes) {
    LoaderBench b;
    b.manager.mediaListing.isRead = true;
    ChartLoadThread load(b.Services(), b.LogPath(), "", true);
    RunJob(load);
    EXPECT_TRUE(b.window.Saw("load finished"));
    EXPECT_FALSE(b.window.Saw("finalizing 0"));
    EXPECT_TRUE(b.Screen().empty());
    EXPECT_EQ(b.sync.posts, (std::vector<std::string>{"unlock"}));
}

TEST(ChartLoadThread, CopiesTheMediumUnlessItLiesInTheCopyFolder) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("copy/set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    // The medium is inside the copy folder (written with a trailing
    // separator and a dot): no copy, no message.
    ChartLoadThread inside(b.Services(), b.LogPath(), b.dir.file("copy").string() + "/./");
    RunJob(inside);
    EXPECT_FALSE(Contains(b.LogText(), "Copying charts"));
    EXPECT_TRUE(fs::exists(set + "/ENC_ROOT") || fs::exists(set));

    // A copy folder whose name only begins like the medium's is no parent.
    const std::string other = b.BuildS63Set("copyset");
    fs::create_directories(b.dir.file("copy2"));
    ASSERT_EQ(b.manager.medium.ReadMedium(other, false, false, false), 0);
    ChartLoadThread copying(b.Services(), b.LogPath(), b.dir.file("copy").string());
    RunJob(copying);
    EXPECT_TRUE(Contains(b.LogText(), "Copying charts being loaded to '"));
}

TEST(MaintenanceThreads, FinalizeCompletesOnlyAfterSuccess) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    b.Screen();

    b.window.pendingName = "(S63-PM)";
    FinalizeDBThread finalize(b.Services(), b.LogPath(), b.manager.databaseFolder, "(S63-PM)");
    RunJob(finalize);
    EXPECT_TRUE(finalize.Succeeded());
    EXPECT_TRUE(b.window.pendingName.empty());
    EXPECT_TRUE(b.window.Saw("finalization finished"));
    EXPECT_TRUE(Has(b.Screen(), "Finalization completed"));

    // Without the kernel's catalogue manager nothing can be selected.
    b.importer.Disconnect();
    b.window.pendingName = "(S63-PM)";
    FinalizeDBThread failing(b.Services(), b.LogPath(), b.manager.databaseFolder, "(S63-PM)");
    RunJob(failing);
    EXPECT_FALSE(failing.Succeeded());
    EXPECT_EQ(b.window.pendingName, "(S63-PM)");
    const std::vector<std::string> screen = b.Screen();
    EXPECT_FALSE(Has(screen, "Finalization completed"));
    EXPECT_TRUE(std::any_of(screen.begin(), screen.end(), [](const std::string& l) {
        return l.rfind("S-57 Components error while preparing for finalization: ", 0) == 0;
    }));
    EXPECT_FALSE(b.flags.busy);
    EXPECT_EQ(b.importer.owner, nullptr);
}

TEST(MaintenanceThreads, DeleteRemovesTheCellAndItsContentsEntryOnlyWhenDeleted) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    b.Screen();

    // A database folder the kernel cannot open: nothing is deleted.
    fs::create_directories(b.dir.file("Charts/(S63-XX)"));
    DeleteDBCellThread missing(b.Services(), b.LogPath(), "AA4PELV1", "(S63-XX)");
    RunJob(missing);
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_TRUE(b.window.Saw("delete finished: Cell not deleted"));
    s63loader::CellEntryMap listed;
    ASSERT_EQ(b.manager.ReadContentsList("(S63-PM)", &listed), 0);
    EXPECT_EQ(listed.count("AA4PELV1"), 1u);
    EXPECT_FALSE(Has(b.Screen(), "Cell deleted successfully"));

    DeleteDBCellThread del(b.Services(), b.LogPath(), "AA4PELV1", "(S63-PM)");
    RunJob(del);
    EXPECT_TRUE(del.Succeeded());
    EXPECT_TRUE(b.window.Saw("delete finished: Cell deleted"));
    EXPECT_TRUE(Has(b.Screen(), "Cell deleted successfully"));
    listed.clear();
    ASSERT_EQ(b.manager.ReadContentsList("(S63-PM)", &listed), 0);
    EXPECT_EQ(listed.count("AA4PELV1"), 0u);
    s63loader::CellEntryMap installed;
    ASSERT_EQ(b.manager.ReadInstalledCells("(S63-PM)", &installed), 0);
    EXPECT_EQ(installed.count("AA4PELV1"), 0u);
    EXPECT_TRUE(Contains(b.LogText(), "Cell deleted successfully\r\n\r\n\r\n\r\n"));
}

TEST(ChartLoadThread, ATerminatedRunLeavesNoHooksAndNoBusyFlag) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    {
        ChartLoadThread load(b.Services(), b.LogPath(), "");
        load.Start();
        load.Terminate();
        load.Join();
    }
    EXPECT_FALSE(b.flags.busy);
    EXPECT_TRUE(b.flags.stop);
    EXPECT_FALSE(b.manager.logLineHandler);
    EXPECT_FALSE(b.manager.messageHandler);
    EXPECT_FALSE(b.importer.OnStatus);
    EXPECT_EQ(b.importer.owner, nullptr);
    EXPECT_FALSE(b.window.Saw("load finished"));  // a terminated run is not reported
}
