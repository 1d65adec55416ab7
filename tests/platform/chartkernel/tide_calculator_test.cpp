#include <cstring>
#include <filesystem>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/tide/harmonics.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

constexpr uint16_t kZone = static_cast<uint16_t>(kTimeZoneAttribute);

// A tides cell: Seattle (UTC-8, zone +8), a stream station named without
// the file's " Current" suffix, and a station no harmonics file knows.
CellData TidesCell() {
    CellData cell;
    cell.info.cellName = "US5TIDE1";
    cell.info.compilationScale = 20000;
    cell.info.usageBand = 5;
    cell.info.edition = 1;
    cell.info.issueDate = cell.info.updateDate = 20260101;
    Feature seattle = testing::PointAt(kTideStationClass, "T_HMON", 47.6026, -122.3393);
    seattle.attributes = {testing::TextAttr(attr::OBJNAM, "Seattle"), testing::RealAttr(kZone, 8.0)};
    cell.features.push_back(seattle);
    Feature stream = testing::PointAt(53360, "TS_PRH", 39.0133, -76.3683);
    stream.attributes = {testing::TextAttr(attr::OBJNAM, "Baltimore Harbor Approach (off Sandy Point), Maryland"),
                         testing::RealAttr(kZone, 5.0)};
    cell.features.push_back(stream);
    Feature nowhere = testing::PointAt(kTideStationClass, "T_HMON", 0.0, -30.0);
    nowhere.attributes = {testing::TextAttr(attr::OBJNAM, "Mid Atlantic")};
    cell.features.push_back(nowhere);
    Feature buoy = testing::PointAt(objclass::BOYLAT, "BOYLAT", 47.6, -122.35);
    cell.features.push_back(buoy);
    return cell;
}

class TideCalculators : public ::testing::Test {
protected:
    void SetUp() override {
        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("T"), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db_), S_OK);
        ASSERT_EQ(db_->Open("T"), S_OK);
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(db_.As(&import), S_OK);
        ASSERT_EQ(import->ImportCellData(testing::HarbourCell("NO5DEMO1"), nullptr), S_OK);
        ASSERT_EQ(import->ImportCellData(TidesCell(), nullptr), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_CMCLTides2, &tides_), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_CMCLTides2, &streams_), S_OK);
    }
    void TearDown() override { SetChartArea(""); }

    // The station objects as the tides layer hands them out.
    std::vector<ComPtr<IGeoObject>> Stations() {
        std::vector<ComPtr<IGeoObject>> out;
        ComPtr<IGeoDataSetIterator> it;
        EXPECT_EQ(db_->GetDataSetIterator(it.Put()), S_OK);
        ComPtr<IGeoProperties> props;
        EXPECT_EQ(it.As(&props), S_OK);
        EXPECT_EQ(props->SetProperty(4, Variant::I4(183)), S_OK);
        ComPtr<IGeoDataSet> ds;
        uint32_t n = 0;
        while (it->Next(1, ds.Put(), &n) == S_OK) {
            ComPtr<IGeoObjectIterator> objects;
            EXPECT_EQ(ds->GetObjects(objects.Put()), S_OK);
            ComPtr<IGeoObject> o;
            while (objects->Next(1, o.Put(), &n) == S_OK) {
                int32_t cls = 0;
                o->GetClass(&cls);
                if (IsTideOrStreamClass(cls)) out.push_back(o);
            }
        }
        return out;
    }
    std::shared_ptr<const tide::StationPredictor> Direct(const char* name, tide::StationKind kind) {
        auto file = tide::SharedHarmonicsFile(nullptr);
        return file ? file->Load(file->FindByName(name, kind), nullptr) : nullptr;
    }
    bool HaveHarmonics() { return tide::SharedHarmonicsFile(nullptr) != nullptr; }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<ICMCLTidalHLW> tides_;
    ComPtr<ICMCLStreamCalculator> streams_;
};

TEST_F(TideCalculators, TidesLayerListsOnlyCellsWithStations) {
    ComPtr<IGeoDataSetIterator> it;
    ASSERT_EQ(db_->GetDataSetIterator(it.Put()), S_OK);
    ComPtr<IGeoProperties> props;
    ASSERT_EQ(it.As(&props), S_OK);
    ASSERT_EQ(props->SetProperty(4, Variant::I4(183)), S_OK);
    uint32_t count = 0;
    it->GetCount(&count);
    ASSERT_EQ(count, 1u);
    ComPtr<IGeoDataSet> ds;
    uint32_t n = 0;
    ASSERT_EQ(it->Next(1, ds.Put(), &n), S_OK);
    std::vector<uint8_t> block;
    ASSERT_EQ(ds->GetHeader(&block), S_OK);
    int32_t kind = 0;
    std::memcpy(&kind, block.data() + header::kType, 4);
    EXPECT_EQ(kind, 183);
    EXPECT_EQ(Stations().size(), 3u);
}

