// Cells, objects and queries across 180 degrees: the planar tests in a frame
// that follows the shorter way round, and the generated cell that straddles
// the meridian with its wreck on the far side, found by cell selection,
// object search and the safety query from either side.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/geometry_tests.h"
#include "safety_helpers.h"
#include "support/demo_database.h"
#include "support/temp_dir.h"
#include "support/demo_positions.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;
using testing::CountClass;
using testing::Geo;
using testing::RunSafetyQuery;
using testing::Square;

// A square area 0.02 degrees wide centred on 180 at the equator.
Feature SquareAcross() {
    Feature f;
    f.kind = GeometryKind::Area;
    f.points = {Geo(-0.01, 179.99), Geo(-0.01, -179.99), Geo(0.01, -179.99), Geo(0.01, 179.99)};
    f.partSizes = {4};
    f.ringFlags = {1};
    ComputeBounds(&f);
    return f;
}

TEST(AntimeridianGeometry, TestsFollowTheShorterWayRound) {
    const Feature area = SquareAcross();
    EXPECT_GT(area.bounds.west, area.bounds.east) << "the bounds cross 180 degrees";
    EXPECT_TRUE(PointInRings(Geo(0, 180.0), area.points, area.partSizes));
    EXPECT_TRUE(PointInRings(Geo(0.005, -179.995), area.points, area.partSizes));
    EXPECT_FALSE(PointInRings(Geo(0, 0), area.points, area.partSizes));
    EXPECT_FALSE(PointInRings(Geo(0, 179.98), area.points, area.partSizes));

    struct Case {
        const char* what;
        GeoRect rect;
        bool meets;
    } const cases[] = {
        {"far side only", {deg2nrm(-179.995), deg2nrm(-0.001), deg2nrm(-179.992), deg2nrm(0.001)}, true},
        {"across 180", {deg2nrm(179.5), deg2nrm(-1), deg2nrm(-179.5), deg2nrm(1)}, true},
        {"whole world", kWholeWorldGeoRect, true},
        {"the other way round", {deg2nrm(-179.9), deg2nrm(-1), deg2nrm(179.9), deg2nrm(1)}, false},
        {"near side beside it", {deg2nrm(179.90), deg2nrm(-1), deg2nrm(179.98), deg2nrm(1)}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(FeatureMeetsRect(area, c.rect), c.meets) << c.what;

    EXPECT_TRUE(FeatureNearPoint(area, Geo(0.0, -179.985), deg2nrm(0.006)));
    EXPECT_FALSE(FeatureNearPoint(area, Geo(0.0, -179.97), deg2nrm(0.006)));
    EXPECT_TRUE(FeatureMeetsPolygon(area, Square(Geo(0, 179.995), 0.002).points));
    const GeoRect both =
        RectsUnion({{deg2nrm(179.0), 0, deg2nrm(179.5), 10}, {deg2nrm(-179.5), 0, deg2nrm(-179.0), 10}});
    EXPECT_EQ(both.west, deg2nrm(179.0));
    EXPECT_EQ(both.east, deg2nrm(-179.0));
}

// The generated cell across 180 degrees imported into a database.
class AntimeridianCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path root = PELVO_ANTIMERIDIAN_ENC_ROOT;
        if (!fs::exists(root / s57demo::kAntimeridianCellName)) GTEST_SKIP() << "no antimeridian set in " << root;
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "Dateline", root, &db_), "");
    }
    void TearDown() override { SetChartArea(""); }

    static GeoPoint At(double x, double y) { return testsupport::DatelinePoint(x, y); }
    static bool Has(const std::vector<int32_t>& v, int32_t c) { return std::find(v.begin(), v.end(), c) != v.end(); }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
};

TEST_F(AntimeridianCellTest, TheCellIsSelectedForAreasOnEitherSide) {
    using namespace s57demo::antimeridian;
    const GeoPoint wreck = At(kWreckX, kWreckY), island = At(kIslandX, 0);
    struct Case {
        const char* what;
        GeoRect area;
        bool selected;
    } const cases[] = {
        {"far side", {wreck.lon - 1000, wreck.lat - 1000, wreck.lon + 1000, wreck.lat + 1000}, true},
        {"near side", {island.lon - 1000, island.lat - 1000, island.lon + 1000, island.lat + 1000}, true},
        {"across", {island.lon, island.lat - 1000, wreck.lon, wreck.lat + 1000}, true},
        {"elsewhere", {deg2nrm(10.0), island.lat - 1000, deg2nrm(10.1), island.lat + 1000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComPtr<IGeoDatabaseQuery> query;
        ASSERT_EQ(db_->CreateQuery(query.Put()), S_OK);
        GeoCover cover;
        GeoCover__asn_GeoRect(&cover, c.area);
        ASSERT_EQ(query->SetArea(cover, 45000, 45000, -1), S_OK);
        ASSERT_EQ(query->Execute(), S_OK);
        std::vector<CellDataPtr> cells;
        ASSERT_EQ(query->GetSelectedCells(&cells), S_OK);
        EXPECT_EQ(cells.size(), c.selected ? 1u : 0u);
        if (!c.selected) continue;
        uint32_t objects = 0;
        ASSERT_EQ(query->GetObjectCount(&objects), S_OK);
        EXPECT_GT(objects, 0u);
    }
}

TEST_F(AntimeridianCellTest, ObjectSearchFindsTheWreckBeyondTheMeridian) {
    using namespace s57demo::antimeridian;
    ComPtr<IGeoObjectIterator> at;
    ASSERT_EQ(db_->FindObjectsAt(At(kWreckX, kWreckY), deg2nrm(0.0003), at.Put()), S_OK);
    auto found = testing::ClassesOf(at.Get());
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), objclass::WRECKS);

    // A rectangle across 180 from the island to the buoy holds both.
    const GeoPoint west = At(kIslandX, -200), east = At(kBuoyX, kBuoyY + 200);
    ComPtr<IGeoObjectIterator> across;
    ASSERT_EQ(db_->FindObjectsInRect({west.lon, west.lat, east.lon, east.lat}, across.Put()), S_OK);
    found = testing::ClassesOf(across.Get());
    EXPECT_TRUE(Has(found, objclass::LNDARE));
    EXPECT_TRUE(Has(found, objclass::WRECKS));
    EXPECT_TRUE(Has(found, 14)) << "the east cardinal buoy";
}

TEST_F(AntimeridianCellTest, SafetyQueryFindsTheWreckFromEitherSide) {
    using namespace s57demo::antimeridian;
    struct Case {
        const char* what;
        GeoPoint centre;
        double halfDeg;
    } const cases[] = {
        {"zone beyond the meridian", At(kWreckX, kWreckY), 0.002},
        {"zone across the meridian", At(0, kWreckY), 0.016},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hits = RunSafetyQuery(db_.Get(), Square(c.centre, c.halfDeg), 10.0, 20.0);
        EXPECT_EQ(CountClass(hits, objclass::WRECKS), 1);
        // 3.5 m over the wreck is no danger at a contour of 3 m.
        auto shallow = RunSafetyQuery(db_.Get(), Square(c.centre, c.halfDeg), 3.0, 20.0);
        EXPECT_EQ(CountClass(shallow, objclass::WRECKS), 0);
    }
    // On the meridian itself, between island and wreck: the 0-5 m area that
    // crosses it is a danger at 10 m.
    auto meridian = RunSafetyQuery(db_.Get(), Square(At(0, 0), 0.0005), 10.0, 20.0);
    EXPECT_GE(CountClass(meridian, objclass::DEPARE), 1);
}

}  // namespace
}  // namespace chartkernel
