// The tide window's data: graph series, values, day rows, safe windows.

#include <gtest/gtest.h>

#include "tides/tide_test_support.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/win/ole_date.h"
#include "tides/tt_data.h"
#include "tides/tt_manager.h"

namespace tides {
namespace {

using testing::At;

class TideData : public ::testing::Test {
protected:
    TideData() : manager_([] { return std::unique_ptr<tide::TotalTideServer>(); }), data_(manager_) {
        manager_.SetTimeBase(TTTimeBase::kUtc);
    }
    // A tide series of (minutes from the origin, height).
    void Series(std::initializer_list<std::pair<double, double>> points) {
        data_.stationNumber = "1";
        data_.tideStation = true;
        data_.graph.clear();
        for (auto [minutes, y] : points) data_.graph.push_back({minutes / 1440.0, y, 0.0});
        data_.xExtent = data_.graph.back().x;
    }
    TTManager manager_;
    TTData data_;
};

TEST_F(TideData, GraphRangesAndEventsAtSampleTimes) {
    data_.tideStation = true;
    double t0 = At(2026, 3, 5, 0);
    for (int i = 0; i <= 4; ++i) data_.tidePrediction.heights.push_back({t0 + i / 24.0, 0.5 + i});
    TTTideEvent hw;
    hw.type = 1;
    hw.time = t0 + 4 / 24.0;  // at the last sample
    hw.height = 4.5;
    data_.tidePrediction.events.push_back(hw);
    hw.time = t0 + 5 / 24.0;  // beyond the samples: left out
    data_.tidePrediction.events.push_back(hw);
    data_.UpdateGraphData();
    EXPECT_EQ(data_.origin, t0);
    EXPECT_DOUBLE_EQ(data_.maxY, 4.5);
    EXPECT_DOUBLE_EQ(data_.minY, 0.1);
    EXPECT_EQ(data_.graph.size(), 5u);  // the high water repeats the last sample
    // Rates all negative: the range still reaches 0.
    data_.tideStation = false;
    data_.streamPrediction.rates = {{t0, -1.0, 200}, {t0 + 0.1, -2.0, 210}};
    data_.UpdateGraphData();
    EXPECT_EQ(data_.maxY, 0.0);
}

TEST_F(TideData, ValuesAndDirectionsAlongTheCurve) {
    data_.graph = {{0.0, 1.0, 350.0}, {1.0, 3.0, 10.0}, {2.0, 3.0, 350.0}};
    double v = 0;
    struct Case {
        double x;
        bool ok;
        double value, direction;
    } cases[] = {{0.0, true, 1.0, 350.0}, {0.5, true, 2.0, 0.0}, {1.25, true, 3.0, 5.0},
                 {2.0, true, 3.0, 350.0}, {-0.01, false, 0, 0},  {2.01, false, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(data_.GetValueAt(c.x, &v), c.ok) << c.x;
        if (c.ok) { EXPECT_NEAR(v, c.value, 1e-9) << c.x; }
        EXPECT_EQ(data_.GetDirectionAt(c.x, &v), c.ok) << c.x;
        if (c.ok) { EXPECT_NEAR(v, c.direction, 1e-9) << c.x; }
    }
    data_.graph.resize(1);
    EXPECT_FALSE(data_.GetValueAt(0.0, &v));
}

TEST_F(TideData, SafeWindowsCrossingsAndTexts) {
    // 10:00 1.8 m, 10:05 2.2 m ... 16:00 2.1 m, 16:05 1.9 m, minimum 2.0.
    Series({{0, 1.0}, {600, 1.8}, {605, 2.2}, {900, 3.0}, {960, 2.1}, {965, 1.9}, {1440, 1.0}});
    data_.origin = At(2026, 3, 5, 0);
    ASSERT_TRUE(data_.UpdateTideSafe(2.0, 0.0));
    ASSERT_EQ(data_.GetSafeIntervalCount(), 1u);
    const TTSafeInterval& w = data_.safeIntervals[0];
    EXPECT_NEAR(w.start, At(2026, 3, 5, 10, 2, 30), 1e-8);
    EXPECT_NEAR(w.end, At(2026, 3, 5, 16, 1, 30), 1e-8);
    std::string from, to, duration;
    ASSERT_TRUE(data_.GetSafeIntervalStrings(0, &from, &to, &duration));
    EXPECT_EQ(from, "05.03  10:02");
    EXPECT_EQ(to, "05.03  16:01");
    EXPECT_EQ(duration, "5:59");
    EXPECT_FALSE(data_.GetSafeIntervalStrings(1, &from, &to, &duration));
    EXPECT_EQ(from + to + duration, "");

    struct Case {
        double m, M;
        size_t windows;
    } cases[] = {
        {0.0, 0.0, 1},  // no limits: the whole series
        {2.0, 2.0, 0},  // equal limits: nothing is safe
        {0.5, 0.0, 1},  // below the lowest tide
        {3.5, 0.0, 0},  // above the highest
        {1.0, 0.0, 1},  // exactly the lowest: safe from the instant it rises above it
        {2.0, 2.5, 2},  // up through 2.0 to 2.5, down from 2.5 to 2.0
        {0.2, 8.0, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(data_.UpdateTideSafe(c.m, c.M));
        EXPECT_EQ(data_.GetSafeIntervalCount(), c.windows) << c.m << " " << c.M;
    }
    ASSERT_TRUE(data_.UpdateTideSafe(0.0, 0.0));
    ASSERT_TRUE(data_.GetSafeIntervalStrings(0, &from, &to, &duration));
    EXPECT_EQ(from, "...");
    EXPECT_EQ(to, "...");
    EXPECT_EQ(duration, "24:00");
}

TEST_F(TideData, SafeWindowTextsKeepExactMinutes) {
    // Every start at a whole minute of a day, each window 5 h 07 min long: a
    // date-time that lands a hair below its minute must not show the one before.
    const double day = At(2026, 3, 5, 0);
    TTTimeBase utc;
    utc.timeBase = TTTimeBase::kUtc;
    std::string from, to, duration;
    int wrong = 0;
    for (int m = 0; m < 1440; ++m) {
        TTSafeInterval w;
        w.start = day + m / 1440.0;
        w.end = w.start + (5 * 60 + 7) / 1440.0;
        w.GetStrings(utc, &from, &to, &duration, 0, 0);
        char expected[32];
        std::snprintf(expected, sizeof expected, "05.03  %02d:%02d", m / 60, m % 60);
        if (duration != "5:07" || from != expected) {
            if (++wrong <= 3) ADD_FAILURE() << m << ": " << from << " " << duration;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TideData, GraphMarksAHeightAtTheLimitUnsafeLikeTheWindows) {
    // The curve touches the minimum and leaves it: the graph gets its
    // crossing points exactly where the windows change.
    Series({{0, 1.0}, {60, 2.0}, {120, 3.0}});
    data_.minimumSafeHeight = 2.0;
    data_.maximumHeight = 0.0;
    std::vector<TTGraphData> out;
    data_.GetGraphDataWithLimits(&out, 0);
    // 1.0 -> 2.0 stays unsafe (2.0 is not above 2.0); 2.0 -> 3.0 becomes safe.
    ASSERT_GT(out.size(), 3u);
    bool crossingAfterTouch = false;
    for (const TTGraphData& p : out)
        if (p.x > 60 / 1440.0 && p.x < 120 / 1440.0) crossingAfterTouch = true;
    EXPECT_TRUE(crossingAfterTouch);
    ASSERT_TRUE(data_.UpdateTideSafe(2.0, 0.0));
    ASSERT_EQ(data_.GetSafeIntervalCount(), 1u);
    EXPECT_NEAR(data_.safeIntervals[0].start, data_.origin + 60 / 1440.0, 1e-12);
    // With days = 1 hour a crossing at the hour is kept, a sample there not.
    data_.GetGraphDataWithLimits(&out, 60 / 1440.0);
    for (const TTGraphData& p : out) EXPECT_LE(p.x, 60 / 1440.0 + 1e-12);
}

TEST_F(TideData, StreamStationHasNoSafeWindowsAndErrorsAreLogged) {
    EXPECT_FALSE(data_.UpdateTideSafe(1.0, 0.0));
    EXPECT_NE(data_.errors.back().find("no station is selected"), std::string::npos);
    data_.stationNumber = "1";
    EXPECT_FALSE(data_.UpdateTideSafe(1.0, 0.0));
    EXPECT_NE(data_.errors.back().find("no prediction data is present"), std::string::npos);
    Series({{0, 1.0}, {60, 2.0}});
    data_.tideStation = false;
    EXPECT_TRUE(data_.UpdateTideSafe(1.5, 0.0));
    EXPECT_TRUE(data_.safeIntervals.empty());
    EXPECT_EQ(data_.minimumSafeHeight, 0.0);  // not stored for a stream

    data_.errors.assign(201, "e");
    data_.AddError("last");
    EXPECT_EQ(data_.errors.size(), 102u);
    EXPECT_EQ(data_.errors.back().substr(data_.errors.back().size() - 5), " last");

    EXPECT_TRUE(data_.SelectStation("", 0));
    EXPECT_TRUE(data_.stationNumber.empty());
    EXPECT_FALSE(data_.UpdateStationData(At(2026, 3, 5, 0)));
    EXPECT_NE(
        data_.errors.back().find("TTData::UpdateStationData could not update prediction data, no station is selected"),
        std::string::npos);
}

TEST(TideDataOverServer, SevenDaysOfPredictionsRowsAndWindows) {
    TTManager m(testing::DemoServer);
    m.Start(nullptr);
    ASSERT_TRUE(m.available());
    m.SetTimeBase(TTTimeBase::kUtc);
    TTData data(m);
    EXPECT_FALSE(data.SelectStation("77", 0));
    EXPECT_NE(data.errors.back().find("TTManager::GetStation: No match found for station number '77'"),
              std::string::npos);
    EXPECT_TRUE(data.stationNumber.empty());
    double start = At(2026, 3, 5, 0);
    ASSERT_TRUE(data.SelectStation("0", start));
    ASSERT_TRUE(data.UpdateStationData(start));
    EXPECT_EQ(data.station.name, "Viker");
    EXPECT_NEAR(data.xExtent, 7.0, 1e-9);
    std::vector<TTHWLWStrings> rows;
    ASSERT_TRUE(data.GetHWLWStrings(&rows));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].date, "05.03.2026");
    EXPECT_FALSE(rows[0].hw1Time.empty());
    EXPECT_FALSE(rows[0].lw1Height.empty());
    // A minimum between low and high water: about two windows a day.
    double mid = (data.maxY + data.minY) / 2;
    ASSERT_TRUE(data.UpdateTideSafe(mid, 0.0));
    EXPECT_GE(data.GetSafeIntervalCount(), 10u);
    EXPECT_LE(data.GetSafeIntervalCount(), 16u);
    double v = 0;
    for (const TTSafeInterval& w : data.safeIntervals) {
        ASSERT_TRUE(data.GetValueAt(w.start - data.origin + 1.0 / 1440, &v));
        EXPECT_GT(v, mid);
    }

    ASSERT_TRUE(data.SelectStation("4", start));
    ASSERT_TRUE(data.UpdateStationData(start));
    std::vector<TTEbbFloodStrings> ebb;
    ASSERT_TRUE(data.GetEbbFloodStrings(&ebb));
    ASSERT_EQ(ebb.size(), 7u);
    EXPECT_GE(ebb[1].slackTimes.size(), 3u);
    EXPECT_EQ(ebb[1].maxTimes.size(), ebb[1].maxRates.size());
}

}  // namespace
}  // namespace tides
