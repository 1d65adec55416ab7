#include <gtest/gtest.h>

#include "display/zoom_control.h"

using namespace display;

namespace {

struct FakeViews : ZoomViews {
    bool ready = true;
    bool mainOk = true;
    bool miniOk = true;
    double heightNm = 6;
    std::vector<std::pair<double, uint32_t>> main;
    std::vector<double> mini;
    bool Ready() const override { return ready; }
    bool SetMainScale(double scale, uint32_t query) override {
        main.emplace_back(scale, query);
        return mainOk;
    }
    bool SetMiniScale(double scale) override {
        mini.push_back(scale);
        return miniOk;
    }
    double VisibleHeightNm() override { return heightNm; }
};

chart::view::TMapViewScaleLevel Level(int32_t band, uint32_t scale, bool hasData, bool world, bool enc) {
    chart::view::TMapViewScaleLevel l;
    l.band = band;
    l.scale = scale;
    l.hasData = hasData;
    l.productChart = world;
    l.primary = enc;
    return l;
}

}  // namespace

TEST(ZoomSteps, LadderAndMiniCoupling) {
    EXPECT_EQ(ZoomStepScales[0], 1500);
    EXPECT_EQ(ZoomStepScales[20], 100000000);
    const std::pair<int, int> mini[] = {{0, 8}, {6, 14}, {7, 14}, {8, 15}, {9, 16}, {11, 16},
                                        {12, 17}, {14, 17}, {15, 18}, {16, 20}, {20, 20}};
    for (auto [step, expected] : mini) EXPECT_EQ(MiniZoomStepOf(step), expected) << step;
    EXPECT_EQ(ZoomStepAtOrAbove(30000), 7);
    EXPECT_EQ(ZoomStepAtOrAbove(30001), 8);
    EXPECT_EQ(ZoomStepAtOrAbove(5e8), 20);
    EXPECT_EQ(ZoomStepAtOrAbove(5e7, 18), 18);
    EXPECT_EQ(kUsageBandButtons[0].presetStep, 18);
    EXPECT_EQ(kUsageBandButtons[0].markedStep, 17);
}

TEST(ZoomControlApply, OutOfRangeStepIsClampedAndNothingApplied) {
    FakeViews views;
    ZoomControl z;
    z.ZoomStep = 21;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(z.ZoomStep, 20);
    z.ZoomStep = -1;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(z.ZoomStep, 0);
    EXPECT_TRUE(views.main.empty());
    EXPECT_TRUE(views.mini.empty());
}

TEST(ZoomControlApply, MainAndMiniScalesFollowTheSteps) {
    FakeViews views;
    ZoomControl z;
    z.ZoomStep = 7;
    z.ApplyZoomLevel(views, false);
    ASSERT_EQ(views.main.size(), 1u);
    EXPECT_EQ(views.main[0].first, 30000);
    EXPECT_EQ(views.main[0].second, 0u);
    ASSERT_EQ(views.mini.size(), 1u);
    EXPECT_EQ(views.mini[0], 500000);
    // The same mini scale again is not re-applied.
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(views.mini.size(), 1u);
    z.ZoomStep = 16;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(views.mini.back(), 100000000);

    z.MiniMapFollowsZoom = false;
    z.MiniZoomStep = 19;
    z.ApplyMiniMapZoom(views);
    EXPECT_EQ(z.MiniZoomStep, 17);
}

TEST(ZoomControlApply, KeepingBandDataPassesTheBandScaleBelowStep14) {
    FakeViews views;
    ZoomControl z;
    z.BandZoomStep = 10;
    z.ZoomStep = 8;
    z.ApplyZoomLevel(views, true);
    EXPECT_EQ(views.main.back().second, 100000u);
    z.ZoomStep = 14;
    z.ApplyZoomLevel(views, true);
    EXPECT_EQ(views.main.back().second, 0u);
    z.ZoomStep = 10;  // the band's own scale
    z.ApplyZoomLevel(views, true);
    EXPECT_EQ(views.main.back().second, 0u);
}

TEST(ZoomControlApply, RadarRangeFillsHalfTheChartHeight) {
    FakeViews views;
    ZoomControl z;
    z.RadarOrientation = z.RadarRangePending = z.AutoFollow = true;
    z.RadarRangeScale = 3;
    z.LastScale = 30000;
    z.ZoomStep = 2;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(views.main.back().first, 30000);
    EXPECT_EQ(z.ZoomStep, 7);
    EXPECT_FALSE(z.RadarRangePending);

    z.RadarRangePending = true;
    z.RadarRangeScale = 0;  // taken as 1 NM
    z.LastScale = 1e9;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(z.ZoomStep, 18);
    EXPECT_EQ(z.RadarRangeScale, 1.0f);
    EXPECT_NEAR(views.main.back().first, 2e9 / 6, 1);

    // An unknown chart height keeps the step instead of dividing by zero.
    views.heightNm = 0;
    z.RadarRangePending = true;
    z.ZoomStep = 9;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(z.ZoomStep, 9);
    EXPECT_EQ(views.main.back().first, 75000);
}

