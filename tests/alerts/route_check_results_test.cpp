#include "alert_fixture.h"

#include "alerts/alert_list_model.h"
#include "alerts/route_check_results.h"

namespace alerttest {

using alerts::RouteCheckRecord;
using alerts::RouteCheckResults;

namespace {

RouteCheckRecord Rec(int leg, int cls, bool danger = false, bool turn = false, uint8_t id = 0) {
    RouteCheckRecord r;
    r.leg = leg;
    r.objectClass = cls;
    r.isDanger = danger;
    r.inTurn = turn;
    r.part = turn ? 0 : 1;
    r.objectId[0] = id;
    r.databaseName = "NO4D0613";
    r.valueText = danger ? "4.2 m" : "";
    return r;
}

RouteCheckResults::FillContext Ctx(int waypoints) {
    RouteCheckResults::FillContext c;
    c.waypointCount = waypoints;
    return c;
}

}  // namespace

TEST(RouteCheckResults, EmptyRouteCheckShowsRouteClear) {
    RouteCheckResults r;
    r.mode = 1;
    std::vector<uint8_t> flags;
    r.FillResults(Ctx(4), &flags);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.Cell(1, 0), "Route clear, no results.");
    EXPECT_EQ(r.resultCount1, 1);
    EXPECT_TRUE(r.IsPlainRow(1));
    EXPECT_TRUE(r.routeWalkVisible);
}

TEST(RouteCheckResults, FiveThousandListedOneMoreIsTooMany) {
    RouteCheckResults r;
    r.mode = 2;
    for (int i = 0; i < 5000; ++i) r.routeDangers2.push_back(Rec(0, 86, true, false, uint8_t(i)));
    r.FillResults(Ctx(3), nullptr);
    EXPECT_EQ(r.rows.size(), 5000u);
    EXPECT_EQ(r.resultCount2, 5000);
    r.routeAreas2.push_back(Rec(1, 112));
    std::vector<uint8_t> flags;
    r.FillResults(Ctx(3), &flags);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.Cell(1, 0), "Too many results to list");
    EXPECT_TRUE(r.IsDangerRow(1));
    EXPECT_EQ(r.resultCount2, 1);
    EXPECT_EQ(flags[0], alerts::kLegDanger) << "legs are still marked";
    EXPECT_EQ(flags[1], alerts::kLegArea);
}

TEST(RouteCheckResults, OrderTextsAndLegFlags) {
    RouteCheckResults r;
    r.mode = 1;
    r.routeDangers1 = {Rec(1, 153, true, false, 2), Rec(1, 86, true, true, 1), Rec(5, 159, true)};
    r.routeAreas1 = {Rec(0, 112, false, false, 3), Rec(1, alerts::kCheckFailureClass, false, true, 4)};
    r.routeAreas1[0].isArea = true;
    std::vector<uint8_t> flags;
    r.FillResults(Ctx(4), &flags);
    ASSERT_EQ(r.rows.size(), 4u) << "leg 5 lies beyond the route";
    EXPECT_EQ(r.Cell(1, 0), "1 =  Restricted area");
    EXPECT_EQ(r.Cell(2, 0), "2 +  Obstruction");
    EXPECT_EQ(r.Cell(3, 0), "2 +  ! Check failed ( try shorter leg ) !");
    EXPECT_EQ(r.Cell(4, 0), "2 =  Underwater/awash rock");
    EXPECT_EQ(r.Cell(4, 1), "4.2 m");
    EXPECT_EQ(r.Cell(4, 2), "NO4D0613");
    EXPECT_EQ(flags,
              (std::vector<uint8_t>{alerts::kLegArea,
                                    alerts::kLegDanger | alerts::kTurnDanger | alerts::kTurnCheckFailure, 0, 0}));
    std::array<uint8_t, 16> id{};
    id[0] = 2;
    EXPECT_EQ(r.FindRow(id), 4);

    // A route followed in reverse marks turns on the previous waypoint.
    auto ctx = Ctx(4);
    ctx.followedForward = false;
    r.FillResults(ctx, &flags);
    EXPECT_EQ(flags[0] & alerts::kTurnDanger, alerts::kTurnDanger);
}

