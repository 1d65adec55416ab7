#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/chart_fixture.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;
using testing::Geo;
using testing::HarbourCell;

// A chart area in a temp folder with one database "Demo" holding the harbour cell.
class ChartDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("Demo"), S_OK);
        db_ = OpenDemo();
        ASSERT_TRUE(db_);
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(db_.As(&import), S_OK);
        ASSERT_EQ(import->ImportCellData(HarbourCell(), &cellId_), S_OK) << db_->LastError();
    }
    void TearDown() override { SetChartArea(""); }

    ComPtr<IGeoDatabase> OpenDemo() {
        ComPtr<IGeoDatabase> db;
        EXPECT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
        EXPECT_EQ(db->Open("Demo"), S_OK) << db->LastError();
        return db;
    }
    ComPtr<IGeoDatabaseImport> Import() {
        ComPtr<IGeoDatabaseImport> import;
        db_.As(&import);
        return import;
    }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    GUID cellId_;
};

TEST_F(ChartDatabaseTest, CataloguesTheCellWithItsHeaderAndReopensFromDisk) {
    ComPtr<IGeoDatabase> again = OpenDemo();
    uint32_t count = 0;
    ASSERT_EQ(again->GetDataSetCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<IGeoDataSet> ds;
    ASSERT_EQ(again->GetDataSet(cellId_, ds.Put()), S_OK);
    std::string name;
    ds->GetName(&name);
    EXPECT_EQ(name, "NO5DEMO1");
    uint32_t scale = 0;
    int32_t band = 0;
    ds->GetCompilationScale(&scale);
    ds->GetUsageBand(&band);
    EXPECT_EQ(scale, 22000u);
    EXPECT_EQ(band, 5);
    std::vector<uint8_t> header;
    ASSERT_EQ(again->GetDataSetHeader(cellId_, &header), S_OK);
    ASSERT_EQ(header.size(), header::kSize);
    EXPECT_EQ(header[16] | header[17] << 8, 22000);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header.data()) + 60), "NO5DEMO1");

    ComPtr<IGeoObjectIterator> objects;
    ASSERT_EQ(ds->GetObjects(objects.Put()), S_OK);
    uint32_t n = 0;
    objects->GetCount(&n);
    EXPECT_EQ(n, HarbourCell().features.size());

    // The installed-database enumerator sees it with one part.
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    int32_t index = -1, parts = 0;
    ASSERT_EQ(installed->Find("Demo", &index), S_OK);
    ASSERT_EQ(installed->GetPartCount(index, &parts), S_OK);
    EXPECT_EQ(parts, 1);
}

// The catalogue writes through a log while open (an import's commit waits
// for no disk sync) and is a plain file again once closed, so a closed
// database reads from read-only media.
TEST_F(ChartDatabaseTest, ClosedCatalogueIsAPlainFileWithoutALog) {
    const fs::path file = dir_.path() / "Demo" / "catalogue.db";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(fs::path(file.string() + "-wal"))) << "written through the log while open";
    ComPtr<IGeoDatabase> reader = OpenDemo();  // a second connection sees the import
    uint32_t count = 0;
    ASSERT_EQ(reader->GetDataSetCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    reader = nullptr;
    db_ = nullptr;
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    EXPECT_EQ(header[18], 1) << "rollback journal, readable without a log";
    db_ = OpenDemo();
    ASSERT_EQ(db_->GetDataSetCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
}

// Loaded cells are kept for the next query, but not all of them for good:
// past the bound the least recently used that no one holds are let go (and
// load again when asked), while a cell in use stays the one loaded.
TEST_F(ChartDatabaseTest, LoadedCellsAreBoundedAndACellInUseStays) {
    std::vector<GUID> ids;
    for (int i = 0; i < 120; ++i) {
        char name[9];
        std::snprintf(name, sizeof name, "NO5D%04d", i);
        ASSERT_EQ(Import()->ImportCellData(HarbourCell(name), nullptr), S_OK) << db_->LastError();
        ids.push_back(DataSetIdFromCellName(name));
    }
    auto load = [&](const GUID& id) {
        ComPtr<IGeoDataSet> ds;
        CellDataPtr data;
        EXPECT_EQ(db_->GetDataSet(id, ds.Put()), S_OK);
        if (ds) {
            EXPECT_EQ(ds->GetCellData(&data), S_OK);
        }
        return data;
    };
    const CellDataPtr held = load(ids[0]);
    ASSERT_TRUE(held);
    std::weak_ptr<const CellData> let = load(ids[1]);
    ASSERT_FALSE(let.expired()) << "kept while loaded";
    for (size_t i = 2; i < ids.size(); ++i) ASSERT_TRUE(load(ids[i]));
    EXPECT_TRUE(let.expired()) << "an unused cell is let go past the bound";
    EXPECT_EQ(load(ids[0]).get(), held.get()) << "a cell in use stays the one loaded";
    const CellDataPtr again = load(ids[1]);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->info.cellName, "NO5D0001") << "a cell let go loads again";
}

