// The database status export's worker and its kernel call: the kernel writes
// the file for the installed demo databases (its folder made), a failing
// kernel's answer comes back as it is, a kernel without the enumerator
// exports nothing; one export at a time, a stop reaches a running export and
// is waited for, an exception is counted and answered as a failure.
#include "manualupdate/db_export_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "support/demo_database.h"
#include "support/installed_databases_stand_in.h"
#include "support/temp_dir.h"

namespace manualupdate {
namespace {

namespace fs = std::filesystem;
using namespace chartkernel;

TEST(DatabaseStatusExport, TheKernelWritesTheInstalledDatabasesAndItsAnswerComesBack) {
    const fs::path root = PELVO_DEMO_ENC_ROOT;
    if (!fs::exists(root / "AA5PELV1" / "AA5PELV1.000")) GTEST_SKIP() << "no demo data in " << root;
    testsupport::TempDir area, program;
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(testsupport::ImportDemoDatabase(area.path(), "(S57-DEMO)", root, &db), "");
    const fs::path file = DatabaseStatusFile(program.path());
    EXPECT_EQ(file, program.path() / "Data" / "DBstatus.dix");
    ASSERT_EQ(ExportDatabaseStatusFile(file, nullptr), S_OK);
    const std::string text = testsupport::TempDir::read(file);
    EXPECT_NE(text.find("Database: (S57-DEMO)\nCells: 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nAA4PELV1;1;0;"), std::string::npos) << text;
    EXPECT_NE(text.find("\nAA5PELV1;1;1;"), std::string::npos) << text;
    SetChartArea("");

    {
        testsupport::StandInForInstalledDatabases failing;
        EXPECT_EQ(ExportDatabaseStatusFile(file, nullptr), E_FAIL);
    }
    {
        testsupport::StandInForInstalledDatabases missing(&testsupport::InstalledDatabasesStandIn::Missing);
        fs::remove(file);
        EXPECT_EQ(ExportDatabaseStatusFile(file, nullptr), S_FALSE);
        EXPECT_FALSE(fs::exists(file));
    }
    ComPtr<IInstalledDatabases> own;
    EXPECT_EQ(CreateInstance(CLSID_InstalledDatabases, &own), S_OK) << "the kernel's own enumerator is back";
}

TEST(DatabaseStatusExport, OneExportAtATimeStoppedAndWaitedForAtTheEnd) {
    std::atomic<int32_t> told{1};
    std::atomic<int> runs{0};
    auto tell = [&told](int32_t result) { told = result; };
    {
        DBexportThread thread;
        EXPECT_FALSE(thread.Start(nullptr, tell));
        // A long export that ends only when asked to.
        ASSERT_TRUE(thread.Start(
            [&runs](const std::atomic<bool>& stop) {
                ++runs;
                while (!stop) std::this_thread::yield();
                return E_ABORT;
            },
            tell));
        EXPECT_TRUE(thread.Running());
        EXPECT_FALSE(thread.Start([&runs](const std::atomic<bool>&) { return ++runs, S_OK; }, tell))
            << "one export at a time";
        thread.Stop();
        EXPECT_FALSE(thread.Running());
        EXPECT_EQ(told.load(), E_ABORT);
        EXPECT_EQ(runs, 1);

        ASSERT_TRUE(thread.Start([](const std::atomic<bool>&) -> int32_t { throw std::runtime_error("kernel gone"); },
                                 tell));
        thread.Join();
        EXPECT_EQ(told.load(), E_FAIL);
        EXPECT_EQ(thread.Exceptions(), 1u);

        // One still running when the owner ends is stopped and waited for.
        ASSERT_TRUE(thread.Start(
            [](const std::atomic<bool>& stop) {
                while (!stop) std::this_thread::yield();
                return E_ABORT;
            },
            tell));
    }
    EXPECT_EQ(told.load(), E_ABORT);
}

}  // namespace
}  // namespace manualupdate
