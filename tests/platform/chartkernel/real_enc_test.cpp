// The two real exchange sets (skipped when the machine lacks them): both
// import, the approach cell with its three updates and a history equal to
// the one found by reading the cell once per update; object search finds a
// channel buoy; the safety query along the dredged Annapolis Harbor Channel.

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartkernel/update_history.h"
#include "safety_helpers.h"
#include "support/demo_database.h"
#include "support/real_enc.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;
using testing::CountClass;
using testing::Geo;
using testing::RunSafetyQuery;

class RealEncTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        missing_ = testsupport::RealEncMissingOf({"US4MD81M", "US5MD1MC"});
        if (!missing_.empty()) return;
        dir_ = new testsupport::TempDir();
        db_ = new ComPtr<IGeoDatabase>();
        ComPtr<IGeoDatabaseImport> import;
        missing_ = testsupport::OpenNewDatabase(dir_->path(), "Real", db_, &import);
        if (!missing_.empty()) return;
        for (const char* set : {"US4MD81M", "US5MD1MC"}) {
            results_[set] = import->ImportCell(testsupport::RealEncCell(set).string(), nullptr);
            import->GetImportLog(&logs_[set]);
        }
        SetChartArea("");
    }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!missing_.empty()) GTEST_SKIP() << missing_;
        SetChartArea(dir_->path().string());
    }
    void TearDown() override { SetChartArea(""); }

    static IGeoDatabase* Db() { return db_->Get(); }

    static inline std::string missing_;
    static inline testsupport::TempDir* dir_ = nullptr;
    static inline ComPtr<IGeoDatabase>* db_ = nullptr;
    static inline std::map<std::string, HRESULT> results_;
    static inline std::map<std::string, std::vector<std::string>> logs_;
};

TEST_F(RealEncTest, BothSetsImportTheApproachCellWithItsThreeUpdates) {
    struct Expect {
        const char* cell;
        int band;
        uint32_t scale;
        uint16_t update;
        uint32_t minObjects;
    } const cells[] = {{"US4MD81M", 4, 80000, 3, 7000}, {"US5MD1MC", 5, 12000, 0, 3000}};
    for (const Expect& e : cells) {
        SCOPED_TRACE(e.cell);
        EXPECT_EQ(results_[e.cell], S_OK);
        ASSERT_EQ(logs_[e.cell].size(), 1u);
        EXPECT_NE(logs_[e.cell][0].find("imported at"), std::string::npos) << logs_[e.cell][0];
        ComPtr<IGeoDataSet> ds;
        ASSERT_EQ(Db()->GetDataSet(DataSetIdFromCellName(e.cell), ds.Put()), S_OK);
        CellDataPtr cell;
        ASSERT_EQ(ds->GetCellData(&cell), S_OK);
        EXPECT_EQ(cell->info.usageBand, e.band);
        EXPECT_EQ(cell->info.compilationScale, e.scale);
        EXPECT_EQ(cell->info.update, e.update);
        EXPECT_GT(cell->features.size(), e.minObjects);
        EXPECT_EQ(cell->updates.size(), e.update);
    }
}

