// The chart status after a drawing: band hints, the better ENC, the status
// code with its alerts, the date range, the not-up-to-date texts and the
// brightness against its calibrated level.
#include <gtest/gtest.h>

#include "display/chart_status.h"

namespace {

using display::BandChart;
using display::ChartStatusInput;

TEST(ChartStatus, BandHintsAndSuppressedPaperCharts) {
    std::array<BandChart, 8> bands{};
    EXPECT_EQ(display::BandHints(bands)[0], "---");
    bands[3] = {true, true, 50000};
    bands[4] = {true, false, 25000};
    bands[5] = {true, false, 24999};
    auto hints = display::BandHints(bands);
    EXPECT_EQ(hints[3], "ENC 1:50000");
    EXPECT_EQ(hints[4], "Non-ENC 1:25000 supressed by ENC!");
    EXPECT_EQ(hints[5], "Non-ENC 1:24999");  // band 4 above it is no ENC
    bands[4].scale = 24999;
    EXPECT_EQ(display::BandHints(bands)[4], "Non-ENC 1:24999");
    // Below the coastal band a paper chart is never marked.
    bands[2] = {true, true, 200000};
    bands[3] = {true, false, 150000};
    EXPECT_EQ(display::BandHints(bands)[3], "Non-ENC 1:150000");
}

TEST(ChartStatus, MostDetailedEncDecidesAndTheCodeFollowsItsOrder) {
    ChartStatusInput in;
    EXPECT_EQ(display::EvaluateChartStatus(in).code, 5);  // no chart anywhere
    in.bands[3] = {true, true, 50000};
    in.bands[4] = {true, true, 22000};
    in.displayedBand = 3;
    auto s = display::EvaluateChartStatus(in);
    EXPECT_TRUE(s.betterEncAvailable);
    EXPECT_EQ(s.bestEncScale, 22000u);
    EXPECT_EQ(s.code, 3);
    in.displayedBand = 4;
    EXPECT_EQ(display::EvaluateChartStatus(in).code, 0);
    in.auxValue = true;
    EXPECT_EQ(display::EvaluateChartStatus(in).code, 7);
    in.presentationMode = true;
    EXPECT_EQ(display::EvaluateChartStatus(in).code, 2);
    in.nonEncDisplayed = true;
    EXPECT_EQ(display::EvaluateChartStatus(in).code, 1);

    const auto alerts1 = display::StatusAlerts(1);
    EXPECT_TRUE(alerts1[0].raised);
    EXPECT_EQ(alerts1[0].key, 2026);
    EXPECT_EQ(alerts1[0].code, 1026);
    EXPECT_FALSE(alerts1[1].raised);
    const auto alerts2 = display::StatusAlerts(2);
    EXPECT_FALSE(alerts2[0].raised);
    EXPECT_TRUE(alerts2[1].raised);
    EXPECT_EQ(alerts2[1].code, 1027);
}

TEST(ChartStatus, DateOutsideTheRangeOnlyInTheRangeModes) {
    ChartStatusInput in;
    in.now = 46000.75;
    in.firstDate = 45990;
    in.lastDate = 46000;
    EXPECT_FALSE(display::EvaluateChartStatus(in).dateOutsideRange);
    in.dateRangeMode = true;
    EXPECT_FALSE(display::EvaluateChartStatus(in).dateOutsideRange);  // today is the last day
    in.lastDate = 45999;
    EXPECT_TRUE(display::EvaluateChartStatus(in).dateOutsideRange);
    in.firstDate = 46001;
    in.lastDate = 46010;
    EXPECT_TRUE(display::EvaluateChartStatus(in).dateOutsideRange);
}

TEST(ChartStatus, NoticeStatesChangeOnlyWhenSomethingDiffers) {
    display::OrdNoticeStates states;
    ChartStatusInput in;
    in.outdatedCount = 1;
    in.outdatedCells = "AA5PELV1";
    in.nonEncDisplayed = true;
    auto s = display::EvaluateChartStatus(in);
    EXPECT_TRUE(display::ApplyChartStatus(in, s, states));
    EXPECT_EQ(states.notUpToDateText,
              "SSE 27 - ENC AA5PELV1 is not up to date. MUST NOT be used for Primary NAVIGATION");
    EXPECT_TRUE(states.encNotUpToDate);
    EXPECT_TRUE(states.nonEncData);
    EXPECT_FALSE(display::ApplyChartStatus(in, s, states));
    in.outdatedCount = 2;
    in.outdatedCells = "AA5PELV1,AA4PELV1";
    EXPECT_TRUE(display::ApplyChartStatus(in, s, states));
    EXPECT_EQ(states.notUpToDateHint.substr(0, 50), "SSE 27 - ENCs AA5PELV1,AA4PELV1 are not up to date");
    in.outdatedCount = 0;
    display::ApplyChartStatus(in, s, states);
    EXPECT_TRUE(states.notUpToDateText.empty());
    EXPECT_FALSE(states.notUpToDateHint.empty());  // kept: shown only with the text
    // Chart information not up to date, and overlapping charts.
    EXPECT_FALSE(states.chartInfoNotUpToDate);
    EXPECT_FALSE(states.overlap);
    in.chartInfoCount = 1;
    in.auxValue = true;
    EXPECT_TRUE(display::ApplyChartStatus(in, s, states));
    EXPECT_TRUE(states.chartInfoNotUpToDate);
    EXPECT_TRUE(states.overlap);
    in.chartInfoCount = 0;
    in.auxValue = false;
    EXPECT_TRUE(display::ApplyChartStatus(in, s, states));
    EXPECT_FALSE(states.chartInfoNotUpToDate || states.overlap);
}

TEST(ChartStatus, BrightnessAgainstTheCalibratedLevel) {
    display::OrdNoticeStates states;
    const std::array<int, 3> calibrated{200, 120, 40};
    EXPECT_TRUE(display::ApplyBrightness(220, calibrated, 0, states));
    EXPECT_TRUE(states.brightnessAbove);
    EXPECT_FALSE(states.brightnessBelow);
    EXPECT_TRUE(display::ApplyBrightness(200, calibrated, 0, states));
    EXPECT_FALSE(states.brightnessAbove || states.brightnessBelow);
    EXPECT_TRUE(display::ApplyBrightness(30, calibrated, 1, states));
    EXPECT_TRUE(states.brightnessBelow);
    EXPECT_TRUE(display::ApplyBrightness(30, calibrated, 7, states));
    EXPECT_FALSE(states.brightnessAbove || states.brightnessBelow);
}

}  // namespace