TEST(ZoomControlApply, FailuresShowTheirMessageAndKeepTheStep) {
    FakeViews views;
    views.mainOk = views.miniOk = false;
    ZoomControl z;
    std::vector<int> messages;
    z.showMessage = [&](int n) { messages.push_back(n); };
    z.ZoomStep = 5;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(messages, (std::vector<int>{110, 109}));
    EXPECT_EQ(z.ZoomStep, 5);
}

TEST(ZoomControlApply, Int1PushesAgainWhenCrossingStep13) {
    FakeViews views;
    ZoomControl z;
    int pushes = 0;
    z.pushDisplaySettings = [&] { ++pushes; };
    z.ZoomStepAtLastPush = 12;
    z.ZoomStep = 13;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(pushes, 0);  // S-52
    z.PresentationMode = 1;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(pushes, 1);
    z.ZoomStep = 11;
    z.ApplyZoomLevel(views, false);
    EXPECT_EQ(pushes, 1);
}

TEST(ZoomControlApply, FrameAroundTheCursorWhenZoomingIn) {
    FakeViews views;
    ZoomControl z;
    z.BoxWidth = 1000;
    z.BoxHeight = 600;
    z.CentreX = 500;
    z.CentreY = 300;
    z.CursorX = 200;
    z.CursorY = 100;
    z.LastScale = 50000;
    z.ZoomFramePending = true;
    z.ZoomStep = 7;
    z.ApplyZoomLevel(views, false);
    ASSERT_TRUE(z.frame);
    EXPECT_TRUE(z.frame->zoomIn);
    EXPECT_FALSE(z.frame->cornerLines);
    // half width 1000 * 0.6 * 0.5 = 300, half height 300 * 600 / 1000 = 180
    EXPECT_EQ(z.frame->left, -100);
    EXPECT_EQ(z.frame->right, 500);
    EXPECT_EQ(z.frame->top, -80);
    EXPECT_EQ(z.frame->bottom, 280);

    z.ZoomStep = 10;  // zooming out: at the centre, with corner lines
    z.ApplyZoomLevel(views, false);
    EXPECT_FALSE(z.frame->zoomIn);
    EXPECT_TRUE(z.frame->cornerLines);
    EXPECT_EQ(z.frame->left, 500 - 250);
}

TEST(ZoomControlBands, WorldDataAloneFillsNoGapBetweenRealCharts) {
    ZoomControl z;
    const std::vector<chart::view::TMapViewScaleLevel> bands = {
        Level(1, 3000000, true, true, false), Level(2, 500000, true, false, true), Level(3, 200000, true, true, false),
        Level(5, 22000, true, false, true)};
    z.UpdateChartScaleButtons(&bands, {}, 50000);
    EXPECT_TRUE(z.BandAvailable[1]);
    EXPECT_TRUE(z.BandAvailable[2]);
    EXPECT_FALSE(z.BandAvailable[3]);
    EXPECT_FALSE(z.BandAvailable[4]);
    EXPECT_TRUE(z.BandAvailable[5]);
    EXPECT_EQ(z.BandImage[2], 28);
    EXPECT_EQ(z.BandImage[3], 11);
    EXPECT_EQ(z.LastAvailableBand, 5);
}

TEST(ZoomControlBands, BandInUseFollowsTheDisplayedScale) {
    struct Case {
        double scale;
        int32_t band;
        int32_t step;
    };
    const std::vector<chart::view::TMapViewScaleLevel> bands = {Level(3, 90000, true, false, true),
                                                                Level(4, 22000, true, false, true)};
    const LegendBandRow legend[] = {{false, 3, true}, {true, 4, true}};
    const Case cases[] = {{50000, 4, 10}, {60000, 3, 13}, {300000, 0, 17}};
    for (const Case& k : cases) {
        ZoomControl z;
        z.UpdateChartScaleButtons(&bands, legend, k.scale);
        EXPECT_EQ(z.CurrentBand, k.band) << k.scale;
        EXPECT_EQ(z.BandZoomStep, k.step) << k.scale;
        EXPECT_TRUE(z.EncShown);
        EXPECT_FALSE(z.NonEncShown);
    }
}

TEST(ZoomControlBands, NoListMarksGlobal) {
    ZoomControl z;
    z.BandAvailable.fill(true);
    z.CurrentBand = 5;
    z.UpdateChartScaleButtons(nullptr, {}, 20000);
    for (bool b : z.BandAvailable) EXPECT_FALSE(b);
    EXPECT_EQ(z.CurrentBand, 0);
    EXPECT_EQ(z.BandZoomStep, 17);
}

TEST(ZoomControlBands, BandButtonSetsItsPresetStep) {
    FakeViews views;
    ZoomControl z;
    z.SelectBand(views, 0);
    EXPECT_EQ(z.ZoomStep, 18);
    EXPECT_EQ(views.main.back().first, 20000000);
    z.SelectBand(views, 6);
    EXPECT_EQ(views.main.back().first, 10000);
}
