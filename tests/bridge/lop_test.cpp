#include <gtest/gtest.h>

#include "bridge/lop_page.h"
#include "lop_fixture.h"

namespace bridge {
namespace {

using bridgetest::Deg;
using bridgetest::FlatChart;

TEST(LopTable, CursorNearTheUnboundedLine) {
    struct Case {
        int x1, y1, x2, y2, mx, my;
        bool near;
    } cases[] = {
        {0, 0, 100, 0, 50, 10, true},     // 10 pixels off: still near
        {0, 0, 100, 0, 50, 12, false},
        {0, 0, 100, 0, 400, -5, true},    // far beyond the segment: the line is unbounded
        {0, 0, 0, 0, 0, 3, false},        // coinciding points
        {0, 0, 100, 0, 100, 0, false},    // the mouse on the second point
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCursorNearLine(c.x1, c.y1, c.x2, c.y2, c.mx, c.my), c.near) << c.mx << "," << c.my;
}

TEST(LopTable, AgeFromTypedTime) {
    const int32_t t123015 = 12 * 3600 + 30 * 60 + 15;
    EXPECT_EQ(LopAgeFromText(" 12:00", t123015), 1815);
    EXPECT_EQ(LopAgeFromText(" 12:50", t123015), 0);            // a little ahead of the clock: now
    EXPECT_EQ(LopAgeFromText(" 23:30", 30 * 60), 3600);          // before midnight, read after it
    EXPECT_EQ(LopAgeFromText(" __:__", t123015), t123015);      // blanks count 0
}

TEST(LopTable, AgeingAdvancesAndFreesAfterADay) {
    LopTable t;
    std::array<LopSlotView, kLopSlots> views;
    t.slot[0].anchor = Deg(55, 10);
    t.slot[0].farPoint = Deg(55.1, 10);
    t.slot[0].age = 359;
    t.slot[1] = t.slot[0];
    t.slot[1].age = kLopMaxAgeSeconds;
    t.slot[2] = t.slot[0];
    t.takingState = 2 + 7;  // slot index 2 is being placed
    AgeAndAdvanceLops(t, 0.0f, 10.0f, &views);
    EXPECT_EQ(t.slot[0].age, 360);
    EXPECT_EQ(views[0].age, "6:00");
    double d = 0, b = 0;
    RL_InvPosComputation(t.slot[0].anchor, t.slot[0].advAnchor, &d, &b);
    EXPECT_NEAR(d, 1.0, 1e-3);  // 10 kn for 6 minutes, due north
    EXPECT_FALSE(t.slot[1].InUse());
    EXPECT_EQ(t.slot[2].age, 359);
}

struct LopPageTest : ::testing::Test {
    LopTable table;
    int redraws = 0, autoDrs = 0, releases = 0;
    LopPage page{table, LopHooks{[this] { ++releases; }, [this] { ++redraws; }, [this] { ++autoDrs; }}};
    FlatChart chart;
    LopShip ship;
    LopPageTest() {
        page.now = [] { return 45000.5; };  // 12:00:00
        ship.position = Deg(55, 10);
        ship.headingDeg = 90;
        ship.sogKn = 12;
    }
    // A line of position in slot i between two screen points, ticked.
    void Put(int i, ScreenPoint a, ScreenPoint f) {
        table.slot[i].anchor = chart.Geo(a);
        table.slot[i].farPoint = chart.Geo(f);
        page.view[i].shown = true;
    }
};

TEST_F(LopPageTest, FourthBearingSentenceDropsTheOldest) {
    for (int n = 1; n <= 3; ++n) page.AddObdBearing(n, 0.5, 10.0f * n, ship);
    table.slot[1].age = 77;
    const GeoPoint second = table.slot[1].anchor;
    page.AddObdBearing(4, 0.5, 40.0f, ship);
    EXPECT_EQ(page.view[0].label, "OBD 02");
    EXPECT_EQ(table.slot[0].anchor, second);
    EXPECT_EQ(table.slot[0].age, 77);
    EXPECT_EQ(page.view[1].label, "OBD 03");
    EXPECT_EQ(page.view[2].label, "OBD 04");
    EXPECT_EQ(page.view[2].age, "0");
    EXPECT_EQ(page.view[2].value, " 040.0 \xB0");
    EXPECT_EQ(page.view[2].time, " 12:00");
    EXPECT_EQ(table.takingState, 0);
}

TEST_F(LopPageTest, BearingSentenceIsPlacedWhereTheShipWas) {
    // Taken six minutes ago at 12 kn heading east: the observer was 1.2 NM west.
    page.AddObdBearing(1, 0.5 - 6.0 / 1440, 0.0f, ship);
    double d = 0, b = 0;
    RL_InvPosComputation(ship.position, table.slot[0].farPoint, &d, &b);
    EXPECT_NEAR(d, 1.2, 1e-3);
    EXPECT_NEAR(rad2deg(b), 270, 0.1);
    EXPECT_NEAR(table.slot[0].age, 360, 1);
    EXPECT_EQ(page.view[0].time, " 11:54");
    // Dated later than the clock: taken now, at the own ship.
    page.AddObdBearing(2, 0.75, 0.0f, ship);
    EXPECT_EQ(table.slot[1].farPoint, ship.position);
    EXPECT_EQ(table.slot[1].age, 0);
}

TEST_F(LopPageTest, RadarCursorGivesBearingAndRange) {
    page.AddRadarLop(ship.position, 45.0f, 300.0f, "Radar 1", ship);
    EXPECT_EQ(page.view[0].label, "Radar 1");
    EXPECT_EQ(page.view[3].label, "Radar 1");
    EXPECT_EQ(page.view[3].value, " 3.0 NM");
    double d = 0, b = 0;
    RL_InvPosComputation(table.slot[3].anchor, table.slot[3].farPoint, &d, &b);
    EXPECT_NEAR(d, 3.0, 0.01);  // the own ship lies on the circle
    RL_InvPosComputation(table.slot[0].anchor, table.slot[0].farPoint, &d, &b);
    EXPECT_NEAR(d, 3.3, 0.01);  // the bearing line reaches 10 % beyond it
    EXPECT_TRUE(page.view[0].shown && page.view[3].shown);
}

TEST_F(LopPageTest, AutoTwoLopsTakesTwoLinesThenStartsDr) {
    page.autoDrTicked = true;
    page.SetAutoLop(true);
    EXPECT_EQ(table.takingState, 1);
    EXPECT_TRUE(page.autoDrEnabled);
    // The main window's two clicks per line.
    Put(0, {100, 100}, {900, 900});
    table.takingState = 7;
    page.StampLopTime(0);
    EXPECT_EQ(table.takingState, 2);  // LOP 2 armed at once
    EXPECT_EQ(autoDrs, 0);
    Put(1, {100, 900}, {900, 100});
    table.takingState = 8;
    page.StampLopTime(0);
    EXPECT_EQ(autoDrs, 1);
    EXPECT_FALSE(page.autoLop);
    EXPECT_FALSE(page.autoDrEnabled);
    EXPECT_EQ(table.takingState, 0);
}

TEST_F(LopPageTest, ReleasingStarWhilePlacingFreesTheSlot) {
    page.ArmSlot(4, true);
    Put(4, {500, 500}, {600, 500});
    table.takingState = 11;
    page.ArmSlot(4, false);
    EXPECT_FALSE(table.slot[4].InUse());
    EXPECT_FALSE(page.view[4].shown);
    EXPECT_EQ(table.takingState, 0);
    EXPECT_EQ(releases, 1);
}

TEST_F(LopPageTest, FixFromThreeBearingsAveragesTheCrossings) {
    // 1 and 2 cross at (500, 500), 2 and 3 at (700, 500); 3 and 1 would cross beyond their ends.
    Put(0, {400, 400}, {600, 600});
    Put(1, {300, 500}, {800, 500});
    Put(2, {700, 450}, {705, 600});
    auto fix = page.RunningFix(chart, {0, 0}, false);
    ASSERT_TRUE(fix);
    EXPECT_NEAR(fix->x, 600, 2);
    EXPECT_NEAR(fix->y, 500, 1);
}

TEST_F(LopPageTest, BearingsThatDoNotCrossFallBackToTwoCircles) {
    Put(0, {100, 100}, {200, 100});
    Put(1, {100, 200}, {200, 200});  // parallel
    Put(3, {400, 500}, {500, 500});  // radius 100
    Put(4, {560, 500}, {660, 500});
    Put(5, {900, 900}, {950, 900});
    auto fix = page.RunningFix(chart, {480, 400}, false);
    ASSERT_TRUE(fix);
    EXPECT_NEAR(fix->x, 480, 1);
    EXPECT_NEAR(fix->y, 440, 1);  // the crossing nearer the own ship
    EXPECT_FALSE(page.view[5].shown);
    EXPECT_TRUE(page.view[3].shown && page.view[4].shown);
}

TEST_F(LopPageTest, OneBearingAndACircle) {
    Put(0, {300, 500}, {700, 500});
    Put(3, {500, 500}, {600, 500});
    Put(4, {0, 0}, {5, 0});
    auto fix = page.RunningFix(chart, {620, 480}, false);
    ASSERT_TRUE(fix);
    EXPECT_NEAR(fix->x, 600, 1);  // of 400 and 600 the one nearer the own ship
    EXPECT_FALSE(page.view[4].shown);
    // No circle ticked: no fix, nothing changes.
    page.view[3].shown = false;
    EXPECT_FALSE(page.RunningFix(chart, {620, 480}, false));
}

TEST_F(LopPageTest, MoveChainWalksTheTickedLines) {
    Put(1, {100, 100}, {200, 100});
    Put(3, {300, 300}, {400, 300});
    Put(4, {500, 500}, {600, 500});
    page.MoveClick(1, true);
    EXPECT_EQ(page.pickedLop, 1);
    page.PickOrMoveLop({150, 150}, chart.Geo({150, 150}), chart);
    EXPECT_EQ(chart(table.slot[1].anchor).x, 150);
    EXPECT_EQ(chart(table.slot[1].farPoint).x, 250);  // direction and size kept
    EXPECT_EQ(table.slot[1].anchorMark, 1);
    EXPECT_EQ(page.pickedLop, 3);
    page.PickOrMoveLop({350, 350}, chart.Geo({350, 350}), chart);
    EXPECT_EQ(page.pickedLop, 4);
    page.PickOrMoveLop({550, 550}, chart.Geo({550, 550}), chart);
    EXPECT_EQ(page.pickedLop, -1);
    EXPECT_FALSE(page.IsLopEditActive());
    // A Move button of an unticked slot springs back.
    page.MoveClick(5, true);
    EXPECT_FALSE(page.view[5].moveDown);
}

TEST_F(LopPageTest, PickingNeedsTheAnchorUnlessExtended) {
    Put(0, {100, 100}, {300, 100});
    page.reAnchor = true;
    page.PickOrMoveLop({200, 105}, chart.Geo({200, 105}), chart);
    EXPECT_EQ(page.pickedLop, -1);
    page.PickOrMoveLop({108, 92}, chart.Geo({108, 92}), chart);
    EXPECT_EQ(page.pickedLop, 0);
    page.ReleaseMoveButtons(true);
    page.extend = true;
    page.PickOrMoveLop({900, 105}, chart.Geo({900, 105}), chart);
    EXPECT_EQ(page.pickedLop, 0);
    EXPECT_TRUE(page.reAnchor);
}

TEST_F(LopPageTest, ClearByOperatorFreesAllOtherwiseOnlyViews) {
    Put(2, {1, 1}, {2, 2});
    page.view[2].label = "mine";
    page.view[4].value = "stale";
    page.Clear(false);
    EXPECT_TRUE(table.slot[2].InUse());
    EXPECT_EQ(page.view[2].label, "mine");
    EXPECT_EQ(page.view[4].value, "");
    EXPECT_EQ(page.view[4].label, "Rng.2");
    page.Clear(true);
    EXPECT_FALSE(table.slot[2].InUse());
    EXPECT_EQ(page.view[2].label, "Brg.3");
}

}  // namespace
}  // namespace bridge
