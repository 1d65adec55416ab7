// The period lists of the chart-settings panel: item texts from the
// language words, and the dates each period stores, moving with the day.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "display/chart_settings_periods.h"
#include "display/display_times.h"
#include "display/map_config.h"
#include "platform/chartkernel/variant.h"

namespace {

namespace ck = chartkernel;

TEST(ChartSettingsPeriods, ItemTexts) {
    display::PeriodWords words;
    auto ahead = display::DateDependentItems(words);
    EXPECT_EQ(ahead[0], "today");
    EXPECT_EQ(ahead[1], "1 day ahead");
    EXPECT_EQ(ahead[2], "2 days ahead");
    EXPECT_EQ(ahead[6], "1 week ahead");
    EXPECT_EQ(ahead[8], "1 month ahead");
    EXPECT_EQ(ahead[9], "route date range");
    const auto back = display::UpdateReviewItems(words);
    EXPECT_EQ(back[0], "off");
    EXPECT_EQ(back[4], "3 weeks back");
    EXPECT_EQ(back[9], "1 year back");
    EXPECT_EQ(back[10], "custom date range");
    words.days = "Tage";
    ahead = display::DateDependentItems(words);
    EXPECT_EQ(ahead[2], "2 Tage ahead");
    EXPECT_EQ(ahead[5], "5 Tage ahead");
    EXPECT_EQ(ahead[1], "1 day ahead");
    // From a language file: a missing key keeps the built-in word.
    const auto german = display::PeriodWordsFrom([](const char* key) {
        return std::string(key) == "27t2" ? "voraus" : std::string(key) == "27t6" ? "Tage" : std::string();
    });
    EXPECT_EQ(display::DateDependentItems(german)[3], "3 Tage voraus");
    EXPECT_EQ(display::DateDependentItems(german)[0], "today");
}

TEST(ChartSettingsPeriods, DatesOfThePeriods) {
    const double march1 = ck::OleDateFromCivil(2011, 3, 1, 15);
    auto p = display::DateDependentPeriod(6, march1, std::nullopt);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->start, ck::OleDateFromCivil(2011, 3, 1));
    EXPECT_EQ(p->stop, ck::OleDateFromCivil(2011, 3, 8));
    EXPECT_EQ(display::DateDependentPeriod(8, march1, std::nullopt)->stop, ck::OleDateFromCivil(2011, 3, 31));
    EXPECT_FALSE(display::DateDependentPeriod(10, march1, std::nullopt));
    // The routes' span, or today without one.
    EXPECT_EQ(display::DateDependentPeriod(9, march1, std::nullopt)->stop, ck::OleDateFromCivil(2011, 3, 1));
    const display::DayRange span{ck::OleDateFromCivil(2011, 3, 4, 6), ck::OleDateFromCivil(2011, 3, 9, 20)};
    EXPECT_EQ(display::DateDependentPeriod(9, march1, span)->stop, ck::OleDateFromCivil(2011, 3, 9));
    const double march22 = ck::OleDateFromCivil(2011, 3, 22, 8);
    EXPECT_EQ(display::UpdateReviewPeriod(4, march22)->start, ck::OleDateFromCivil(2011, 3, 1));
    EXPECT_EQ(display::UpdateReviewPeriod(4, march22)->stop, ck::OleDateFromCivil(2011, 3, 22));
    EXPECT_FALSE(display::UpdateReviewPeriod(0, march22));
    EXPECT_FALSE(display::UpdateReviewPeriod(10, march22));
}

