#include <gtest/gtest.h>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "safety_helpers.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

using testing::CountClass;
using testing::Geo;
using testing::RunSafetyQuery;
using testing::Square;

class SafetyQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("Safety"), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db_), S_OK);
        ASSERT_EQ(db_->Open("Safety"), S_OK);
        CellData cell = testing::HarbourCell();
        Feature bridge;
        bridge.classCode = objclass::BRIDGE;
        bridge.acronym = "BRIDGE";
        bridge.kind = GeometryKind::Line;
        bridge.points = {Geo(58.86, 10.70), Geo(58.86, 10.72)};
        bridge.partSizes = {2};
        testing::Bound(&bridge);
        bridge.attributes = {testing::RealAttr(attr::VERCLR, 25.0)};
        cell.features.push_back(bridge);
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(db_.As(&import), S_OK);
        ASSERT_EQ(import->ImportCellData(cell, nullptr), S_OK);
    }
    void TearDown() override { SetChartArea(""); }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
};

TEST_F(SafetyQueryTest, ReportsOnlyDangersForTheContourAndShipHeight) {
    struct Case {
        const char* what;
        GeoPoint centre;
        double half;
        double contour;
        double height;
        int32_t expectClass;  // -1: nothing reported
        int count;
    } cases[] = {
        {"wreck shallower than the contour", Geo(testing::kWreckLat, testing::kWreckLon), 0.001, 10.0, 5.0,
         objclass::WRECKS, 1},
        {"wreck deeper than a shallow contour", Geo(testing::kWreckLat, testing::kWreckLon), 0.001, 4.0, 5.0, -1, 0},
        {"deep water", Geo(58.87, 10.77), 0.003, 10.0, 5.0, -1, 0},
        {"depth area 0-5 m", Geo(58.915, 10.60), 0.002, 10.0, 5.0, objclass::DEPARE, 1},
        {"land", Geo(58.94, 10.58), 0.002, 10.0, 5.0, objclass::LNDARE, 1},
        {"bridge lower than the ship", Geo(58.86, 10.71), 0.002, 10.0, 30.0, objclass::BRIDGE, 1},
        {"bridge higher than the ship", Geo(58.86, 10.71), 0.002, 10.0, 20.0, -1, 0},
    };
    for (const Case& c : cases) {
        auto hits = RunSafetyQuery(db_.Get(), Square(c.centre, c.half), c.contour, c.height);
        if (c.expectClass < 0) {
            EXPECT_TRUE(hits.empty()) << c.what << ": " << hits.size() << " hits, first " << hits[0].classCode;
        } else {
            EXPECT_EQ(CountClass(hits, c.expectClass), c.count) << c.what;
        }
    }
}

TEST_F(SafetyQueryTest, SoundingsReportOnlyTheirShallowPointsInsideTheArea) {
    // Soundings 12.3 m at 58.90/10.60 and 3.2 m at 58.91/10.58; 28.5 and 32 far away.
    TGeoPolygone both = Square(Geo(58.905, 10.59), 0.02);
    auto hits = RunSafetyQuery(db_.Get(), both, 10.0, 5.0);
    bool seen = false;
    for (const auto& h : hits)
        if (h.classCode == objclass::SOUNDG) {
            seen = true;
            EXPECT_EQ(h.kind, 6);
            EXPECT_EQ(h.indexes, std::vector<uint32_t>{3});
        }
    EXPECT_TRUE(seen);
    auto deeperContour = RunSafetyQuery(db_.Get(), both, 15.0, 5.0);
    for (const auto& h : deeperContour) {
        if (h.classCode == objclass::SOUNDG) { EXPECT_EQ(h.indexes, (std::vector<uint32_t>{2, 3})); }
    }
}

TEST_F(SafetyQueryTest, AreaWhollyInsideAShallowAreaAndRefusedCalls) {
    // The zone lies inside the 0-5 m area without touching its border.
    auto inside = RunSafetyQuery(db_.Get(), Square(Geo(58.917, 10.585), 0.0005), 10.0, 5.0);
    EXPECT_EQ(CountClass(inside, objclass::DEPARE), 1);

    ComPtr<ISafetyNavigation2> nav;
    ASSERT_EQ(CreateInstance(CLSID_SafetyNavigation, &nav), S_OK);
    ComPtr<ISafetyResultIterator> it;
    EXPECT_EQ(nav->RunQuery(it.Put()), E_NOINTERFACE);  // no database selected
    nav->SelectDatabase(db_.Get());
    EXPECT_EQ(nav->RunQuery(it.Put()), E_INVALIDARG);  // no area
    TGeoPolygone line;
    line.points = {Geo(58.9, 10.6), Geo(58.91, 10.61)};
    EXPECT_EQ(nav->SetCheckArea(&line), E_INVALIDARG);
    EXPECT_EQ(nav->SetCheckArea(nullptr), E_POINTER);
}

// An approach cell under the harbour cell: what both hold is reported once,
// from the harbour cell; the approach cell still counts where the harbour
// cell has no data.
TEST_F(SafetyQueryTest, OverlappingCellsReportEachPlaceOnce) {
    CellData approach = testing::HarbourCell("NO4DEMO1", 4, 90000);
    Feature cover = testing::Area(objclass::M_COVR, "M_COVR", 58.80, 10.50, 59.00, 10.90);
    approach.coverage = {cover.points};
    approach.features[0] = cover;
    Feature outerWreck = testing::PointAt(objclass::WRECKS, "WRECKS", 58.82, 10.85);
    outerWreck.attributes = {testing::RealAttr(attr::VALSOU, 2.0)};
    approach.features.push_back(outerWreck);
    // Land across the harbour cell's eastern limit (10.80).
    approach.features.push_back(testing::Area(objclass::LNDARE, "LNDARE", 58.86, 10.78, 58.88, 10.83));
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(db_.As(&import), S_OK);
    ASSERT_EQ(import->ImportCellData(approach, nullptr), S_OK);

    struct Case {
        const char* what;
        TGeoPolygone zone;
        int32_t cls;
        int count;
    } cases[] = {
        {"wreck in both cells", Square(Geo(testing::kWreckLat, testing::kWreckLon), 0.001), objclass::WRECKS, 1},
        {"wreck only in the approach cell", Square(Geo(58.82, 10.85), 0.001), objclass::WRECKS, 1},
        {"land in both cells", Square(Geo(58.94, 10.58), 0.002), objclass::LNDARE, 1},
        {"approach land, zone inside the harbour cell", Square(Geo(58.87, 10.79), 0.003), objclass::LNDARE, 0},
        {"approach land, zone across the harbour limit", Square(Geo(58.87, 10.80), 0.003), objclass::LNDARE, 1},
        {"shallow sounding in both cells", Square(Geo(58.905, 10.59), 0.02), objclass::SOUNDG, 1},
    };
    for (const Case& c : cases) {
        auto hits = RunSafetyQuery(db_.Get(), c.zone, 10.0, 5.0);
        EXPECT_EQ(CountClass(hits, c.cls), c.count) << c.what;
    }
}

}  // namespace
}  // namespace chartkernel