TEST(RouteCheckResults, HighlightMaskFiltersRowsButNotFlags) {
    RouteCheckResults r;
    r.mode = 1;
    r.routeDangers1 = {Rec(0, 86, true)};
    auto ctx = Ctx(2);
    ctx.listed = [](const RouteCheckRecord&) { return false; };
    std::vector<uint8_t> flags;
    r.FillResults(ctx, &flags);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.RowCount(), 2);
    EXPECT_EQ(r.Cell(1, 0), "");
    EXPECT_EQ(flags[0], alerts::kLegDanger);

    // What could not be checked stays listed, whatever the mask hides.
    r.routeAreas1 = {Rec(0, alerts::kCheckFailureClass), Rec(0, alerts::kNoEncClass, true)};
    r.FillResults(ctx, &flags);
    EXPECT_EQ(r.rows.size(), 2u);
}

// A leg with no ENC under it is a row of its own and marks its leg as not
// checked: the route is never reported clear.
TEST(RouteCheckResults, ALegWithoutEncIsARowNeverRouteClear) {
    RouteCheckResults r;
    r.mode = 1;
    r.routeAreas1 = {Rec(1, alerts::kNoEncClass, true)};
    std::vector<uint8_t> flags;
    r.FillResults(Ctx(3), &flags);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.Cell(1, 0), "2 =  No ENC available");
    EXPECT_TRUE(r.IsDangerRow(1));
    EXPECT_EQ(r.resultCount1, 1);
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, alerts::kLegCheckFailure, 0}));
}

TEST(RouteCheckResults, AntiGroundingListsBothListsInOrder) {
    RouteCheckResults r;
    std::vector<RouteCheckRecord> a{Rec(0, 159, true), Rec(0, 42)}, b{Rec(0, 86)};
    r.SetResults(a, b);
    r.FillResults(Ctx(0), nullptr);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].objectClass, 159);
    EXPECT_EQ(r.rows[2].objectClass, 86);
    EXPECT_FALSE(r.routeWalkVisible);
}

TEST_F(AlertFixture, AlertListModelRowsAndHeight) {
    auto m = Make();
    alerts::AlertListModel model;
    model.Fill(*m);
    EXPECT_EQ(model.RowCount(), 2);
    EXPECT_EQ(model.WindowHeight(), 212);
    for (int i = 0; i < 10; ++i) {
        Advance(1);
        m->RaiseAlert(4000 + i, 259);
    }
    m->SilenceByNumber(259);
    std::array<uint8_t, 16> o{};
    m->RaiseAlert(1524, 524, "Restricted area", &o);
    model.Fill(*m, 1.0 / 24);
    EXPECT_EQ(model.RowCount(), 12);
    EXPECT_EQ(model.WindowHeight(), 12 * 25 + 37);
    EXPECT_EQ(model.Cell(1, 1), "Restricted area");
    EXPECT_EQ(model.Click(1), alerts::AlertClickAction::ShowAreaObject);
    EXPECT_EQ(model.Cell(2, 0), "11:00:10");
    EXPECT_EQ(model.Cell(2, 2), "Silenced");
    EXPECT_EQ(model.Colour(2), alerts::AlertRowColour::UnacknowledgedAlarm);
    EXPECT_EQ(model.Click(0), alerts::AlertClickAction::None);
}

// Each state of an alert reads differently in the status column.
TEST_F(AlertFixture, AlertListStatusTellsEveryState) {
    auto m = Make();
    m->RaiseAlert(1259, 259);  // an alarm, acknowledged while it stands
    m->AcknowledgeAlert(1259, 259);
    m->RaiseAlert(1558, 558);  // a warning rectified before acknowledgement
    m->ClearAlert(1558, 558);
    m->RaiseAlert(1261, 261);  // silenced
    m->SilenceByNumber(261);
    alerts::AlertListModel model;
    model.Fill(*m);
    ASSERT_EQ(model.RowCount(), 4);
    for (int r = 1; r < model.RowCount(); ++r) {
        const int code = model.AlertAt(r)->code;
        const char* expected = code == 259 ? "Acknowledged" : code == 558 ? "Rectified" : "Silenced";
        EXPECT_EQ(model.Cell(r, 2), expected) << "code " << code;
    }
}

}  // namespace alerttest
