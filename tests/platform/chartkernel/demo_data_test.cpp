#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/chart_fixture.h"
#include "safety_helpers.h"
#include "support/demo_database.h"
#include "support/demo_positions.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;
using testing::RunSafetyQuery;
using testing::Square;

using testing::Geo;

// The demo exchange set (written by the build) imported into a database.
class DemoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = PELVO_DEMO_ENC_ROOT;
        if (!fs::exists(fs::path(root_) / "AA5PELV1" / "AA5PELV1.000")) GTEST_SKIP() << "no demo data in " << root_;
        uint32_t imported = 0;
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "(S57-DEMO)", root_, &db_, &imported), "");
        ASSERT_EQ(imported, 2u);
        ASSERT_EQ(db_.As(&import_), S_OK);
    }
    void TearDown() override { SetChartArea(""); }

    std::string root_;
    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseImport> import_;
};

TEST_F(DemoDatabaseTest, ImportsBothCellsWithTheirIdentificationAndFiles) {
    struct Expect {
        const char* cell;
        int32_t band;
        uint32_t scale;
        uint16_t update;
        int32_t updateDate;
    } cells[] = {{"AA4PELV1", 4, 45000, 0, 20261201}, {"AA5PELV1", 5, 12000, 1, 20261210}};
    for (const Expect& e : cells) {
        ComPtr<IGeoDataSet> ds;
        ASSERT_EQ(db_->GetDataSet(DataSetIdFromCellName(e.cell), ds.Put()), S_OK) << e.cell;
        std::vector<uint8_t> header;
        ASSERT_EQ(ds->GetHeader(&header), S_OK);
        DataSetInfo info;
        ASSERT_TRUE(ParseHeaderBlock(header, &info));
        EXPECT_EQ(info.usageBand, e.band);
        EXPECT_EQ(info.compilationScale, e.scale);
        EXPECT_EQ(info.edition, 1);
        EXPECT_EQ(info.update, e.update);
        EXPECT_EQ(info.updateDate, e.updateDate);
        EXPECT_EQ(info.issueDate, 20261201);
        Variant updateNumber;
        ComPtr<IGeoDatabaseCells> cells;
        ASSERT_EQ(db_.As(&cells), S_OK);
        ASSERT_EQ(cells->GetCellProperty(DataSetIdFromCellName(e.cell), dsprop::kUpdateNumber, &updateNumber), S_OK);
        uint32_t n = 99;
        EXPECT_TRUE(updateNumber.ToUInt32(&n));
        EXPECT_EQ(n, e.update) << e.cell;
        EXPECT_EQ(info.producer, 1810);
        EXPECT_GT(info.objectCount, 10u);
        // Coverage: the cell limit holds 58 54 N 010 40 E (approach) or the harbour.
        Variant coverage;
        ASSERT_EQ(ds->GetProperty(dsprop::kCoverage, &coverage), S_OK);
        EXPECT_EQ(coverage.UInt32Elements().at(1), 1u);
        std::string folder;
        db_->GetFolder(&folder);
        EXPECT_TRUE(fs::exists(fs::path(folder) / "ENC" / e.cell / (std::string(e.cell) + ".000")));
    }
}

TEST_F(DemoDatabaseTest, SearchAtABuoyReturnsThatBuoyWithItsAttributes) {
    // Port-hand buoy P1 of the approach cell.
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(db_->FindObjectsAt(Geo(58.9015, 10.6375), deg2nrm(0.0003), found.Put()), S_OK);
    ComPtr<IGeoObject> buoy;
    for (;;) {
        ComPtr<IGeoObject> o;
        uint32_t n = 0;
        if (found->Next(1, o.Put(), &n) != S_OK) break;
        int32_t cls = 0;
        o->GetClass(&cls);
        if (cls == objclass::BOYLAT) {
            buoy = o;
            break;
        }
    }
    ASSERT_TRUE(buoy) << "no buoy found at P1";
    auto value = [&](int32_t code) {
        ComPtr<IGeoAttribute> a;
        Variant v;
        if (SUCCEEDED(buoy->GetAttribute(code, a.Put()))) a->GetValue(&v);
        return v;
    };
    EXPECT_EQ(value(attr::OBJNAM).TextValue(), "P1");
    EXPECT_EQ(value(36).IntegerValue(), 1);  // CATLAM port
    EXPECT_EQ(value(75).TextValue(), "3");   // COLOUR red
    EXPECT_EQ(value(4).IntegerValue(), 2);   // BOYSHP can
    int32_t kind = 0;
    buoy->GetGeometryKind(&kind);
    EXPECT_EQ(kind, 1);
    // The cell makes the buoy's light its slave: the light is the buoy's part.
    const std::vector<GUID>& parts = buoy->GetFeature()->parts;
    ASSERT_EQ(parts.size(), 1u);
    ComPtr<IGeoObject> light;
    ASSERT_EQ(db_->GetObject(parts[0], light.Put()), S_OK);
    int32_t lightClass = 0;
    light->GetClass(&lightClass);
    EXPECT_EQ(lightClass, 75);  // LIGHTS
    EXPECT_EQ(light->GetFeature()->points, buoy->GetFeature()->points);
}

