// What an interrupted import leaves in a database's folder is repaired when
// it is opened, where the catalogue tells which of a cell's kept folders is
// right, and left and told where it does not; never while an import is
// under way.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/chartkernel/catalog_manager.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/folder_lock.h"
#include "platform/chartkernel/leftover_repair.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "support/temp_dir.h"
#include "tools/s57demo/demo_chart.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The demo harbour cell's base (edition 1) and first update, written once.
class LeftoverRepair : public ::testing::Test {
protected:
    void SetUp() override {
        const s57demo::DemoCellLayout& harbour = s57demo::demoCells()[1];
        ASSERT_EQ(harbour.name, "AA5PELV1");
        fs::create_directories(source_.path() / "in");
        std::string error;
        ASSERT_TRUE(s57demo::buildDemoCell(harbour).write(File(0).string(), &error)) << error;
        s57demo::S57Update first{s57demo::CellHeader{}};
        ASSERT_TRUE(s57demo::buildDemoUpdate(harbour, &first));
        ASSERT_TRUE(first.write(File(1).string(), &error)) << error;
    }
    void TearDown() override { SetChartArea(""); }

    fs::path NewDemoDatabase() { return testing::NewDemoDatabaseIn(area_.path()); }
    fs::path File(int n) const { return source_.path() / "in" / (n ? "AA5PELV1.001" : "AA5PELV1.000"); }

    // A kept folder: "base" (edition 1 update 0), "update1" (update 1),
    // "cut" (update 1 cut short by a crash), "junk".
    void Kept(const fs::path& at, const std::string& holds) {
        fs::create_directories(at);
        if (holds == "junk") {
            std::ofstream(at / "AA5PELV1.000") << "not a cell";
            return;
        }
        fs::copy_file(File(0), at / "AA5PELV1.000");
        if (holds == "base") return;
        fs::copy_file(File(1), at / "AA5PELV1.001");
        if (holds == "cut") fs::resize_file(at / "AA5PELV1.001", fs::file_size(at / "AA5PELV1.001") / 2);
    }

    testsupport::TempDir source_, area_;
};

