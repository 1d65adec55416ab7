// Where a cell's stored form lives: a small one in the catalogue, written
// in the commit of its row; a large one in a file of its own. Both are
// read, verified, replaced and removed alike, and databases whose every
// form is a file (as they were made before) still open and answer.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/catalogue_sql.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "support/demo_database.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;
using testing::Geo;
using testing::HarbourCell;
using testing::OnCatalogue;

// The harbour cell with a coastline long enough that its stored form
// (about 320 KB) stays a file of its own.
CellData LargeHarbourCell() {
    CellData cell = HarbourCell();
    Feature line;
    line.classCode = objclass::COALNE;
    line.acronym = "COALNE";
    line.kind = GeometryKind::Line;
    for (int i = 0; i < 40000; ++i) line.points.push_back(Geo(58.85 + i * 1e-6, 10.60 + (i % 2) * 1e-4));
    line.partSizes = {static_cast<uint32_t>(line.points.size())};
    testing::Bound(&line);
    cell.features.push_back(std::move(line));
    return cell;
}

int64_t CountOnCatalogue(const fs::path& folder, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int64_t n = -1;
    if (sqlite3_open((folder / "catalogue.db").c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

class StoredForms : public ::testing::Test {
protected:
    void SetUp() override {
        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("Demo"), S_OK);
        db_ = Open();
        ASSERT_TRUE(db_);
        ASSERT_EQ(db_.As(&import_), S_OK);
        folder_ = dir_.path() / "Demo";
    }
    void TearDown() override { SetChartArea(""); }

    ComPtr<IGeoDatabase> Open() {
        ComPtr<IGeoDatabase> db;
        EXPECT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
        EXPECT_EQ(db->Open("Demo"), S_OK) << db->LastError();
        return db;
    }
    // The cell as a freshly opened database reads it, with the outcome.
    HRESULT Load(const char* name, CellDataPtr* cell, std::string* error = nullptr) {
        ComPtr<IGeoDatabase> db = Open();
        ComPtr<IGeoDataSet> ds;
        HRESULT hr = db->GetDataSet(DataSetIdFromCellName(name), ds.Put());
        if (SUCCEEDED(hr)) hr = ds->GetCellData(cell);
        if (error) *error = db->LastError();
        return hr;
    }
    int64_t FormsInCatalogue() { return CountOnCatalogue(folder_, "SELECT count(*) FROM cell_forms"); }
    fs::path CellFile() const { return folder_ / "cells" / "NO5DEMO1.pkc"; }
    // The files of forms, whichever names they have.
    size_t FormFiles() const {
        std::error_code ec;
        size_t n = 0;
        for (fs::directory_iterator it(folder_ / "cells", ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseImport> import_;
    fs::path folder_;
};

TEST_F(StoredForms, ASmallCellIsInTheCatalogueALargeOneInItsFileAndEachReplacesTheOtherWhole) {
    const CellData small = HarbourCell(), large = LargeHarbourCell();
    struct Step {
        const CellData* cell;
        bool file;
    } steps[] = {{&small, false}, {&large, true}, {&large, true}, {&small, false}, {&small, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.file ? "large" : "small");
        ASSERT_EQ(import_->ImportCellData(*s.cell, nullptr), S_OK) << db_->LastError();
        EXPECT_EQ(FormFiles(), s.file ? 1u : 0u);
        EXPECT_EQ(FormsInCatalogue(), s.file ? 0 : 1);
        CellDataPtr read;
        ASSERT_EQ(Load("NO5DEMO1", &read), S_OK);
        EXPECT_EQ(read->features.size(), s.cell->features.size());
        uint32_t bad = 9;
        EXPECT_EQ(import_->Verify(&bad), S_OK);
        EXPECT_EQ(bad, 0u);
    }
    // Removal takes the form with the row.
    ASSERT_EQ(import_->RemoveDataSet(DataSetIdFromCellName("NO5DEMO1")), S_OK);
    EXPECT_EQ(FormsInCatalogue(), 0);
    EXPECT_EQ(CountOnCatalogue(folder_, "SELECT count(*) FROM datasets"), 0);
    CellDataPtr gone;
    EXPECT_EQ(Load("NO5DEMO1", &gone), KERNEL_E_NOTFOUND);
}

TEST_F(StoredForms, ADamagedFormIsRefusedClearlyInEitherPlaceAndANewImportRepairsIt) {
    struct Case {
        const char* name;
        bool large;
    } cases[] = {{"in the catalogue", false}, {"in its file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(import_->ImportCellData(c.large ? LargeHarbourCell() : HarbourCell(), nullptr), S_OK);
        if (c.large) {
            std::fstream f(CellFile(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(200);
            f.put('\x55');
        } else {
            OnCatalogue(folder_, "UPDATE cell_forms SET form = substr(form, 1, 199) || x'55' || substr(form, 201)");
        }
        CellDataPtr cell;
        std::string error;
        EXPECT_EQ(Load("NO5DEMO1", &cell, &error), KERNEL_E_CORRUPT);
        EXPECT_NE(error.find("NO5DEMO1"), std::string::npos) << error;
        EXPECT_NE(error.find("checksum"), std::string::npos) << error;
        ComPtr<IGeoDatabase> db = Open();
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(db.As(&import), S_OK);
        uint32_t bad = 0;
        EXPECT_EQ(import->Verify(&bad), S_FALSE);
        EXPECT_EQ(bad, 1u);
        ASSERT_EQ(import->ImportCellData(HarbourCell(), nullptr), S_OK);
        EXPECT_EQ(Load("NO5DEMO1", &cell), S_OK);
    }
    // A row whose form is missing says so.
    OnCatalogue(folder_, "DELETE FROM cell_forms");
    CellDataPtr cell;
    std::string error;
    EXPECT_EQ(Load("NO5DEMO1", &cell, &error), KERNEL_E_NOTFOUND);
    EXPECT_NE(error.find("NO5DEMO1: stored cell missing"), std::string::npos) << error;
}

// A database as it was made before forms went into the catalogue: every
// form a file, the catalogue without their table.
TEST_F(StoredForms, ADatabaseMadeBeforeOpensAnswersAndMovesACellOnlyWhenItIsImportedAgain) {
    ASSERT_EQ(import_->ImportCellData(HarbourCell(), nullptr), S_OK);
    CellDataPtr fresh;
    ASSERT_EQ(Load("NO5DEMO1", &fresh), S_OK);
    db_ = nullptr;
    import_ = nullptr;
    ASSERT_EQ(WriteCellFile(CellFile().string(), *fresh, nullptr), S_OK);
    OnCatalogue(folder_, "UPDATE datasets SET store_file = 'cells/NO5DEMO1.pkc'; DROP TABLE cell_forms");

    db_ = Open();
    ASSERT_EQ(db_.As(&import_), S_OK);
    CellDataPtr old;
    ASSERT_EQ(Load("NO5DEMO1", &old), S_OK);
    EXPECT_EQ(EncodeCell(*old), EncodeCell(*fresh));
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(db_->FindObjectsAt(Geo(testing::kBuoyLat, testing::kBuoyLon), 0, found.Put()), S_OK);
    uint32_t n = 0;
    found->GetCount(&n);
    EXPECT_GT(n, 0u);
    uint32_t bad = 9;
    EXPECT_EQ(import_->Verify(&bad), S_OK);
    EXPECT_EQ(bad, 0u);
    // Opening moved and made nothing (so read-only media open too).
    EXPECT_TRUE(fs::exists(CellFile()));
    EXPECT_EQ(CountOnCatalogue(folder_, "SELECT count(*) FROM sqlite_master WHERE name = 'cell_forms'"), 0);
    // A large cell imported into it needs no table of forms either.
    ASSERT_EQ(import_->ImportCellData(LargeHarbourCell(), nullptr), S_OK) << db_->LastError();
    EXPECT_EQ(CountOnCatalogue(folder_, "SELECT count(*) FROM sqlite_master WHERE name = 'cell_forms'"), 0);

    // Imported again, the cell's form goes into the catalogue and its file away.
    ASSERT_EQ(import_->ImportCellData(HarbourCell(), nullptr), S_OK);
    EXPECT_EQ(FormFiles(), 0u);
    EXPECT_EQ(FormsInCatalogue(), 1);
    CellDataPtr moved;
    ASSERT_EQ(Load("NO5DEMO1", &moved), S_OK);
    EXPECT_EQ(EncodeCell(*moved), EncodeCell(*fresh));
}

// What the import said installed is in the catalogue's log once it answers:
// a copy of the folder taken then (as a power cut would leave it, the
// database never closed) opens with the cell.
TEST_F(StoredForms, ACellTheImportCalledInstalledIsInACopyTakenAtThatMoment) {
    ASSERT_EQ(import_->ImportCellData(HarbourCell(), nullptr), S_OK);
    const fs::path copy = dir_.path() / "Copy";
    fs::copy(folder_, copy, fs::copy_options::recursive);
    CellDataPtr cell;
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
    ASSERT_EQ(db->Open("Copy"), S_OK) << db->LastError();
    ComPtr<IGeoDataSet> ds;
    ASSERT_EQ(db->GetDataSet(DataSetIdFromCellName("NO5DEMO1"), ds.Put()), S_OK);
    EXPECT_EQ(ds->GetCellData(&cell), S_OK) << db->LastError();
}

// An import whose commit fails (another writer holds the catalogue) leaves
// the installed cell and the files kept of it as they were.
TEST(StoredFormsOfRealCells, AnImportWhoseCommitFailsLeavesTheInstalledCellAndItsKeptFilesWhole) {
    const fs::path root = PELVO_DEMO_ENC_ROOT;
    if (!fs::exists(root / "AA5PELV1" / "AA5PELV1.000")) GTEST_SKIP() << "no demo data in " << root;
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    uint32_t imported = 0;
    ASSERT_EQ(testsupport::ImportDemoDatabase(dir.path(), "(S57-DEMO)", root.string(), &db, &imported), "");
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(db.As(&import), S_OK);
    std::string folder;
    ASSERT_EQ(db->GetFolder(&folder), S_OK);
    const fs::path kept = fs::path(folder) / "ENC" / "AA5PELV1";
    const auto keptFiles = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(kept)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Installed: the base cell alone, without its update.
    fs::create_directories(dir.path() / "base");
    fs::copy_file(root / "AA5PELV1" / "AA5PELV1.000", dir.path() / "base" / "AA5PELV1.000");
    ASSERT_EQ(import->RemoveDataSet(DataSetIdFromCellName("AA5PELV1")), S_OK);
    ASSERT_EQ(import->ImportCell((dir.path() / "base" / "AA5PELV1.000").string(), nullptr), S_OK) << db->LastError();
    const std::vector<std::string> before = keptFiles();
    ASSERT_EQ(before, (std::vector<std::string>{"AA5PELV1.000"}));
    EXPECT_EQ(CountOnCatalogue(folder, "SELECT count(*) FROM cell_forms"), 2);

    // The cell with its update, while the catalogue cannot be written.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(folder) / "catalogue.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(FAILED(import->ImportCell((root / "AA5PELV1" / "AA5PELV1.000").string(), nullptr)));
    EXPECT_NE(db->LastError().find("catalogue"), std::string::npos) << db->LastError();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_EQ(keptFiles(), before);
    EXPECT_FALSE(fs::exists(fs::path(kept.string() + ".new")));
    ComPtr<IGeoDatabase> again;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &again), S_OK);
    ASSERT_EQ(again->Open("(S57-DEMO)"), S_OK) << again->LastError();
    ComPtr<IGeoDataSet> ds;
    ASSERT_EQ(again->GetDataSet(DataSetIdFromCellName("AA5PELV1"), ds.Put()), S_OK);
    uint32_t edition = 0, update = 0;
    ds->GetEdition(&edition, &update);
    EXPECT_EQ(update, 0u);  // still the base cell alone
    CellDataPtr cell;
    EXPECT_EQ(ds->GetCellData(&cell), S_OK) << again->LastError();
}

}  // namespace
}  // namespace chartkernel