TEST(ChartSettingsPeriods, StoredDatesFollowTheDayOnlyWhenTheyMove) {
    display::TMapConfig config;
    config.SetInt(display::cfg::kDateDepIndex, 1);
    config.SetInt(display::cfg::kUpdRevIndex, 2);
    const double day = ck::OleDateFromCivil(2011, 3, 1, 10);
    auto u = display::UpdateDateDependentRange(config, day, std::nullopt);
    EXPECT_TRUE(u.changed);
    EXPECT_TRUE(u.dateDependentChanged);
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStop), ck::OleDateFromCivil(2011, 3, 2));
    EXPECT_EQ(config.GetDouble(display::cfg::kUpdRevDateStart), ck::OleDateFromCivil(2011, 2, 22));
    u = display::UpdateDateDependentRange(config, day + 0.5, std::nullopt);  // the same day
    EXPECT_FALSE(u.changed);
    // The custom range keeps the mariner's dates.
    config.SetInt(display::cfg::kDateDepIndex, 10);
    config.SetDouble(display::cfg::kDateDepDateStart, 40000);
    u = display::UpdateDateDependentRange(config, day + 3, std::nullopt);
    EXPECT_FALSE(u.dateDependentChanged);
    EXPECT_EQ(config.GetDouble(display::cfg::kDateDepDateStart), 40000);
}

TEST(ChartSettingsPeriods, DisplayNotRealTimeStretchesTheRangeToToday) {
    using display::cfg::kDateDepDateStart;
    using display::cfg::kDateDepDateStop;
    using display::cfg::kDateDepIndex;
    const double today = ck::OleDateFromCivil(2011, 3, 10, 14);
    const double day = std::floor(today);
    struct Case {
        int item;
        double start, stop;  // days from today
        std::optional<display::DayRange> route;
        bool extended;
        int itemAfter;
        double startAfter, stopAfter;
    } cases[] = {
        {10, 2, 5, std::nullopt, true, 10, 0, 5},     // starts later: the start comes back to today
        {10, -9, -3, std::nullopt, true, 10, -9, 0},  // ended before: the end moves to today
        {10, -1, 1, std::nullopt, true, 10, -1, 1},   // today inside: unchanged
        {9, 0, 0, display::DayRange{day - 20, day - 10}, true, 10, -20, 0},  // the route's span, then custom
        {9, 3, 4, std::nullopt, true, 10, 0, 4},
        {3, 2, 5, std::nullopt, false, 3, 2, 5},  // no range chosen: nothing
    };
    for (const Case& c : cases) {
        display::TMapConfig config;
        config.SetInt(kDateDepIndex, c.item);
        config.SetDouble(kDateDepDateStart, day + c.start);
        config.SetDouble(kDateDepDateStop, day + c.stop);
        EXPECT_EQ(display::ExtendViewingDateRange(config, today, c.route), c.extended) << c.item << " " << c.start;
        EXPECT_EQ(config.GetInt(kDateDepIndex), c.itemAfter);
        EXPECT_EQ(config.GetDouble(kDateDepDateStart), day + c.startAfter) << c.item << " " << c.start;
        EXPECT_EQ(config.GetDouble(kDateDepDateStop), day + c.stopAfter) << c.item << " " << c.start;
    }
}

}  // namespace

namespace {

// The views' display times: now in UTC, and the end of a period chosen
// beyond today at this time of day, else now plus the ship's zone.
TEST(DisplayTimes, NowAndTheEndOfTheChosenPeriod) {
    const double now = 46000.25;  // 06:00 UTC
    display::TMapConfig config;
    config.SetInt(display::cfg::kDateDepIndex, 0);  // today
    config.SetDouble(display::cfg::kDateDepDateStop, 46000);
    display::DisplayTimes t = display::DisplayTimesFor(now, config, -12);
    EXPECT_DOUBLE_EQ(t.first, now);
    EXPECT_DOUBLE_EQ(t.second, now - 2.0 / 24);
    config.SetInt(display::cfg::kDateDepIndex, 8);  // a month ahead
    config.SetDouble(display::cfg::kDateDepDateStop, 46030);
    t = display::DisplayTimesFor(now, config, -12);
    EXPECT_DOUBLE_EQ(t.first, now);
    EXPECT_DOUBLE_EQ(t.second, 46030.25);
}

}  // namespace