TEST_F(LeftoverRepair, TheFolderTheCatalogueNamesIsKeptAndWhatCannotBeJudgedIsTold) {
    struct Folder {
        const char* suffix;
        const char* holds;
    };
    struct Case {
        const char* what;
        uint16_t catalogued;  // the entry's update (edition 1)
        std::vector<Folder> folders;
        std::vector<std::string> forms;  // hand-made under cells/
        std::vector<std::string> encAfter;
        const char* keptHolds;  // ENC/AA5PELV1 afterwards: "base", "update1" or "" (as made)
        bool told;              // something is left and said
    } const cases[] = {
        {"large cell, crash between the swap and the commit",
         0,
         {{"", "update1"}, {".new", "base"}},
         {},
         {"AA5PELV1"},
         "base",
         false},
        {"small cell, crash between the commit and the swap",
         1,
         {{"", "base"}, {".new", "update1"}},
         {},
         {"AA5PELV1"},
         "update1",
         false},
        {"crash while copying, before the commit", 0, {{"", "base"}, {".new", "cut"}}, {}, {"AA5PELV1"}, "base", false},
        {"crash while copying after a small cell's commit: neither matches",
         1,
         {{"", "base"}, {".new", "cut"}},
         {},
         {"AA5PELV1", "AA5PELV1.new"},
         "",
         true},
        {"swap through a third name, cut after the old went aside",
         0,
         {{".old", "base"}, {".new", "update1"}},
         {},
         {"AA5PELV1"},
         "base",
         false},
        {"undo through a third name, cut halfway",
         0,
         {{"", "update1"}, {".new.old", "base"}},
         {},
         {"AA5PELV1"},
         "base",
         false},
        {"unreadable folders", 0, {{"", "junk"}, {".new", "junk"}}, {}, {"AA5PELV1", "AA5PELV1.new"}, "", true},
        {"kept files of no catalogued cell",
         0,
         {{"", "base"}, {"/../ZZ5OTHER.new", "base"}},
         {},
         {"AA5PELV1"},
         "base",
         false},
        {"forms cut short or named by no entry",
         0,
         {{"", "base"}},
         {"AA5PELV1.pkc.tmp", "AA5PELV1.2.pkc", "ZZ5OTHER.pkc"},
         {"AA5PELV1"},
         "base",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const fs::path folder = testing::NewDemoDatabaseIn(dir.path()), enc = folder / "ENC";
        {
            ComPtr<IGeoDatabase> db;
            ComPtr<IGeoDatabaseImport> import;
            testing::OpenDemoForImport(db, import);
            CellData cell = testing::HarbourCell("AA5PELV1");
            cell.info.edition = 1;
            cell.info.update = c.catalogued;
            UpdateOutcome outcome;
            outcome.baseCellBytes = 1000;
            ASSERT_EQ(import->ImportReadCell(File(0).string(), cell, outcome, nullptr), S_OK) << db->LastError();
        }
        fs::remove_all(enc);
        for (const Folder& f : c.folders) Kept(enc / (std::string("AA5PELV1") + f.suffix), f.holds);
        fs::create_directories(folder / "cells");
        for (const std::string& form : c.forms) std::ofstream(folder / "cells" / form) << "form";
        const std::vector<std::string> made = testsupport::SortedNames(enc),
                                       formsMade = testsupport::SortedNames(folder / "cells");

        ComPtr<IGeoDatabase> db;
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
        {
            // While an import holds the folder, nothing is taken for a leftover.
            FolderLock importing;
            ASSERT_TRUE(importing.Share(folder.string()));
            ASSERT_EQ(db->Open("Demo"), S_OK);
            EXPECT_EQ(testsupport::SortedNames(enc), made);
            EXPECT_EQ(testsupport::SortedNames(folder / "cells"), formsMade);
            EXPECT_EQ(db->LastError(), "");
        }
        ASSERT_EQ(db->Open("Demo"), S_OK);
        ASSERT_EQ(db.As(&import), S_OK);
        std::vector<std::string> log;
        ASSERT_EQ(import->GetImportLog(&log), S_OK);
        EXPECT_EQ(testsupport::SortedNames(enc), c.encAfter) << Joined(log);
        if (std::string(c.keptHolds) == "base") {
            EXPECT_EQ(testsupport::SortedNames(enc / "AA5PELV1"), std::vector<std::string>{"AA5PELV1.000"});
        } else if (std::string(c.keptHolds) == "update1") {
            EXPECT_EQ(testsupport::SortedNames(enc / "AA5PELV1"),
                      (std::vector<std::string>{"AA5PELV1.000", "AA5PELV1.001"}));
        }
        EXPECT_EQ(testsupport::SortedNames(folder / "cells"), std::vector<std::string>{}) << Joined(log);
        // Every repair and every leftover has its line; what is left is the open's error too.
        EXPECT_EQ(log.empty(), made == std::vector<std::string>{"AA5PELV1"} && c.forms.empty()) << Joined(log);
        const std::string error = db->LastError();
        EXPECT_EQ(!error.empty(), c.told) << error;
        if (c.told) { EXPECT_NE(error.find("left as found"), std::string::npos) << error; }
        std::ifstream saved(folder / "import.log");
        const std::string file{std::istreambuf_iterator<char>(saved), {}};
        for (const std::string& line : log) EXPECT_NE(file.find(line), std::string::npos) << line;
        // Opened again, nothing more is done or said of what was repaired.
        ComPtr<IGeoDatabase> again;
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &again), S_OK);
        ASSERT_EQ(again->Open("Demo"), S_OK);
        EXPECT_EQ(again->LastError(), error);
        EXPECT_EQ(testsupport::SortedNames(enc), c.encAfter);
    }
}

