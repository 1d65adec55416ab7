// An update goes onto the source files the database keeps of its cell only
// when they are those of the cell installed: kept files an import could not
// replace (an older edition) refuse the update clearly, the chart unchanged.

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/chartkernel/catalog_manager.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "support/temp_dir.h"
#include "tools/s57demo/catalog_writer.h"
#include "tools/s57demo/demo_chart.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;

class ErrorsHeard final : public ICatalogManagerEvents {
public:
    void OnImportPhase(const std::string&) override {}
    void OnImportLog(int32_t kind, const std::string&, const std::string& text, int32_t*) override {
        if (kind == importlog::kErrors) errors += text;
    }
    void OnImportResult(const std::string&, const std::string&, int32_t, int32_t) override {}
    std::string errors;
};

TEST(CatalogManagerUpdate, AnUpdateGoesOnlyOntoTheKeptFilesOfTheInstalledCell) {
    struct Case {
        const char* what;
        uint16_t installedEdition;  // the kept base cell is of edition 1
        bool applied;
    } const cases[] = {
        {"kept files of the installed cell", 1, true},
        {"kept files of an edition before the installed one", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const s57demo::DemoCellLayout& harbour = s57demo::demoCells()[1];
        fs::create_directories(dir.path() / "base");
        fs::create_directories(dir.path() / "update");
        std::string error;
        const fs::path base = dir.path() / "base" / "AA5PELV1.000";
        ASSERT_TRUE(s57demo::buildDemoCell(harbour).write(base.string(), &error)) << error;
        s57demo::S57Update first{s57demo::CellHeader{}};
        ASSERT_TRUE(s57demo::buildDemoUpdate(harbour, &first));
        ASSERT_TRUE(first.write((dir.path() / "update" / "AA5PELV1.001").string(), &error)) << error;
        testing::NewDemoDatabaseIn(dir.path());
        ComPtr<IGeoDatabase> db;
        ComPtr<IGeoDatabaseImport> import;
        testing::OpenDemoForImport(db, import);
        // The base cell's files kept under the installed entry.
        CellData read;
        UpdateOutcome outcome;
        ASSERT_EQ(ReadS57Cell(base.string(), &read, &error, &outcome), S_OK) << error;
        read.info.edition = c.installedEdition;
        ASSERT_EQ(import->ImportReadCell(base.string(), read, outcome, nullptr), S_OK) << db->LastError();

        ComPtr<ICatalogManager> manager;
        ASSERT_EQ(CreateInstance(CLSID_CatalogManager, &manager), S_OK);
        ErrorsHeard heard;
        uint32_t cookie = 0;
        ASSERT_EQ(manager->Advise(&heard, &cookie), S_OK);
        ASSERT_EQ(manager->SetDatabase("Demo"), S_OK);
        EXPECT_EQ(manager->ImportFolder((dir.path() / "update").string()), c.applied ? S_OK : E_INVALIDARG)
            << heard.errors;
        manager->Unadvise(cookie);

        db = nullptr;
        import = nullptr;
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
        ASSERT_EQ(db->Open("Demo"), S_OK);
        ComPtr<IGeoDataSet> ds;
        ASSERT_EQ(db->GetDataSet(DataSetIdFromCellName("AA5PELV1"), ds.Put()), S_OK);
        uint32_t edition = 0, update = 0;
        ASSERT_EQ(ds->GetEdition(&edition, &update), S_OK);
        EXPECT_EQ(edition, c.installedEdition);
        EXPECT_EQ(update, c.applied ? 1u : 0u);
        std::string folder;
        ASSERT_EQ(db->GetFolder(&folder), S_OK);
        EXPECT_EQ(fs::exists(fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.001"), c.applied);
        if (!c.applied) {
            EXPECT_NE(heard.errors.find("edition 1 update 0"), std::string::npos) << heard.errors;
            EXPECT_NE(heard.errors.find("import the cell AA5PELV1 again"), std::string::npos) << heard.errors;
        }
        SetChartArea("");
    }
}

}  // namespace
}  // namespace chartkernel

namespace chartkernel {
namespace {

// The set at `root` imported into a new demo database in `home`: S_FALSE,
// the counts, and what is told first, in the answer and the import log.
void ExpectFolderImport(const fs::path& home, const fs::path& root, uint32_t imported, uint32_t failed,
                        const std::string& told) {
    testing::NewDemoDatabaseIn(home);
    ComPtr<IGeoDatabase> db;
    ComPtr<IGeoDatabaseImport> import;
    testing::OpenDemoForImport(db, import);
    uint32_t in = 9, out = 9;
    EXPECT_EQ(import->ImportFolder(root.string(), &in, &out), S_FALSE);
    EXPECT_EQ(in, imported);
    EXPECT_EQ(out, failed);
    EXPECT_EQ(db->LastError(), told);
    std::vector<std::string> log;
    ASSERT_EQ(import->GetImportLog(&log), S_OK);
    EXPECT_NE(std::find(log.begin(), log.end(), told), log.end());
    SetChartArea("");
}

// A file the set's catalogue lists but the set lacks (it lies outside
// ENC_ROOT): a lacking update leaves the cell at its base, a lacking base
// keeps the cell out; each is told in the import log and the answer, never
// passed over.
TEST(FolderImport, AListedFileTheSetLacksIsTold) {
    struct Case {
        const char* what;
        bool baseLacking;
        uint32_t imported, failed;
        const char* told;
    } const cases[] = {
        {"update lacking", false, 1, 0,
         "AA5PELV1: the catalogue lists ../AA5PELV1.001, which the exchange set lacks; imported at edition 1 update 0 "
         "without it"},
        {"base lacking", true, 0, 1,
         "AA5PELV1: the catalogue lists ../AA5PELV1.000, which the exchange set lacks; the cell is not imported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const s57demo::DemoCellLayout& harbour = s57demo::demoCells()[1];
        const fs::path root = dir.path() / "set" / "ENC_ROOT", inside = root / "AA5PELV1";
        fs::create_directories(inside);
        // The lacking file lies beside ENC_ROOT.
        const fs::path base = (c.baseLacking ? root.parent_path() : inside) / "AA5PELV1.000";
        const fs::path next = (c.baseLacking ? inside : root.parent_path()) / "AA5PELV1.001";
        std::string error;
        ASSERT_TRUE(s57demo::buildDemoCell(harbour).write(base.string(), &error)) << error;
        s57demo::S57Update first{s57demo::CellHeader{}};
        ASSERT_TRUE(s57demo::buildDemoUpdate(harbour, &first));
        ASSERT_TRUE(first.write(next.string(), &error)) << error;
        std::vector<s57demo::CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
        for (const fs::path& file : {base, next}) {
            s57demo::CatalogEntry entry;
            entry.file = (file.parent_path() == inside ? "AA5PELV1\\" : "..\\") + file.filename().string();
            entry.implementation = "BIN";
            entry.crc = s57demo::fileCrc(file.string());
            entries.push_back(entry);
        }
        ASSERT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;
        ExpectFolderImport(dir.path(), root, c.imported, c.failed, c.told);
    }
}

// The catalogue may list a cell's update before its base: a cell whose files
// the set lacks altogether is still told and counted as not imported.
TEST(FolderImport, ACellListedUpdateFirstThatTheSetLacksIsTold) {
    testsupport::TempDir dir;
    const fs::path root = dir.path() / "set" / "ENC_ROOT";
    fs::create_directories(root);
    std::vector<s57demo::CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
    for (const char* file : {"AA5PELV1\\AA5PELV1.001", "AA5PELV1\\AA5PELV1.000"}) {
        s57demo::CatalogEntry entry;
        entry.file = file;
        entry.implementation = "BIN";
        entries.push_back(entry);
    }
    std::string error;
    ASSERT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;
    ExpectFolderImport(dir.path(), root, 0, 1,
                       "AA5PELV1: the catalogue lists AA5PELV1/AA5PELV1.000, AA5PELV1/AA5PELV1.001, which the "
                       "exchange set lacks; the cell is not imported");
}

}  // namespace
}  // namespace chartkernel