// Names of the objects of a class within about 30 m of a position of the
// demo's local frame (metres from the island's centre).
std::vector<std::string> NamesNear(IGeoDatabase* db, double x, double y, int32_t cls) {
    std::vector<std::string> names;
    ComPtr<IGeoObjectIterator> found;
    if (FAILED(db->FindObjectsAt(testsupport::DemoPoint(x, y), deg2nrm(0.0003), found.Put()))) return names;
    for (;;) {
        ComPtr<IGeoObject> o;
        uint32_t n = 0;
        if (found->Next(1, o.Put(), &n) != S_OK) break;
        int32_t c = 0;
        o->GetClass(&c);
        if (c != cls) continue;
        const AttributeValue* name = o->GetFeature()->Find(attr::OBJNAM);
        names.push_back(name ? name->text : "");
    }
    return names;
}

// The harbour cell's first update moves and renames the met buoy,
// withdraws the survey buoy and adds a wave buoy.
TEST_F(DemoDatabaseTest, FirstUpdateIsAppliedOnImport) {
    constexpr int32_t kBoyspp = 19;
    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesNear(db_.Get(), 1950, -1300, kBoyspp), Names{"Met buoy (moved)"});
    EXPECT_EQ(NamesNear(db_.Get(), 1800, -1400, kBoyspp), Names{});
    EXPECT_EQ(NamesNear(db_.Get(), 1500, -1800, kBoyspp), Names{});
    EXPECT_EQ(NamesNear(db_.Get(), 2100, -1000, kBoyspp), Names{"Wave buoy"});
    std::string folder;
    ASSERT_EQ(db_->GetFolder(&folder), S_OK);
    EXPECT_TRUE(fs::exists(fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.001"));
}

// The tide gauge becomes a tide station of the tides layer, with the time
// zone of its meridian (UTC+1: zone -1).
TEST_F(DemoDatabaseTest, TideGaugeIsAStationOfTheTidesLayer) {
    EXPECT_EQ(NamesNear(db_.Get(), 1900, 1500, kTideStationClass), std::vector<std::string>{"Viker"});
    ComPtr<IGeoDataSetIterator> it;
    ASSERT_EQ(db_->GetDataSetIterator(it.Put()), S_OK);
    ComPtr<IGeoProperties> props;
    ASSERT_EQ(it.As(&props), S_OK);
    ASSERT_EQ(props->SetProperty(4, Variant::I4(183)), S_OK);
    ComPtr<IGeoDataSet> ds;
    uint32_t n = 0;
    ASSERT_EQ(it->Next(1, ds.Put(), &n), S_OK);
    std::string name;
    ds->GetName(&name);
    EXPECT_EQ(name, "AA5PELV1");
    EXPECT_EQ(it->Next(1, ds.Put(), &n), S_FALSE);

    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(db_->FindObjectsAt(testsupport::DemoPoint(1900, 1500), deg2nrm(0.0003), found.Put()), S_OK);
    ComPtr<IGeoObject> o;
    for (ComPtr<IGeoObject> next; found->Next(1, next.Put(), &n) == S_OK;) {
        int32_t cls = 0;
        next->GetClass(&cls);
        if (cls == kTideStationClass) o = next;
    }
    ASSERT_TRUE(o);
    ComPtr<IGeoAttribute> zone;
    ASSERT_EQ(o->GetAttribute(kTimeZoneAttribute, zone.Put()), S_OK);
    Variant v;
    ASSERT_EQ(zone->GetValue(&v), S_OK);
    double hours = 0;
    ASSERT_TRUE(v.ToDouble(&hours));
    EXPECT_EQ(hours, -1.0);
}

TEST_F(DemoDatabaseTest, SafetyQueryFindsTheWreckAndNothingInDeepWater) {
    auto wreckArea = RunSafetyQuery(db_.Get(), Square(Geo(58.9040, 10.6601), 0.001), 10.0, 20.0);
    EXPECT_GE(testing::CountClass(wreckArea, objclass::WRECKS), 1);
    EXPECT_EQ(testing::CountClass(wreckArea, objclass::DEPARE), 0);  // 10-20 m is not shallower than 10 m

    auto deepWater = RunSafetyQuery(db_.Get(), Square(Geo(58.846, 10.60), 0.002), 10.0, 20.0);
    EXPECT_TRUE(deepWater.empty()) << deepWater.size() << " objects, first class " << deepWater[0].classCode;
}

TEST_F(DemoDatabaseTest, ReimportFromTheDatabasesOwnCellFilesAndRemoval) {
    std::string folder;
    ASSERT_EQ(db_->GetFolder(&folder), S_OK);
    fs::path own = fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.000";
    ASSERT_TRUE(fs::exists(own));
    ASSERT_EQ(import_->ImportCell(own.string(), nullptr), S_OK) << db_->LastError();
    // The kept files were copied beside themselves and swapped in whole.
    EXPECT_TRUE(fs::exists(own));
    EXPECT_TRUE(fs::exists(own.parent_path() / "AA5PELV1.001"));
    EXPECT_FALSE(fs::exists(fs::path(own.parent_path().string() + ".new")));
    GUID id = DataSetIdFromCellName("AA5PELV1");
    ASSERT_EQ(import_->RemoveDataSet(id), S_OK);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(import_->RemoveDataSet(id), KERNEL_E_NOTFOUND);
    uint32_t count = 0;
    db_->GetDataSetCount(&count);
    EXPECT_EQ(count, 1u);
}

// A folder of fresh copies a cut import left behind, with a file the cell
// does not have, is made anew, and the old kept folder goes whole with a
// file the new cell does not have: only the cell's files are kept.
TEST_F(DemoDatabaseTest, AFreshFolderACutImportLeftIsMadeAnewAndTheOldKeptFolderGoesWhole) {
    std::string folder;
    ASSERT_EQ(db_->GetFolder(&folder), S_OK);
    const fs::path kept = fs::path(folder) / "ENC" / "AA5PELV1";
    const fs::path left = kept.string() + ".new";
    // Installed without its update, then again with it.
    fs::create_directories(dir_.path() / "base");
    fs::copy_file(fs::path(root_) / "AA5PELV1" / "AA5PELV1.000", dir_.path() / "base" / "AA5PELV1.000");
    ASSERT_EQ(import_->RemoveDataSet(DataSetIdFromCellName("AA5PELV1")), S_OK);
    ASSERT_EQ(import_->ImportCell((dir_.path() / "base" / "AA5PELV1.000").string(), nullptr), S_OK)
        << db_->LastError();
    fs::create_directories(left);
    std::ofstream(left / "AA5PELV1.007") << "stale";
    std::ofstream(left / "AA5PELV1.000") << "half";
    std::ofstream(kept / "AA5PELV1.009") << "stray";
    ASSERT_EQ(import_->ImportCell((fs::path(root_) / "AA5PELV1" / "AA5PELV1.000").string(), nullptr), S_OK)
        << db_->LastError();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kept)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AA5PELV1.000", "AA5PELV1.001"}));
    EXPECT_EQ(fs::file_size(kept / "AA5PELV1.000"), fs::file_size(fs::path(root_) / "AA5PELV1" / "AA5PELV1.000"));
    EXPECT_FALSE(fs::exists(left));
}