// What an import or removal cut short leaves of a cell the catalogue holds
// no row of (its kept files, its import log) goes; the catalogued cell's stay.
TEST_F(LeftoverRepair, NothingStaysOfACellNoRowNames) {
    const fs::path folder = NewDemoDatabase(), enc = folder / "ENC";
    {
        ComPtr<IGeoDatabase> db;
        ComPtr<IGeoDatabaseImport> import;
        testing::OpenDemoForImport(db, import);
        ASSERT_EQ(import->ImportCell(File(0).string(), nullptr), S_OK) << db->LastError();
    }
    Kept(enc / "ZZ5OTHER", "base");
    Kept(enc / "ZZ5THIRD.new", "base");
    for (const char* log : {"AA5PELV1.LLL", "ZZ5OTHER.LLL", "ZZ5FOUR.LLL"}) std::ofstream(folder / log) << "log";
    ComPtr<IGeoDatabase> db;
    ComPtr<IGeoDatabaseImport> import;
    testing::OpenDemoForImport(db, import);
    EXPECT_EQ(db->LastError(), "");
    std::vector<std::string> log;
    ASSERT_EQ(import->GetImportLog(&log), S_OK);
    EXPECT_EQ(log.size(), 4u) << Joined(log);
    EXPECT_EQ(testsupport::SortedNames(enc), std::vector<std::string>{"AA5PELV1"});
    std::vector<std::string> logs;
    for (const std::string& name : testsupport::SortedNames(folder))
        if (name.ends_with(".LLL")) logs.push_back(name);
    EXPECT_EQ(logs, std::vector<std::string>{"AA5PELV1.LLL"});
    SetChartArea("");
}

// A database left marked as being loaded is opened nowhere but by the import
// and its finalization: finalizing it repairs what the cut left. A
// finalization with no database at all has nothing to complete.
TEST_F(LeftoverRepair, FinalizingRepairsWhatAnImportCutShortLeft) {
    const fs::path folder = NewDemoDatabase(), enc = folder / "ENC";
    Kept(enc / "AA5PELV1.new", "base");
    std::ofstream(folder / "AA5PELV1.LLL") << "Starting Import for AA5PELV1.000\n";
    ComPtr<ICatalogManager> manager;
    ASSERT_EQ(CreateInstance(CLSID_CatalogManager, &manager), S_OK);
    ASSERT_EQ(manager->SetDatabase("Elsewhere"), S_OK);
    EXPECT_EQ(manager->FinalizeDatabase("Elsewhere"), S_OK);
    ASSERT_EQ(manager->SetDatabase("Demo"), S_OK);
    ASSERT_EQ(manager->FinalizeDatabase("Demo"), S_OK);
    EXPECT_EQ(testsupport::SortedNames(enc), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(folder / "AA5PELV1.LLL"));
    const std::string log = testsupport::TempDir::read(folder / "import.log");
    EXPECT_NE(log.find("AA5PELV1: kept files ENC/AA5PELV1.new of no catalogued cell removed"), std::string::npos)
        << log;
    SetChartArea("");
}

// On read-only media what would be repaired is told, nothing is touched.
TEST_F(LeftoverRepair, ReadOnlyMediaAreToldNotWritten) {
    testsupport::TempDir dir;
    const fs::path enc = dir.path() / "ENC";
    Kept(enc / "AA5PELV1", "update1");
    Kept(enc / "AA5PELV1.new", "base");
    fs::create_directories(dir.path() / "cells");
    std::ofstream(dir.path() / "cells" / "AA5PELV1.pkc.tmp") << "form";
    CatalogueEntry entry;
    entry.info.cellName = "AA5PELV1";
    entry.info.edition = 1;
    entry.info.update = 0;
    const LeftoverReport report = RepairLeftovers(dir.path().string(), {entry}, {"AA5PELV1"}, {""}, false);
    EXPECT_TRUE(report.repaired.empty());
    ASSERT_EQ(report.left.size(), 2u);
    EXPECT_NE(report.left[0].find("ENC/AA5PELV1.new holds the edition 1 update 0"), std::string::npos)
        << report.left[0];
    EXPECT_NE(report.left[1].find("read-only"), std::string::npos) << report.left[1];
    EXPECT_EQ(testsupport::SortedNames(enc), (std::vector<std::string>{"AA5PELV1", "AA5PELV1.new"}));
    EXPECT_EQ(testsupport::SortedNames(enc / "AA5PELV1").size(), 2u);
    EXPECT_TRUE(fs::exists(dir.path() / "cells" / "AA5PELV1.pkc.tmp"));
}

}  // namespace
}  // namespace chartkernel
