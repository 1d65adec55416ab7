// The period lists of the chart-settings panel: item texts from the
// language words, and the dates each period stores, moving with the day.
#include <gtest/gtest.h>

#include "display/chart_settings_periods.h"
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

}  // namespace
