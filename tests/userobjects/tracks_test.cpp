#include <gtest/gtest.h>

#include <cmath>

#include "platform/geodesy/geodesy.h"
#include "shell/target_types.h"
#include "store_fixture.h"
#include "userobjects/store_geo.h"
#include "userobjects/track_simplify.h"

namespace userobjects::test {
namespace {

class TrackTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store->ownShip = [this] { return own; };
        own.position = StoreToChart(35400000, 6000000);  // 59N 10E
        own.sog = 12.34f;
        own.cog = 45.67f;
        own.depth = 23.45f;
        own.waterTemp = -1.5f;
        own.windSpeed = 7.5f;
        own.windDir = 270.5f;
    }
    OwnShipSample own;
};

TEST_F(TrackTest, ATrackRecordsScaledSamplesAndIsClosedWithALastPoint) {
    store->StartTrack();
    const int32_t id = store->CurrentTrackId;
    ASSERT_EQ(id, 1001);
    own.pointRequested = true;
    EXPECT_TRUE(store->AddTrackPoint());
    own.position = StoreToChart(35460000, 6060000);
    store->FinishTrack();
    EXPECT_EQ(PointCount(id), 3);

    PointRecord p;
    ASSERT_EQ(store->ReadPoint(id, 2, &p), 0);
    EXPECT_EQ(p.lat, 35400000);
    EXPECT_EQ(p.lon, 6000000);
    EXPECT_EQ(p.speed, 123);
    EXPECT_EQ(p.course, 456);
    EXPECT_EQ(p.depth, 234);
    EXPECT_EQ(p.depthScale, 234);
    EXPECT_EQ(p.waterTemp, -150);
    EXPECT_EQ(p.windSpeed, 750);
    EXPECT_EQ(p.windDir, 2705);
    EXPECT_EQ(p.marker, 1);
    EXPECT_EQ(p.time, now);

    ObjectRecord r;
    ASSERT_EQ(store->ReadObject(kTrack, id, &r), 0);
    EXPECT_EQ(r.lat2, 35460000);
    EXPECT_EQ(r.valueB, 0);  // filled by the next drawing walk

    // Without a position nothing is stored.
    own.position = shell::ChartPoint{};
    EXPECT_FALSE(store->AddTrackPoint());
    EXPECT_EQ(PointCount(id), 3);
}

TEST_F(TrackTest, ATrackStartingWhereAnotherStartedGetsItsOwnRecordAndNoOrphanPoints) {
    store->StartTrack();
    const int32_t first = store->CurrentTrackId;
    store->StartTrack();  // same place, same day: a duplicate first position
    const int32_t second = store->CurrentTrackId;
    ASSERT_NE(second, first);
    EXPECT_EQ(store->PreviousTrackId, first);
    ObjectRecord r;
    ASSERT_EQ(store->ReadObject(kTrack, second, &r), 0);
    EXPECT_EQ(r.lon1, 6000001);
    // Every stored point has its owner.
    store->ForEachObjectAnyType([&](const ObjectRecord&) { return true; });
    for (int32_t id : {first, second}) EXPECT_EQ(PointCount(id), 1);
}

TEST_F(TrackTest, RadarTargetHistoriesOfMoreThanFourPointsAreKept) {
    shell::Arpa_typ target;
    target.slotInUse = 1001;
    target.kind = 2;
    target.historyCount = 4;
    store->SaveArpaTrack(target);
    int tracks = 0;
    store->ForEachObject(kTrack, [&](const ObjectRecord&) { return ++tracks, true; });
    EXPECT_EQ(tracks, 0);

    target.historyCount = 6;
    for (int k = 1; k <= 6; ++k) {  // position k at index k - 1, the oldest first
        target.history[k - 1][0] = deg2nrm(10.0 + k / 100.0);
        target.history[k - 1][1] = deg2nrm(59.0);
        target.storedTrack[k - 1] = {static_cast<int16_t>(100 + k), 900, 1700000000 + k};
    }
    store->SaveArpaTrack(target);
    ObjectRecord r;
    ASSERT_EQ(store->ReadObject(kTrack, 9001, &r), 0);
    EXPECT_EQ(r.Name(), "ARPA");
    EXPECT_EQ(r.valueB, 6);
    EXPECT_EQ(r.style, 2);
    PointRecord p;
    ASSERT_EQ(store->ReadPoint(9001, 6, &p), 0);
    EXPECT_EQ(p.speed, 106);
    EXPECT_EQ(p.time, 1700000006);
    ASSERT_EQ(store->ReadPoint(9001, 1, &p), 0);
    EXPECT_EQ(p.speed, 101);
    EXPECT_EQ(p.time, 1700000001);
    EXPECT_EQ(r.lon1, ToStoreUnits(deg2nrm(10.06)));  // the newest first
    EXPECT_EQ(r.lon2, ToStoreUnits(deg2nrm(10.01)));
    // The track goes on from its newest point.
    EXPECT_EQ(target.historyCount, 1);
    EXPECT_EQ(target.history[0][0], deg2nrm(10.06));
    EXPECT_EQ(target.storedTrack[0].time, 1700000006);
}

