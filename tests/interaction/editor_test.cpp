// Storing what is drawn on the chart: creation, marks, renumbering.

#include <gtest/gtest.h>

#include "interaction_fixture.h"
#include "userobjects/info_text.h"

namespace interaction::test {
namespace {

using userobjects::ObjectRecord;
using userobjects::PointRecord;

class EditorTest : public InteractionTest {};

TEST_F(EditorTest, MarksAtOnePositionGetDistinctKeysAndMobIsNamed) {
    const GeoPoint at = chart.At(60.01, 10.02);
    ASSERT_TRUE(clicks->editor().SaveMarkObject(at, 50, 0, 1));
    ASSERT_TRUE(clicks->editor().SaveMarkObject(at, 51, 0, 4));
    std::vector<ObjectRecord> marks;
    store->ForEachObject(userobjects::kSymbol, [&](const ObjectRecord& r) { return marks.push_back(r), true; });
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].Name(), "MOB");
    EXPECT_EQ(marks[1].Name(), "");
    EXPECT_EQ(marks[1].lon1, marks[0].lon1 + 1);
    EXPECT_EQ(marks[1].lat1, marks[0].lat1);
    // Only the unnamed mark opens the query dialog for its name.
    EXPECT_EQ(host.queried, std::vector<int32_t>{marks[1].id});
}

TEST_F(EditorTest, SearchAndRescueObjectsAreNamed) {
    StartRouteDraw();
    s.pointCount = 1;
    ASSERT_TRUE(clicks->editor().CreateUserObjectAt(chart.At(60, 10), kCreateRoute + kSarOffset, false));
    ObjectRecord rec;
    ASSERT_EQ(store->ReadObject(userobjects::kRoute, route->routeId, &rec), 0);
    EXPECT_EQ(rec.Name(), "S.A.R.");
    s.lineEditMode = 2;
    ASSERT_TRUE(clicks->editor().CreateUserObjectAt(chart.At(60.1, 10), kCreateLine + kSarOffset, false));
    ASSERT_EQ(store->ReadObject(userobjects::kLine, s.editedObjectId, &rec), 0);
    EXPECT_EQ(rec.Name(), "S.A.R.");
}

TEST_F(EditorTest, ANewRouteIsMarkedForTheSecondStationWhileRoutesAreSynchronised) {
    std::vector<int> armed;
    for (bool sync : {false, true}) {
        store->routeSync = sync;
        store->armSyncCountdown = [&](int steps) { armed.push_back(steps); };
        StartRouteDraw();
        s.pointCount = 1;
        ASSERT_TRUE(clicks->editor().CreateUserObjectAt(chart.At(sync ? 60.2 : 60, 10), kCreateRoute, false));
        ObjectRecord rec;
        ASSERT_EQ(store->ReadObject(userobjects::kRoute, route->routeId, &rec), 0);
        EXPECT_EQ(rec.style, sync ? 27 : 2);
    }
    EXPECT_EQ(armed, std::vector<int>{30});
}

TEST_F(EditorTest, AStoreFailureEndsCreationAndIsReported) {
    StartRouteDraw();
    s.pointCount = 1;
    store->CloseDatabase();
    EXPECT_FALSE(clicks->editor().CreateUserObjectAt(chart.At(60, 10), kCreateRoute, false));
    EXPECT_EQ(route->routeId, 0);
    EXPECT_EQ(route->count, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("could not be stored"), std::string::npos);
    EXPECT_FALSE(clicks->editor().SaveMarkObject(chart.At(60, 10), 50, 0, 1));
    EXPECT_EQ(host.messages.size(), 2u);
}

// Route of five waypoints in edit state 3, with index lines on legs 0, 1
// and 2 and a critical point referring to waypoint 3.
class RenumberTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        id = DrawRoute({{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}});
        for (int leg = 0; leg < 3; ++leg) {
            ObjectRecord r;
            r.type = userobjects::kRouteLinked;
            r.id = store->NewObjectId(userobjects::kSymbol);
            r.time = id;
            r.style = static_cast<int16_t>(leg);
            r.lat1 = 1000 * leg;
            ASSERT_EQ(store->AddObject(&r), 0);
            lines[leg] = r.id;
        }
        PointRecord extra;
        extra.objectId = id;
        extra.number = 501;
        extra.course = 3;
        store->SavePoint(extra);
        route->criticalPointCount = 1;
        store->WriteInfo(id, 1, "{FR}Bergen\r\nfirst");
        store->WriteInfo(id, 4, "fourth");
    }
    int Style(int32_t line) {
        ObjectRecord r;
        return store->ReadObject(userobjects::kRouteLinked, line, &r) == 0 ? r.style : -1;
    }
    int32_t id = 0;
    int32_t lines[3] = {};
};

TEST_F(RenumberTest, InsertSplitsTheLegAndMovesWhatFollows) {
    s.cursorGeo = chart.At(60.01, 10);
    const auto before = Stored(id);
    ASSERT_TRUE(clicks->editor().RenumberRouteWpsInDb(2, true));
    const auto after = Stored(id);
    ASSERT_EQ(after.size(), 7u);  // six waypoints and the critical point
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after[i].number, i + 1);
    EXPECT_EQ(+after[2].lat, userobjects::ToStoreUnits(+s.cursorGeo.lat));
    EXPECT_EQ(+after[3].lat, +before[2].lat);
    EXPECT_EQ(after[6].number, 501);
    EXPECT_EQ(after[6].course, 4);
    EXPECT_EQ(store->ReadInfo(id, 5), "fourth");
    EXPECT_FALSE(store->HasInfo(id, 4));
    EXPECT_EQ(Style(lines[0]), 0);
    EXPECT_EQ(Style(lines[1]), -1);  // bound to the split leg
    EXPECT_EQ(Style(lines[2]), 3);
    EXPECT_EQ(route->count, 6);
    EXPECT_EQ(route->wp[2].lat, +s.cursorGeo.lat);
}

TEST_F(RenumberTest, DeleteDropsBothLegsIndexLinesAndTheCriticalPointOfTheWaypoint) {
    ASSERT_TRUE(clicks->editor().RenumberRouteWpsInDb(3, false));
    const auto after = Stored(id);
    ASSERT_EQ(after.size(), 4u);  // the critical point referred to waypoint 3
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i].number, i + 1);
    EXPECT_EQ(Style(lines[0]), 0);
    EXPECT_EQ(Style(lines[1]), -1);
    EXPECT_EQ(Style(lines[2]), -1);
    EXPECT_EQ(store->ReadInfo(id, 3), "fourth");
    EXPECT_EQ(route->count, 4);
}

TEST_F(RenumberTest, DeletingTheFirstWaypointKeepsTheRouteTags) {
    ASSERT_TRUE(clicks->editor().RenumberRouteWpsInDb(1, false));
    const std::string first = store->ReadInfo(id, 1);
    EXPECT_EQ(userobjects::TagValue(first, "{FR}"), "Bergen");
}

TEST_F(RenumberTest, AReversedRouteDeletesCountingFromTheOtherEnd) {
    const auto before = Stored(id);
    s.routeForward = false;
    ASSERT_TRUE(clicks->editor().RenumberRouteWpsInDb(1, false));  // shown first = stored fifth
    const auto after = Stored(id);
    ASSERT_EQ(after.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(+after[i].lon, +before[i].lon);
}

}  // namespace
}  // namespace interaction::test