TEST_F(ChartDatabaseTest, SearchAtTheBuoyReturnsTheBuoyFirstWithItsAttributes) {
    ComPtr<IGeoObjectIterator> found;
    // About 20 m of radius.
    ASSERT_EQ(db_->FindObjectsAt(Geo(testing::kBuoyLat, testing::kBuoyLon), deg2nrm(0.0002), found.Put()), S_OK);
    ComPtr<IGeoObject> first;
    uint32_t n = 0;
    ASSERT_EQ(found->Next(1, first.Put(), &n), S_OK);
    int32_t cls = 0;
    first->GetClass(&cls);
    EXPECT_EQ(cls, objclass::BOYLAT);
    std::string acronym;
    first->GetAcronym(&acronym);
    EXPECT_EQ(acronym, "BOYLAT");

    ComPtr<IGeoAttribute> name;
    ASSERT_EQ(first->GetAttribute(attr::OBJNAM, name.Put()), S_OK);
    Variant v;
    ASSERT_EQ(name->GetValue(&v), S_OK);
    EXPECT_EQ(v.TextValue(), "Fairway No 1");
    ComPtr<IGeoAttribute> catlam;
    ASSERT_EQ(first->GetAttribute(36, catlam.Put()), S_OK);
    catlam->GetValue(&v);
    EXPECT_EQ(v.Type(), VT_I4);
    EXPECT_EQ(v.IntegerValue(), 1);
    ComPtr<IGeoAttribute> missing;
    EXPECT_EQ(first->GetAttribute(attr::VALSOU, missing.Put()), KERNEL_E_NOTFOUND);

    // The rest are the areas under the buoy; the wreck is far away.
    std::vector<int32_t> rest = testing::ClassesOf(found.Get());
    EXPECT_EQ(std::count(rest.begin(), rest.end(), objclass::WRECKS), 0);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), objclass::DEPARE), 1);

    // The object found is the one the database gives by GUID.
    GUID guid;
    first->GetGuid(&guid);
    ComPtr<IGeoObject> byGuid;
    ASSERT_EQ(db_->GetObject(guid, byGuid.Put()), S_OK);
    byGuid->GetClass(&cls);
    EXPECT_EQ(cls, objclass::BOYLAT);
    GUID unknown{};
    EXPECT_EQ(db_->GetObject(unknown, byGuid.Put()), E_FAIL);
}

TEST_F(ChartDatabaseTest, PackedGeometryPutsPointAndAreaRectanglesWhereReadersLookForThem) {
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(db_->FindObjectsAt(Geo(testing::kBuoyLat, testing::kBuoyLon), 0, found.Put()), S_OK);
    ComPtr<IGeoObject> buoy;
    uint32_t n = 0;
    ASSERT_EQ(found->Next(1, buoy.Put(), &n), S_OK);
    std::vector<uint8_t> g;
    ASSERT_EQ(buoy->GetGeometry(&g), S_OK);
    auto i32 = [&](size_t at) { return int32_t(g[at] | g[at + 1] << 8 | g[at + 2] << 16 | uint32_t(g[at + 3]) << 24); };
    EXPECT_EQ(i32(0), 0);
    EXPECT_EQ(i32(4), 1);
    EXPECT_EQ(i32(24), deg2nrm(testing::kBuoyLon));
    EXPECT_EQ(i32(28), deg2nrm(testing::kBuoyLat));

    ComPtr<IGeoDataSet> ds;
    ASSERT_EQ(db_->GetDataSet(cellId_, ds.Put()), S_OK);
    ComPtr<IGeoObjectIterator> parts;
    ASSERT_EQ(ds->GetCoverageParts(parts.Put()), S_OK);
    ComPtr<IGeoObject> part;
    ASSERT_EQ(parts->Next(1, part.Put(), &n), S_OK);
    ASSERT_EQ(part->GetGeometry(&g), S_OK);
    EXPECT_EQ(i32(4), 3);
    EXPECT_EQ(i32(52), deg2nrm(10.55));  // west
    EXPECT_EQ(i32(56), deg2nrm(58.85));  // south
    EXPECT_EQ(i32(60), deg2nrm(10.80));  // east
    EXPECT_EQ(i32(64), deg2nrm(58.95));  // north
}