// The database offers the tides layer as its supplementary product while a
// cell holds stations; a catalogue from before stations were counted opens
// and offers it again once the cell is imported anew.
TEST_F(TideCalculators, TidesProductFollowsTheStationsHeld) {
    auto offered = [&] {
        ComPtr<ISupplementaryProducts> products;
        EXPECT_EQ(db_.As(&products), S_OK);
        int32_t codes[4] = {0}, count = -1, state = 0;
        EXPECT_EQ(products->ListCodes(4, codes, &count), S_OK);
        if (count != 1) return false;
        std::string title;
        EXPECT_EQ(products->GetTitle(codes[0], &title), S_OK);
        EXPECT_EQ(products->GetState(codes[0], &state), S_OK);
        return codes[0] == 183 && title == "Tides" && state == 1;
    };
    EXPECT_TRUE(offered());

    std::string folder;
    ASSERT_EQ(db_->GetFolder(&folder), S_OK);
    db_->Close();
    sqlite3* sql = nullptr;
    ASSERT_EQ(sqlite3_open((std::filesystem::path(folder) / "catalogue.db").string().c_str(), &sql), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(sql, "ALTER TABLE datasets DROP COLUMN tide_stations", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(sql);
    ASSERT_EQ(db_->Open("T"), S_OK) << db_->LastError();
    uint32_t count = 0;
    db_->GetDataSetCount(&count);
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(offered());
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(db_.As(&import), S_OK);
    ASSERT_EQ(import->ImportCellData(TidesCell(), nullptr), S_OK);
    EXPECT_TRUE(offered());
    ASSERT_EQ(import->RemoveDataSet(DataSetIdFromCellName("US5TIDE1")), S_OK);
    EXPECT_FALSE(offered());
}

TEST_F(TideCalculators, HeightInUtcAndInStationTime) {
    if (!HaveHarmonics()) GTEST_SKIP() << "no tide harmonics file (xtide-data)";
    auto stations = Stations();
    ASSERT_EQ(stations.size(), 3u);
    auto seattle = Direct("Seattle", tide::StationKind::Height);
    ASSERT_TRUE(seattle);
    double expected = 0;
    ASSERT_TRUE(seattle->ValueAt(tide::UtcFromDate(2026, 7, 4, 18.5), &expected));

    ASSERT_EQ(tides_->SetStation(stations[0].Get()), S_OK);
    ASSERT_EQ(tides_->SetHeightMode(1), S_OK);
    ASSERT_EQ(tides_->SetDateTime(2026, 7, 4, 18.5), S_OK);
    double h = 0;
    ASSERT_EQ(tides_->GetResult(&h), S_OK) << tides_->LastError();
    EXPECT_NEAR(h, expected, 1e-9);
    // The same moment in station time (UTC - 8 h).
    ASSERT_EQ(tides_->SetHeightMode(0), S_OK);
    ASSERT_EQ(tides_->SetDateTime(2026, 7, 4, 10.5), S_OK);
    ASSERT_EQ(tides_->GetResult(&h), S_OK);
    EXPECT_NEAR(h, expected, 1e-9);
}

TEST_F(TideCalculators, HighAndLowWatersOfTheDay) {
    if (!HaveHarmonics()) GTEST_SKIP() << "no tide harmonics file (xtide-data)";
    auto stations = Stations();
    ASSERT_EQ(tides_->SetStation(stations[0].Get()), S_OK);
    for (int gmt : {1, 0}) {
        ASSERT_EQ(tides_->SetHeightMode(gmt), S_OK);
        ASSERT_EQ(tides_->SetHighLowMode(gmt), S_OK);
        ASSERT_EQ(tides_->SetDateTime(2026, 7, 4, 15.0), S_OK);
        uint8_t records[32 * hlw::kRecordSize];
        int32_t highs = -1, lows = -1;
        ASSERT_EQ(tides_->GetHighLowWaters(records, &highs, &lows), S_OK);
        EXPECT_GE(highs, 1);
        EXPECT_GE(lows, 1);
        ASSERT_LE(highs + lows, 16);
        EXPECT_GE(highs + lows, 3);  // a mixed tide: three or four a day
        for (int i = 0; i < highs + lows; ++i) {
            const uint8_t* r = records + i * hlw::kRecordSize;
            int32_t y, m, d;
            double hours, height;
            std::memcpy(&y, r + hlw::kYear, 4);
            std::memcpy(&m, r + hlw::kMonth, 4);
            std::memcpy(&d, r + hlw::kDay, 4);
            std::memcpy(&hours, r + hlw::kHours, 8);
            std::memcpy(&height, r + hlw::kHeight, 8);
            // Input and output in the same base: the day asked for, and the
            // height at the record's moment.
            EXPECT_EQ(y * 10000 + m * 100 + d, 20260704) << gmt << " " << i;
            ASSERT_EQ(tides_->SetDateTime(y, m, d, hours), S_OK);
            double at = 0;
            ASSERT_EQ(tides_->GetResult(&at), S_OK);
            EXPECT_NEAR(at, height, 1e-3);
            ASSERT_EQ(tides_->SetDateTime(2026, 7, 4, 15.0), S_OK);
        }
    }
}

TEST_F(TideCalculators, StreamRateDirectionAndType) {
    if (!HaveHarmonics()) GTEST_SKIP() << "no tide harmonics file (xtide-data)";
    auto stations = Stations();
    ASSERT_EQ(streams_->SetStation(stations[1].Get()), S_OK) << streams_->LastError();
    bool sawFlood = false, sawEbb = false;
    for (double hours = 0; hours < 24; hours += 1.5) {
        ASSERT_EQ(streams_->SetDateTime(2026, 3, 1, hours), S_OK);
        double speed = -1, direction = -1;
        uint8_t type = kStreamNone;
        ASSERT_EQ(streams_->GetStream(&speed, &direction, &type), S_OK) << streams_->LastError();
        EXPECT_GE(speed, 0.0);
        EXPECT_LT(speed, 4.0);
        if (type == kStreamFlood) {
            EXPECT_EQ(direction, 25.0);
            sawFlood = true;
        } else {
            ASSERT_EQ(type, kStreamEbb);
            EXPECT_EQ(direction, 190.0);
            sawEbb = true;
        }
    }
    EXPECT_TRUE(sawFlood && sawEbb);
}

TEST_F(TideCalculators, MisuseAndMissingDataGiveReasons) {
    auto stations = Stations();
    ASSERT_EQ(stations.size(), 3u);
    double h = 0, speed = 0, dir = 0;
    uint8_t type = kStreamNone;
    EXPECT_EQ(tides_->SetStation(nullptr), E_POINTER);
    EXPECT_EQ(tides_->GetResult(&h), E_UNEXPECTED);
    // Not a station.
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(db_->FindObjectsAt(testing::Geo(testing::kBuoyLat, testing::kBuoyLon), 50, found.Put()), S_OK);
    ComPtr<IGeoObject> buoy;
    uint32_t n = 0;
    ASSERT_EQ(found->Next(1, buoy.Put(), &n), S_OK);
    EXPECT_EQ(tides_->SetStation(buoy.Get()), E_INVALIDARG);
    // A tide station handed to the stream calculator and the other way round.
    ASSERT_EQ(tides_->SetDateTime(2026, 3, 1, 12.0), S_OK);
    ASSERT_EQ(streams_->SetDateTime(2026, 3, 1, 12.0), S_OK);
    ASSERT_EQ(streams_->SetStation(stations[0].Get()), S_OK);
    EXPECT_EQ(streams_->GetStream(&speed, &dir, &type), E_UNEXPECTED);
    EXPECT_EQ(type, kStreamNone);
    ASSERT_EQ(tides_->SetStation(stations[1].Get()), S_OK);
    EXPECT_EQ(tides_->GetResult(&h), E_UNEXPECTED);
    // A station no harmonics file knows, nor any station near it.
    ASSERT_EQ(tides_->SetStation(stations[2].Get()), S_OK);
    EXPECT_EQ(tides_->GetResult(&h), KERNEL_E_NOTFOUND);
    EXPECT_NE(tides_->LastError().find(HaveHarmonics() ? "Mid Atlantic" : "harmonics"), std::string::npos)
        << tides_->LastError();
    // Beyond the years of the data.
    if (HaveHarmonics()) {
        ASSERT_EQ(tides_->SetStation(stations[0].Get()), S_OK);
        ASSERT_EQ(tides_->SetDateTime(2250, 1, 1, 0.0), S_OK);
        EXPECT_EQ(tides_->GetResult(&h), E_FAIL);
        EXPECT_NE(tides_->LastError().find("outside"), std::string::npos);
    }
}

}  // namespace
}  // namespace chartkernel