// The history from the updates' own records against the one found by
// reading the cell once per update and comparing the whole states.
TEST_F(RealEncTest, TheUpdateHistoryMatchesReadingTheCellOncePerUpdate) {
    ComPtr<IGeoDataSet> ds;
    ASSERT_EQ(Db()->GetDataSet(DataSetIdFromCellName("US4MD81M"), ds.Put()), S_OK);
    CellDataPtr cell;
    ASSERT_EQ(ds->GetCellData(&cell), S_OK);
    ASSERT_EQ(cell->updates.size(), 3u);

    const fs::path base = testsupport::RealEncCell("US4MD81M");
    testsupport::TempDir scratch;
    fs::create_symlink(base, scratch.file("US4MD81M.000"));
    std::vector<CellData> states(4);
    std::string error;
    for (int v = 0; v <= 3; ++v) {
        if (v > 0) {
            const std::string name = "US4MD81M.00" + std::to_string(v);
            fs::create_symlink(base.parent_path() / name, scratch.file(name));
        }
        ASSERT_EQ(ReadThroughGdal(scratch.file("US4MD81M.000").string(), &states[v], &error), S_OK) << error;
    }
    std::map<GUID, int32_t> last;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const CellUpdate exact = DiffCellStates(states[k - 1], states[k], k, 0, &last);
        const CellUpdate& kept = cell->updates[static_cast<size_t>(k - 1)];
        EXPECT_EQ(kept.number, k);
        ASSERT_GT(exact.changes->features.size(), 0u);
        // Object -> (flags, earlier update, points), for changes and for the states before.
        auto index = [](const CellData& part, bool withFlags) {
            std::map<GUID, std::tuple<uint32_t, uint32_t, std::vector<GeoPoint>, size_t>> out;
            for (size_t i = 0; i < part.features.size(); ++i)
                out[part.features[i].guid] = {withFlags ? part.updateFlags[i] : 0,
                                              withFlags ? part.earlierUpdate[i] : 0, part.features[i].points,
                                              part.features[i].attributes.size()};
            return out;
        };
        EXPECT_EQ(index(*kept.changes, true), index(*exact.changes, true));
        EXPECT_EQ(index(*kept.before, false), index(*exact.before, false));
    }
}

TEST_F(RealEncTest, ObjectSearchAtAChannelBuoyFindsItFirst) {
    const GeoPoint buoy = Geo(38.97678, -76.46519);  // Annapolis Harbor Channel Buoy 7
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(Db()->FindObjectsAt(buoy, deg2nrm(0.0002), found.Put()), S_OK);
    ComPtr<IGeoObject> first;
    uint32_t n = 0;
    ASSERT_EQ(found->Next(1, first.Put(), &n), S_OK);
    int32_t cls = 0;
    first->GetClass(&cls);
    EXPECT_EQ(cls, objclass::BOYLAT);
    const AttributeValue* name = first->GetFeature()->Find(attr::OBJNAM);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "Annapolis Harbor Channel Buoy 7");
    GUID ds;
    first->GetDataSetId(&ds);
    EXPECT_EQ(ds, DataSetIdFromCellName("US5MD1MC")) << "the harbour cell is the more detailed one";
}

// The eastern leg of the channel (dredged to 3.2 m, about 30 m wide) runs
// from 38 58.23 N 076 28.74 W east-north-east for about 400 m.
TEST_F(RealEncTest, SafetyQueryAlongTheDredgedChannel) {
    auto corridor = [](double halfWidthDeg) {
        TGeoPolygone p;
        const double lat0 = 38.97753, lon0 = -76.4785, lat1 = 38.97797, lon1 = -76.4750;
        p.points = {Geo(lat0 - halfWidthDeg, lon0), Geo(lat1 - halfWidthDeg, lon1), Geo(lat1 + halfWidthDeg, lon1),
                    Geo(lat0 + halfWidthDeg, lon0), Geo(lat0 - halfWidthDeg, lon0)};
        return p;
    };
    // Inside the channel at a contour of 3 m: the dredged depth is enough.
    auto inside = RunSafetyQuery(Db(), corridor(0.00004), 3.0, 10.0);
    EXPECT_EQ(CountClass(inside, objclass::DRGARE), 0);
    EXPECT_EQ(CountClass(inside, objclass::DEPARE), 0);
    // At 4 m the channel itself is too shallow.
    auto deeper = RunSafetyQuery(Db(), corridor(0.00004), 4.0, 10.0);
    EXPECT_EQ(CountClass(deeper, objclass::DRGARE), 1);
    // A corridor wider than the channel reaches the shoal north of it.
    auto wide = RunSafetyQuery(Db(), corridor(0.002), 3.0, 10.0);
    EXPECT_GE(CountClass(wide, objclass::DEPARE), 1);
}

}  // namespace
}  // namespace chartkernel