// The database's import log stays open between imports; a log removed or
// rotated in between still gets the next import's line.
TEST_F(DemoDatabaseTest, TheImportLogIsWrittenAfterItWasRemovedOrRotatedBetweenImports) {
    std::string folder;
    ASSERT_EQ(db_->GetFolder(&folder), S_OK);
    const fs::path log = fs::path(folder) / "import.log";
    const std::string cell = (fs::path(root_) / "AA5PELV1" / "AA5PELV1.000").string();
    const auto lines = [](const fs::path& file) {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const std::string imported = "AA5PELV1.000: imported at edition 1 update 1";
    ASSERT_EQ(import_->ImportCell(cell, nullptr), S_OK) << db_->LastError();
    ASSERT_FALSE(lines(log).empty());
    EXPECT_EQ(lines(log).back(), imported);

    fs::remove(log);
    ASSERT_EQ(import_->ImportCell(cell, nullptr), S_OK) << db_->LastError();
    EXPECT_EQ(lines(log), std::vector<std::string>{imported});

    fs::rename(log, fs::path(folder) / "import.log.1");
    ASSERT_EQ(import_->ImportCell(cell, nullptr), S_OK) << db_->LastError();
    EXPECT_EQ(lines(log), std::vector<std::string>{imported});
    EXPECT_EQ(lines(fs::path(folder) / "import.log.1"), std::vector<std::string>{imported});
}

TEST_F(DemoDatabaseTest, TruncatedCopyOfADemoCellIsRefusedWithTheDatabaseIntact) {
    fs::path source = fs::path(root_) / "AA5PELV1" / "AA5PELV1.000";
    std::string bytes;
    {
        std::ifstream f(source, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    fs::create_directories(dir_.path() / "bad");
    fs::path cut = dir_.path() / "bad" / "AA5PELV1.000";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    EXPECT_EQ(import_->ImportCell(cut.string(), nullptr), KERNEL_E_BADCELL);
    EXPECT_NE(db_->LastError().find("truncated"), std::string::npos) << db_->LastError();
    // The copy of its files begun while it was read is gone; the kept ones stay.
    std::string folder;
    ASSERT_EQ(db_->GetFolder(&folder), S_OK);
    EXPECT_FALSE(fs::exists(fs::path(folder) / "ENC" / "AA5PELV1.new"));
    EXPECT_EQ(fs::file_size(fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.000"), fs::file_size(source));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.001"));

    // The installed edition of the harbour cell still answers.
    ComPtr<IGeoDataSet> ds;
    ASSERT_EQ(db_->GetDataSet(DataSetIdFromCellName("AA5PELV1"), ds.Put()), S_OK);
    CellDataPtr cell;
    ASSERT_EQ(ds->GetCellData(&cell), S_OK);
    EXPECT_GT(cell->features.size(), 10u);
    auto wreckArea = RunSafetyQuery(db_.Get(), Square(Geo(58.9040, 10.6601), 0.001), 10.0, 20.0);
    EXPECT_GE(testing::CountClass(wreckArea, objclass::WRECKS), 1);
}

// The installed databases' status file: every database by name with its
// cells and their dates; a database whose catalogue cannot be read is named
// as such while the others are written; a file that cannot be written, or a
// stopped export, leaves the earlier file as it was.
TEST_F(DemoDatabaseTest, StatusExportListsEveryInstalledDatabaseWithItsCells) {
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    ASSERT_EQ(installed->Create("Empty"), S_OK);
    const fs::path file = dir_.path() / "DBstatus.dix";
    ASSERT_EQ(installed->ExportStatus(file.u16string(), nullptr), S_OK);
    const std::string text = testsupport::TempDir::read(file);
    for (const char* expected :
         {"DBSTATUS 1\n", "Databases: 2\n", "\nDatabase: (S57-DEMO)\nCells: 2\n",
          "Cell;Edition;Update;Issue date;Update date;Usage band;Scale;Producer;Status\n",
          "\nAA4PELV1;1;0;20261201;20261201;4;45000;", "\nAA5PELV1;1;1;20261201;20261210;5;12000;",
          "\nDatabase: Empty\nCells: 0\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_LT(text.find("(S57-DEMO)"), text.find("Empty")) << "databases by name";
    EXPECT_LT(text.find("AA4PELV1"), text.find("AA5PELV1")) << "cells by name";

    fs::create_directories(dir_.path() / "Broken");
    std::ofstream(dir_.path() / "Broken" / "catalogue.db", std::ios::binary) << std::string(4096, 'x');
    ASSERT_EQ(installed->ExportStatus(file.u16string(), nullptr), S_FALSE);
    const std::string partial = testsupport::TempDir::read(file);
    EXPECT_NE(partial.find("\nDatabase: Broken\nCells: unreadable ("), std::string::npos) << partial;
    EXPECT_NE(partial.find("\nAA5PELV1;"), std::string::npos) << partial;

    EXPECT_EQ(installed->ExportStatus((dir_.path() / "no" / "such" / "x.dix").u16string(), nullptr), KERNEL_E_IO);
    std::atomic<bool> stop{true};
    EXPECT_EQ(installed->ExportStatus(file.u16string(), &stop), E_ABORT);
    EXPECT_EQ(testsupport::TempDir::read(file), partial);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_EQ(installed->ExportStatus(u"", nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace chartkernel
