#include <gtest/gtest.h>

#include <filesystem>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "platform/chartkernel/chart_kernel.h"
#include "s63_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;
namespace ck = chartkernel;

namespace {

struct Databases {
    testsupport::TempDir dir;
    S63Manager manager{dir.path().string()};

    Databases() { ck::SetChartArea(dir.file("Charts").string()); }
    void Create(const std::string& name) {
        ck::ComPtr<ck::IInstalledDatabases> installed;
        ASSERT_GE(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), 0);
        ASSERT_GE(installed->Create(name), 0);
    }
};

}  // namespace

TEST(DatabaseMaintenance, FindsTheDatabaseLeftInAnUpdate) {
    Databases d;
    bool found = true;
    EXPECT_EQ(d.manager.FindUpdatingDatabase(&found, nullptr, nullptr), -1);
    d.Create("(S57)");
    d.Create("(S63-GB)");
    d.dir.write("Charts/(S57)/ordan-updating.dat", "(S63-GB)\n");  // names another database
    std::string name, folder;
    EXPECT_EQ(d.manager.FindUpdatingDatabase(&found, &name, &folder), 0);
    EXPECT_FALSE(found);
    d.dir.write("Charts/(S63-GB)/ordan-updating.dat", "(S63-GB)\n");
    EXPECT_EQ(d.manager.FindUpdatingDatabase(&found, &name, &folder), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(name, "(S63-GB)");
}

TEST(DatabaseMaintenance, ListsTheS57DatabasesByShortName) {
    Databases d;
    for (const char* name : {"(S57)", "(S57 HARBOUR)", "(S63-GB)"}) d.Create(name);
    std::vector<std::string> names;
    ASSERT_EQ(d.manager.ListS57Databases(&names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"HARBOUR"}));
    EXPECT_EQ(d.manager.ListS57Databases(nullptr), -2);
}

TEST(DatabaseMaintenance, RemovesCellsAndReportsAFailedStep) {
    Databases d;
    S57Importer importer;
    ASSERT_TRUE(importer.ImportFolder(s63test::DemoEncRoot() + "/", "(S57)", "AA4PELV1.000",
                                      d.dir.file("Charts").string() + "/(S57)/", 0));
    ASSERT_EQ(d.manager.DeleteCells("(S57)", {"AA4PELV1", ""}), 0);
    CellEntryMap cells;
    ASSERT_EQ(d.manager.ReadInstalledCells("(S57)", &cells), 0);
    EXPECT_EQ(cells.count("AA4PELV1"), 0u);
    EXPECT_EQ(cells.count("AA5PELV1"), 1u);
    EXPECT_EQ(d.manager.DeleteCells("(S57)", {"AA9NONE1"}), -56);  // not there: not removed
    EXPECT_EQ(d.manager.DeleteCells("(NONE)", {"AA5PELV1"}), 0);   // no such database
    EXPECT_EQ(d.manager.DeleteCells("", {"AA5PELV1"}), -2);
}

TEST(DatabaseMaintenance, KeepsEachDataServersProductFiles) {
    Databases d;
    std::string error;
    const std::string set = d.dir.file("set").string();
    ASSERT_TRUE(
        s63gen::BuildS63Set(s63test::DemoEncRoot(), set, s63test::Administrator(), s63test::DataServer(), {}, &error));
    d.manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    ASSERT_EQ(d.manager.medium.ReadMedium(set, false, false, false), 0);
    fs::remove(d.dir.file("set/INFO/PRODUCTS.TXT"));
    EXPECT_EQ(d.manager.StoreProductFiles(), -35);
    d.dir.write("set/INFO/PRODUCTS.TXT", ":DATE 20261201 10:00\r\n");
    fs::permissions(d.dir.file("set/INFO/PRODUCTS.TXT"), fs::perms::owner_read, fs::perm_options::replace);
    ASSERT_EQ(d.manager.StoreProductFiles(), 0);
    ASSERT_EQ(d.manager.StoreProductFiles(), 0);  // again: both files replaced
    EXPECT_TRUE(fs::exists(d.dir.file("S63SYS/Products/PM/SERIAL.ENC")));
    EXPECT_EQ(testsupport::TempDir::read(d.dir.file("S63SYS/Products/PM/INFO/PRODUCTS.TXT")),
              ":DATE 20261201 10:00\r\n");
    EXPECT_TRUE(fs::is_directory(d.dir.file("S63SYS/Products/PM/ENC_ROOT")));
}