TEST_F(TrackTest, ShownTracksFillFromTheFrontAndTheLastSlotIsOverwritten) {
    for (int i = 1; i <= 100; ++i) store->ShowTrack(i);
    EXPECT_TRUE(store->IsTrackShown(100));
    store->ShowTrack(555);
    EXPECT_TRUE(store->IsTrackShown(555));
    EXPECT_FALSE(store->IsTrackShown(100));
    store->HideAllTracks();
    EXPECT_FALSE(store->IsTrackShown(1));
}

TEST(TrackSimplify, StraightAndNearlyStraightTracksGiveTwoPoints) {
    std::vector<PlanePoint> straight, wobbly;
    for (int i = 0; i <= 100; ++i) {
        straight.push_back({i * 10.0, i * 5.0});
        wobbly.push_back({i * 10.0, (i % 2) * 3.0});
    }
    EXPECT_EQ(SimplifyPlaneTrack(straight, 0).size(), 2u);
    EXPECT_EQ(SimplifyPlaneTrack(wobbly, 5).size(), 2u);
    EXPECT_GT(SimplifyPlaneTrack(wobbly, 1).size(), 2u);
}

TEST(TrackSimplify, EveryOutputLegKeepsThePointsWithinTheLimit) {
    std::vector<PlanePoint> track;
    for (int i = 0; i < 400; ++i) track.push_back({i * 20.0, 800 * std::sin(i / 25.0)});
    const double limit = 50;
    const auto out = SimplifyPlaneTrack(track, limit);
    ASSERT_GE(out.size(), 3u);
    EXPECT_LT(out.size(), 60u);
    // Each track point lies within the limit of the leg that spans its x.
    for (const PlanePoint& p : track) {
        for (std::size_t j = 0; j + 1 < out.size(); ++j) {
            if (p.x < out[j].x || p.x > out[j + 1].x) continue;
            const double dx = out[j + 1].x - out[j].x, dy = out[j + 1].y - out[j].y;
            const double d = std::fabs((p.x - out[j].x) * dy - (p.y - out[j].y) * dx) / std::hypot(dx, dy);
            EXPECT_LE(d, limit * 1.01);
            break;
        }
    }
}

TEST(TrackSimplify, AClosedTrackIsSplitAtItsLowestAndHighestPointsAndEndsWhereItBegan) {
    std::vector<PlanePoint> ring;
    for (int i = 0; i <= 72; ++i) ring.push_back({1000 * std::cos(i * M_PI / 36), 1000 * std::sin(i * M_PI / 36)});
    ring.back() = ring.front();
    const auto out = SimplifyPlaneTrack(ring, 30);
    ASSERT_GE(out.size(), 4u);
    EXPECT_DOUBLE_EQ(out.front().y, out.back().y);
    EXPECT_DOUBLE_EQ(out.front().x, out.back().x);
}

TEST_F(TrackTest, SimplifyingATrackStoresARouteOfAtMost500Waypoints) {
    const int32_t track = AddObject(kTrack, 35400000, 6000000);
    isam::Batch batch(store->engine(), kPointFile);
    for (int i = 1; i <= 800; ++i) AddPoint(track, i, 35400000 + (i % 2) * 500, 6000000 + i * 1000);
    batch.Commit();
    store->PickBuffer = ObjectRecord{};
    store->PickBuffer.id = track;
    store->PickBuffer.lat1 = 35400000;
    store->PickBuffer.valueB = 800;
    const int32_t route = SimplifyTrack(*store, 0);
    ASSERT_GT(route, 0);
    EXPECT_EQ(PointCount(route), 500);
    ObjectRecord r;
    ASSERT_EQ(store->ReadObject(kRoute, route, &r), 0);
    EXPECT_EQ(r.style, 2);
    PointRecord first;
    ASSERT_EQ(store->ReadPoint(route, 1, &first), 0);
    EXPECT_EQ(first.lat, 35400500);
    EXPECT_NEAR(first.lon, 6001000, 1);

    // A track without stored points gives no route.
    store->PickBuffer.id = 424242;
    EXPECT_EQ(SimplifyTrack(*store, 10), 0);
}

}  // namespace
}  // namespace userobjects::test
