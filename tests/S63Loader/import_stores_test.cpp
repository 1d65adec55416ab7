// The manager's stores: base media, contents lists, outdated cells, start-up.

#include <gtest/gtest.h>

#include <filesystem>

#include "S63Loader/s63_manager.h"
#include "platform/chartkernel/chart_kernel.h"
#include "s63_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;
namespace ck = chartkernel;

namespace {

struct Program {
    testsupport::TempDir dir;
    S63Manager manager{dir.path().string()};

    Program() {
        fs::create_directories(dir.file("S63SYS"));
        ck::SetChartArea(dir.file("Charts").string());
    }
    // A chart database of the kernel holding the demo cells.
    void MakeDatabase(const std::string& name, bool withCells) {
        ck::ComPtr<ck::IInstalledDatabases> installed;
        ASSERT_GE(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), 0);
        ASSERT_GE(installed->Create(name), 0);
        if (!withCells) return;
        ck::ComPtr<ck::IGeoDatabase> database;
        ASSERT_GE(ck::CreateInstance(ck::CLSID_GeoDatabase, &database), 0);
        ASSERT_GE(database->Open(name.c_str()), 0);
        ck::ComPtr<ck::IGeoDatabaseImport> import;
        ASSERT_GE(database.As(&import), 0);
        ck::GUID id{};
        for (const char* cell : {"AA4PELV1/AA4PELV1.000", "AA5PELV1/AA5PELV1.000"})
            ASSERT_GE(import->ImportCell(s63test::DemoEncRoot() + "/" + cell, &id), 0) << database->LastError();
    }
};

}  // namespace

TEST(ImportStores, StartUpNeedsTheSystemFolderAndCreatesTheBaseList) {
    testsupport::TempDir dir;
    S63Manager bare(dir.path().string());
    EXPECT_EQ(bare.Initialize(), -11);

    Program p;
    EXPECT_EQ(p.manager.Initialize(), 0);
    EXPECT_TRUE(fs::exists(p.dir.file("S63SYS/bases.dat")));
    EXPECT_TRUE(p.manager.OutdatedCells().empty());

    p.dir.write("S63SYS/S57 outdated.csv", "DBName;Cellname;EDTN;UPDN;Seen EDTN;Seen UPDN\r\n");
    EXPECT_EQ(p.manager.Initialize(), -65);  // the header lacks its last semicolon
    p.dir.write("S63SYS/bases.dat", "GB,WEEK05-20,2020xx31,B,1\r\n");
    EXPECT_EQ(p.manager.Initialize(), -57);
}

TEST(ImportStores, RegisteringBaseMedia) {
    Program p;
    ASSERT_EQ(p.manager.Initialize(), 0);
    S63_BaseEntry entry{"GB", "WEEK05-20", 43861, "B", 1, ""};
    EXPECT_EQ(p.manager.RegisterBaseMedia(entry), 0);
    const std::string written = testsupport::TempDir::read(p.dir.file("S63SYS/bases.dat"));
    EXPECT_EQ(written, "GB,WEEK05-20,20200131,B,1\r\n");
    S63_BaseEntry older = entry;
    older.date -= 7;
    older.issue = "WEEK04-20";
    EXPECT_EQ(p.manager.RegisterBaseMedia(older), 4);
    EXPECT_EQ(testsupport::TempDir::read(p.dir.file("S63SYS/bases.dat")), written);
    EXPECT_EQ(p.manager.RegisterBaseMedia(entry), 0);  // the same date replaces
    entry.kind = "U";
    EXPECT_EQ(p.manager.RegisterBaseMedia(entry), -1);
}

TEST(ImportStores, ContentsListsOfAnS63Database) {
    Program p;
    CellEntryMap cells;
    EXPECT_EQ(p.manager.ReadContentsList("S63-GB", &cells), -64);
    EXPECT_EQ(p.manager.WriteContentsList("S63-GB", cells), -64);
    EXPECT_EQ(p.manager.RemoveContentsEntry("S63-GB", "GB100001"), -1);
    EXPECT_EQ(p.manager.ReadContentsList("(S63-GB)", &cells), -64);  // no file

    p.dir.write("S63SYS/S63-GB contents.csv",
                std::string(kContentsHeader) + "\r\nGB100001;1;0;20200115;20200115;1;0;\r\n");
    cells["KEEP"] = {};
    EXPECT_EQ(p.manager.ReadContentsList("(S63-GB)", &cells), 0);  // the database does not open
    EXPECT_EQ(cells.count("KEEP"), 1u);

    p.MakeDatabase("(S63-GB)", false);
    p.dir.write("S63SYS/S63-GB contents.csv", std::string(kContentsHeader) +
                                                  "\r\nGB100001;1;0;20200115;20200115;1;0;\r\n"
                                                  "GB100002;2;0;20200115;20200115;2;0;\r\n"
                                                  "GB100001;1;3;20200115;20200301;1;0;\r\n");
    ASSERT_EQ(p.manager.ReadContentsList("(S63-GB)", &cells), 0);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells["GB100001"].update, 3);  // the later row wins

    EXPECT_EQ(p.manager.RemoveContentsEntry("(S63-GB)", "GB999999"), 0);
    EXPECT_EQ(p.manager.RemoveContentsEntry("(S63-GB)", "GB100002"), 0);
    ASSERT_EQ(p.manager.ReadContentsList("(S63-GB)", &cells), 0);
    EXPECT_EQ(cells.size(), 1u);

    cells[""] = {};
    ASSERT_EQ(p.manager.WriteContentsList("(S63-GB)", cells), 0);
    EXPECT_EQ(testsupport::TempDir::read(p.dir.file("S63SYS/S63-GB contents.csv")),
              std::string(kContentsHeader) + "\r\nGB100001;1;3;20200115;20200301;1;0;\r\n");

    p.dir.write("S63SYS/S63-GB contents.csv",
                std::string(kContentsHeader) + "\r\nGB100001;1;0;20200230;20200115;1;0;\r\n");
    EXPECT_EQ(p.manager.ReadContentsList("(S63-GB)", &cells), -3);
    p.dir.write("S63SYS/S63-GB contents.csv", "Cellname;EDTN\r\n");
    EXPECT_EQ(p.manager.ReadContentsList("(S63-GB)", &cells), -57);
}