TEST_F(ChartDatabaseTest, TruncatedOrGarbageCellIsRefusedAndTheDatabaseStaysUsable) {
    // A cell file cut inside its second record, and one of text.
    std::string record = "00030" + std::string(24, ' ') + "\x1e";
    fs::create_directories(dir_.path() / "in");
    struct Case {
        const char* file;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"TRUNC01.000", record + record.substr(0, 12), "truncated"},
        {"TRUNC02.000", record + "0009", "truncated"},
        {"GARBAGE.000", "This is not a chart at all, just words.\n", "not an ISO 8211 record"},
        {"EMPTY01.000", "", "empty"},
    };
    for (const Case& c : cases) {
        fs::path p = dir_.path() / "in" / c.file;
        std::ofstream(p, std::ios::binary) << c.bytes;
        GUID id;
        EXPECT_EQ(Import()->ImportCell(p.string(), &id), KERNEL_E_BADCELL) << c.file;
        EXPECT_NE(db_->LastError().find(c.says), std::string::npos) << db_->LastError();
    }
    uint32_t count = 0;
    db_->GetDataSetCount(&count);
    EXPECT_EQ(count, 1u);
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(db_->FindObjectsAt(Geo(testing::kBuoyLat, testing::kBuoyLon), 0, found.Put()), S_OK);
    uint32_t n = 0;
    found->GetCount(&n);
    EXPECT_GT(n, 0u);

    // A folder import counts the bad cells and reports the first failure.
    uint32_t imported = 9, failed = 0;
    EXPECT_EQ(Import()->ImportFolder((dir_.path() / "in").string(), &imported, &failed), S_FALSE);
    EXPECT_EQ(imported, 0u);
    EXPECT_EQ(failed, 4u);
}

TEST_F(ChartDatabaseTest, DamagedStoredCellIsRefusedWhileTheOtherCellsStillAnswer) {
    ASSERT_EQ(Import()->ImportCellData(HarbourCell("NO4DEMO2", 4, 90000), nullptr), S_OK);
    // A small cell's stored form is kept in the catalogue: one byte of it changed.
    {
        sqlite3* catalogue = nullptr;
        ASSERT_EQ(sqlite3_open((dir_.path() / "Demo" / "catalogue.db").c_str(), &catalogue), SQLITE_OK);
        const std::string sql = "UPDATE cell_forms SET form = substr(form, 1, 199) || x'55' || substr(form, 201) "
                                "WHERE id = (SELECT id FROM datasets WHERE cell_name = 'NO5DEMO1')";
        EXPECT_EQ(sqlite3_exec(catalogue, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(catalogue), 1);
        sqlite3_close(catalogue);
    }
    ComPtr<IGeoDatabase> again = OpenDemo();
    ComPtr<IGeoDataSet> ds;
    ASSERT_EQ(again->GetDataSet(cellId_, ds.Put()), S_OK);
    CellDataPtr cell;
    EXPECT_EQ(ds->GetCellData(&cell), KERNEL_E_CORRUPT);
    EXPECT_NE(again->LastError().find("checksum"), std::string::npos) << again->LastError();

    // The search still answers from the other cell.
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(again->FindObjectsAt(Geo(testing::kBuoyLat, testing::kBuoyLon), 0, found.Put()), S_OK);
    ComPtr<IGeoObject> first;
    uint32_t n = 0;
    ASSERT_EQ(found->Next(1, first.Put(), &n), S_OK);
    GUID from;
    first->GetDataSetId(&from);
    EXPECT_EQ(from, DataSetIdFromCellName("NO4DEMO2"));

    ComPtr<IGeoDatabaseImport> import;
    again.As(&import);
    uint32_t bad = 0;
    EXPECT_EQ(import->Verify(&bad), S_FALSE);
    EXPECT_EQ(bad, 1u);
    // A new import of the cell repairs it.
    ASSERT_EQ(import->ImportCellData(HarbourCell(), nullptr), S_OK);
    EXPECT_EQ(ds->GetCellData(&cell), S_OK);
}

TEST_F(ChartDatabaseTest, OlderEditionDoesNotReplaceANewerOne) {
    CellData newer = HarbourCell();
    newer.info.edition = 3;
    ASSERT_EQ(Import()->ImportCellData(newer, nullptr), S_OK);
    CellData older = HarbourCell();
    older.info.edition = 2;
    EXPECT_EQ(Import()->ImportCellData(older, nullptr), KERNEL_E_BADCELL);
    EXPECT_NE(db_->LastError().find("older"), std::string::npos);
    uint32_t edition = 0, update = 0;
    ComPtr<IGeoDataSet> ds;
    db_->GetDataSet(cellId_, ds.Put());
    ds->GetEdition(&edition, &update);
    EXPECT_EQ(edition, 3u);
}

TEST(ChartDatabaseNames, OpenRefusesNamesThatLeaveTheChartArea) {
    testsupport::TempDir dir;
    SetChartArea(dir.path().string());
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
    for (const char* bad : {"..", "../etc", "a/b", "a\\b"}) EXPECT_EQ(db->Open(bad), E_INVALIDARG) << bad;
    EXPECT_EQ(db->Open("Nothing"), KERNEL_E_NOTFOUND);
    EXPECT_EQ(db->Open(nullptr), KERNEL_E_NOTFOUND);  // no default database installed
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    EXPECT_EQ(installed->Create("../outside"), E_INVALIDARG);
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "outside"));
    SetChartArea("");
}

}  // namespace
}  // namespace chartkernel
