// Chart legend data: the texts as tables, then the records over the demo set.

#include <gtest/gtest.h>

#include "chart/manager/map_manager.h"
#include "chart/view/legend_texts.h"
#include "tests/chart/view/view_fixture.h"

using namespace chart::view;

namespace viewtest {
namespace {

using namespace chartkernel;

TEST(LegendTexts, MagneticVariation) {
    struct Case {
        double v;
        int32_t year;
        double change;
        const char* text;
    } const cases[] = {
        {2.5, 2005, -7,
         "2.50\xB0"
         "E 2005 (7'W)"},
        {0, 2005, -7, "0.00\xB0 2005 (7'W)"},
        {-1.25, 2010, 0, "1.25\xB0W 2010 (0')"},
        {3, 0, 4,
         "3.00\xB0"
         "E  (4'E)"},
        {200000000, 200000000, 200000000, ""},
        {200000000, 2005, 200000000, " 2005 "},
    };
    for (const Case& c : cases) EXPECT_EQ(MagneticVariationText(c.v, c.year, c.change), c.text) << c.v;
}

TEST(LegendTexts, AccuracyUnitsAndDates) {
    EXPECT_EQ(PositionAccuracyText(3.54), "\xB1 3.5m");
    EXPECT_EQ(PositionAccuracyText(0), "");
    EXPECT_EQ(PositionAccuracyText(100000000), "");
    EXPECT_EQ(LegendUnitsText("Meters"), "metres");
    EXPECT_EQ(LegendUnitsText("Meters and Meters"), "metres and metres");
    EXPECT_EQ(LegendUnitsText("meters"), "meters") << "case-sensitive";
    double d = 0;
    ASSERT_TRUE(OleDateFromFileTime(FileTimeFromYmd(20240301), &d));
    EXPECT_EQ(d, OleDateFromCivil(2024, 3, 1));
    EXPECT_FALSE(OleDateFromFileTime(0, &d));
    EXPECT_FALSE(OleDateFromFileTime(-5, &d));
}

class DemoLegend : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!demo_.Open(&why)) GTEST_SKIP() << why;
        ASSERT_EQ(view_.Init(&window_, kMapViewMain), 1);
        AttachView(view_, demo_.db.Get(), DemoValues(20000));
        ASSERT_TRUE(WaitUntilSettled(view_));
        view_.owner = &manager_;  // the legend answers views set up by a chart manager
    }
    void TearDown() override {
        view_.owner = nullptr;
        view_.UnInit();
    }

    DemoDatabase demo_;
    FakeWindow window_{800, 600};
    chart::manager::MapManager manager_;
    MapView view_;
};

TEST_F(DemoLegend, RecordsOfTheShownCellsWithTheOneAtThePointFirst) {
    std::vector<TMapLegendData> records;
    ASSERT_TRUE(view_.GetLegendData(&records, nullptr, true, false));
    ASSERT_EQ(records.size(), 2u);
    const TMapLegendData& first = records[0];
    EXPECT_EQ(first.cellName, "AA5PELV1");
    EXPECT_EQ(first.atPoint, 1);
    EXPECT_EQ(first.positionText, "at centre");
    EXPECT_EQ(first.databaseName, "Demo");
    EXPECT_EQ(first.enc, 1);
    EXPECT_EQ(first.compilationScale, 12000);
    EXPECT_EQ(first.displayedScale, 20000);
    EXPECT_GE(first.edition, 1);
    EXPECT_GT(first.issueDate, 0);
    EXPECT_EQ(first.safetyContour, 30.0);
    EXPECT_EQ(first.safetyDepth, 30.0);
    EXPECT_EQ(records[1].cellName, "AA4PELV1");
    EXPECT_EQ(records[1].atPoint, 0);
    EXPECT_EQ(records[1].positionText, "");
    EXPECT_EQ(records[1].compilationScale, 45000);
    EXPECT_EQ(records[1].displayedSafetyContour, 30.0) << "the approach cell has a 30 m contour";
    // Two datasets of one database: each names its coverage object.
    const GUID zero{};
    EXPECT_NE(std::memcmp(&first.coverageObject, &zero, sizeof zero), 0);
    EXPECT_NE(std::memcmp(&records[1].coverageObject, &zero, sizeof zero), 0);

    // At the own ship (not the centre): on screen, west of the harbour cell,
    // so the scene shows the approach cell there.
    const GeoPoint ship = DegPoint(58.9, 10.645);
    ASSERT_TRUE(view_.GetLegendData(&records, &ship, true, false));
    EXPECT_EQ(records[0].cellName, "AA4PELV1");
    EXPECT_EQ(records[0].positionText, "at own ship");
}

TEST_F(DemoLegend, PickReportAndLightModeAndFailures) {
    std::vector<TMapLegendData> records;
    ASSERT_TRUE(view_.GetLegendData(&records, nullptr, true, true));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].cellName, "AA5PELV1");
    EXPECT_EQ(records[0].positionText, "") << "pick report";
    const GUID zero{};
    EXPECT_EQ(std::memcmp(&records[0].coverageObject, &zero, sizeof zero), 0) << "not looked up for one record";

    const GeoPoint sea = DegPoint(58.9, 11.5);
    EXPECT_FALSE(view_.GetLegendData(&records, &sea, true, true));
    EXPECT_TRUE(records.empty());

    // Light mode: header values only, no safety values.
    ASSERT_TRUE(view_.GetLegendData(&records, nullptr, false, false));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].cellName, "AA5PELV1");
    EXPECT_EQ(records[0].safetyContour, 0.0);
    EXPECT_EQ(records[0].positionText, "");
    EXPECT_GT(records[0].updateIssueDate, 0);

    // Without a chart manager nothing is filled; without an output nothing changes.
    view_.owner = nullptr;
    EXPECT_FALSE(view_.GetLegendData(&records, nullptr, true, false));
    EXPECT_FALSE(view_.GetLegendData(nullptr, nullptr, true, false));
}

TEST(LegendWithoutScene, NoDisplayListLeavesTheListAlone) {
    MapView view;
    std::vector<TMapLegendData> records(3);
    EXPECT_FALSE(view.GetLegendData(&records, nullptr, true, false));
    EXPECT_EQ(records.size(), 3u);
}

}  // namespace
}  // namespace viewtest