TEST(ImportStores, InstalledCellsFromTheKernel) {
    Program p;
    CellEntryMap cells;
    cells["KEEP"] = {};
    EXPECT_EQ(p.manager.ReadInstalledCells("(S57)", &cells), 0);
    EXPECT_EQ(cells.count("KEEP"), 1u);
    p.MakeDatabase("(S57)", true);
    ASSERT_EQ(p.manager.ReadInstalledCells("(S57)", &cells), 0);
    ASSERT_EQ(cells.size(), 2u);
    const S57_VerifyData& cell = cells.at("AA5PELV1");
    EXPECT_EQ(cell.edition, 1);
    EXPECT_EQ(cell.fileExtension, "001");
    EXPECT_EQ(cell.update, 1);  // the update beside it was imported too
    EXPECT_EQ(DayText(cell.issueDate), "20261201");
    EXPECT_NE(cell.agencyCode, 0);
}

TEST(ImportStores, OutdatedCellsFollowTheUpdatedDatabaseOnly) {
    Program p;
    p.MakeDatabase("(S57)", true);
    p.manager.medium.plainS57 = true;
    p.manager.databaseName = "(S57)";
    p.manager.SetOutdatedCells({
        {"(S57)AA9GONE1", {"(S57)", "AA9GONE1", 1, 0, 2, 0}},      // no longer in this database
        {"(S57 X)AA9GONE1", {"(S57 X)", "AA9GONE1", 1, 0, 2, 0}},  // another database keeps its entry
        {"(S57)AB", {"(S57)", "AB", 1, 0, 2, 0}},                  // short names stay
    });
    p.manager.importedS57Cells = {
        {"(S57)AA5PELV1", {"(S57)", "AA5PELV1", -1, -1, 1, 3}},  // installed at update 1: outdated
        {"(S57)AA4PELV1", {"(S57)", "AA4PELV1", -1, -1, 1, 0}},  // up to date
        {"(S57)AA6NONE1", {"(S57)", "AA6NONE1", -1, -1, 2, 0}},  // never got in
    };
    ASSERT_EQ(p.manager.UpdateOutdatedCells(), 0);
    const OutdatedMap outdated = p.manager.OutdatedCells();
    EXPECT_EQ(outdated.count("(S57)AA9GONE1"), 0u);
    EXPECT_EQ(outdated.count("(S57 X)AA9GONE1"), 1u);
    EXPECT_EQ(outdated.count("(S57)AB"), 1u);
    ASSERT_EQ(outdated.count("(S57)AA5PELV1"), 1u);
    EXPECT_EQ(outdated.at("(S57)AA5PELV1").update, 1);
    EXPECT_EQ(outdated.count("(S57)AA4PELV1"), 0u);
    EXPECT_EQ(outdated.count("(S57)AA6NONE1"), 0u);
    EXPECT_TRUE(p.manager.importedS57Cells.empty());
    EXPECT_TRUE(p.manager.IsCellOutdated("(S57)", "AA5PELV1"));
    EXPECT_FALSE(p.manager.IsCellOutdated("", "AA5PELV1"));

    S63Manager reread(p.dir.path().string());
    ASSERT_EQ(reread.ReadOutdatedList(), 0);
    EXPECT_EQ(reread.OutdatedCells().size(), 3u);

    p.manager.medium.plainS57 = false;
    EXPECT_EQ(p.manager.UpdateOutdatedCells(), 4);
}

TEST(ImportStores, OutdatedListFaults) {
    Program p;
    EXPECT_EQ(p.manager.ReadOutdatedList(), 4);
    p.dir.write("S63SYS/S57 outdated.csv",
                std::string(kOutdatedHeader) + "\r\n(S57);GB100001;1;0;2;0;\r\n(S57);GB100002;1;-1;2;0;\r\n");
    EXPECT_EQ(p.manager.ReadOutdatedList(), -65);
    EXPECT_EQ(p.manager.OutdatedCells().size(), 1u);  // the line before the fault stays
    p.dir.write("S63SYS/S57 outdated.csv", "");
    EXPECT_EQ(p.manager.ReadOutdatedList(), -3);
}
