#include <gtest/gtest.h>

#include "bridge/bearing_list.h"
#include "lop_fixture.h"
#include "support/temp_dir.h"

namespace bridge {
namespace {

using bridgetest::Deg;
using bridgetest::FlatChart;

struct BearingListTest : ::testing::Test {
    BearingList list;
    BearingInputs in;
    FlatChart chart;
    BearingListTest() {
        list.now = [] { return 45000.5; };
        in.ownShip = chart.Geo({500, 500});
        in.cursor = chart.Geo({500, 300});
    }
    void Add(int kind, ScreenPoint cursor) {
        in.cursor = chart.Geo(cursor);
        list.AddBearing(kind, 0, in);
    }
};

TEST_F(BearingListTest, NewestOnRowOneAndTheWindowStopsGrowingAtTen) {
    for (int i = 0; i < 11; ++i) Add(kBearingToCursor, {500 + i, 300});
    const auto rows = list.GridRows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[1].id, 10);
    EXPECT_EQ(rows[11].id, 0);
    EXPECT_EQ(rows[1].cells[3], "001.6\xB0");  // 10 pixels east at 55 N over 200 north
    EXPECT_EQ(rows[1].cells[2], "15/03 12:00");
    EXPECT_EQ(list.WindowHeight(), 122 + 25 * 9);
    list.entries.resize(2);
    EXPECT_EQ(list.WindowHeight(), 147);
}

TEST_F(BearingListTest, SentenceBearingDatedLaterThanTheClockStartsAtTheShip) {
    in.sentenceBearing = 90;
    in.sentenceTarget = 7;
    list.AddBearing(kBearingSentence, 0.9, in);
    const TBearings& b = list.entries.back();
    EXPECT_EQ(b.from, in.ownShip);
    EXPECT_EQ(b.note, "OBD 07");
    EXPECT_NEAR(b.bearing, 90, 0.1);
    EXPECT_NEAR(b.distance, 1080 * 0.5 / 100, 0.01);  // half the screen height
    EXPECT_DOUBLE_EQ(b.time, 45000.5);
}

TEST_F(BearingListTest, RangeButtonCyclesKindsButNotSentences) {
    Add(kBearingMarkPair, {0, 0});
    list.AddBearing(kBearingSentence, 0, in);
    list.SelectAll(true);
    EXPECT_TRUE(list.UseRange());
    EXPECT_EQ(list.entries[0].kind, kBearingAndRange);
    EXPECT_EQ(list.entries[1].kind, kBearingSentence);
    list.UseRange();
    EXPECT_EQ(list.entries[0].kind, kBearingRangeOff);
    list.UseRange();
    EXPECT_EQ(list.entries[0].kind, kBearingAndRange);
    list.entries[0].selected = false;
    EXPECT_FALSE(list.UseRange());
    EXPECT_FALSE(list.Buttons().range);
}

TEST_F(BearingListTest, ReAnchoringLengthensOnlyTheFirstTime) {
    Add(kBearingToCursor, {500, 300});  // 200 pixels due north
    const double first = list.entries[0].distance;
    EXPECT_FALSE(list.PickOrPlace({700, 700}, chart.Geo({700, 700}), chart));  // near no far end
    EXPECT_TRUE(list.PickOrPlace({505, 295}, chart.Geo({505, 295}), chart));
    EXPECT_EQ(list.picked, 0);
    list.PickOrPlace({520, 320}, chart.Geo({520, 320}), chart);  // nearer the start than before
    const TBearings& b = list.entries[0];
    EXPECT_TRUE(b.lop);
    EXPECT_EQ(list.picked, -1);
    EXPECT_NEAR(b.distance, first * 1.25, first * 1e-3);
    EXPECT_NEAR(b.bearing, 0, 1e-9);  // the bearing is kept
    list.PickOrPlace({520, 320}, chart.Geo({520, 320}), chart);
    list.PickOrPlace({520, 330}, chart.Geo({520, 330}), chart);
    EXPECT_NEAR(list.entries[0].distance, first * 1.25, first * 1e-3);
}

TEST_F(BearingListTest, SaveEpFromOneTwoOrThreeLines) {
    Add(kBearingToCursor, {500, 300});
    in.ownShip = chart.Geo({300, 400});
    Add(kBearingToCursor, {700, 400});
    in.ownShip = chart.Geo({300, 600});
    Add(kBearingToCursor, {310, 700});  // crosses neither
    GeoPoint stored;
    auto save = [&](const GeoPoint& p, double) { stored = p; };
    auto toGeo = [&](ScreenPoint s) { return chart.Geo(s); };

    list.entries[0].selected = true;
    auto ep = list.SaveEp(chart, toGeo, nullptr, 0, 0, save);
    ASSERT_TRUE(ep);
    EXPECT_EQ(chart(*ep).y, 500);  // one line: its start

    list.entries[1].selected = true;
    ep = list.SaveEp(chart, toGeo, nullptr, 0, 0, save);
    ASSERT_TRUE(ep);
    EXPECT_EQ(chart(*ep).x, 500);
    EXPECT_EQ(chart(*ep).y, 400);

    list.entries[0].selected = false;
    list.entries[2].selected = true;  // 2 and 3 meet only beyond their ends
    stored = GeoPoint{};
    EXPECT_FALSE(list.SaveEp(chart, toGeo, nullptr, 0, 0, save));
    EXPECT_EQ(stored, GeoPoint{});
}

TEST_F(BearingListTest, SaveEpWritesTheBearingBlockToTheDrLog) {
    testsupport::TempDir dir;
    DrLog log(dir.path());
    Add(kBearingToCursor, {500, 300});
    list.entries[0].selected = true;
    list.SaveEp(chart, [&](ScreenPoint s) { return chart.Geo(s); }, &log, 1.5f, 2.5f, nullptr);
    const std::string text = testsupport::TempDir::read(log.FileFor(45000.5));
    EXPECT_EQ(text.find("Estimated position (EP) added 15.03.23 12:00\nEP      "), 0u);
    EXPECT_NE(text.find("\nEBL 1   "), std::string::npos);
    EXPECT_NE(text.find("000.0\xB0\nVRM 1   "), std::string::npos);
    EXPECT_NE(text.find(" NM\n"), std::string::npos);
}

TEST_F(BearingListTest, DeletingAllTurnsExportIntoImport) {
    Add(kBearingToCursor, {1, 1});
    Add(kBearingToCursor, {2, 2});
    EXPECT_FALSE(list.Buttons().exportOrImport);  // nothing selected
    list.SelectAll(true);
    list.DeleteSelected();
    const BearingButtons b = list.Buttons();
    EXPECT_TRUE(b.exportOrImport && b.exportIsImport);
    EXPECT_FALSE(b.del || b.reAnchor || b.all);
    EXPECT_EQ(list.GridRows().size(), 2u);
    EXPECT_EQ(list.GridRows()[1].id, -1);
}

}  // namespace
}  // namespace bridge
