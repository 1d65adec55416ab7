// The tide window's logic without a display: period, selection, caption,
// View buttons, time base and date navigation.

#include <gtest/gtest.h>

#include "tides/tide_test_support.h"

#include <cmath>

#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"
#include "tides/tt_window_model.h"

namespace tides {
namespace {

using testing::At;

class TideWindowModel : public ::testing::Test {
protected:
    TideWindowModel() : manager_(testing::DemoServer), model_(manager_, [this] { return now_; }) {}
    void SetUp() override {
        manager_.Start(nullptr);
        ASSERT_TRUE(manager_.available());
        manager_.SetTimeBase(TTTimeBase::kUtc);
    }
    TTManager manager_;
    TDateTime now_ = At(2026, 3, 5, 12, 30);
    TTTideWindowModel model_;
};

TEST_F(TideWindowModel, PeriodStartsOnWholeHoursBeforeNow) {
    EXPECT_EQ(model_.Caption(), "TotalTide <No port> (UTC)");
    ASSERT_TRUE(model_.SelectStation("0", false));
    EXPECT_NEAR(model_.periodStart, At(2026, 3, 5, 11), 1e-9);
    EXPECT_EQ(model_.dateSyncCountdown, 1);
    model_.daysShown = 3;
    ASSERT_TRUE(model_.SelectStation("0", false));
    EXPECT_NEAR(model_.periodStart, At(2026, 3, 5, 9), 1e-9);  // a multiple of 3 hours
    // Visible: the date shown stays, the time of day is the present one.
    model_.daysShown = 1;
    model_.ChangeDate(At(2026, 3, 8, 0), true);
    EXPECT_NEAR(model_.periodStart, At(2026, 3, 8, 11), 1e-9);
    TDateTime picker = 0;
    EXPECT_TRUE(model_.DateSyncTick(At(2026, 3, 5, 0), &picker));
    EXPECT_EQ(std::floor(picker), At(2026, 3, 8, 0));
    EXPECT_FALSE(model_.DateSyncTick(At(2026, 3, 5, 0), &picker));  // once only
}

TEST_F(TideWindowModel, CaptionButtonsAndPagesFollowTheStation) {
    ASSERT_TRUE(model_.SelectStation("0", false));
    EXPECT_EQ(model_.Caption(), "TotalTide tides at Viker (UTC)");
    TTPageButtons b = model_.PageButtons();
    EXPECT_EQ(b.groupHeight, 120);
    EXPECT_EQ(b.caption[TTPageButtons::kValues], "Heights");
    model_.page = TTPage::Safe;
    ASSERT_TRUE(model_.SelectStation("4", false));  // a stream has no safe page
    EXPECT_EQ(model_.page, TTPage::GraphStream);
    b = model_.PageButtons();
    EXPECT_FALSE(b.visible[TTPageButtons::kSafe]);
    EXPECT_EQ(b.caption[TTPageButtons::kHWLW], "Ebb / Flood");
    EXPECT_EQ(b.caption[TTPageButtons::kLevels], "Notes");
    EXPECT_EQ(model_.Caption(), "TotalTide tidal stream at Sundet (UTC)");
    // A tide station without heights: HW / LW and Levels only.
    model_.data.tideStation = true;
    model_.data.tideDetails.heightAvailable = false;
    b = model_.PageButtons();
    EXPECT_EQ(b.top[TTPageButtons::kHWLW], 21);
    EXPECT_EQ(b.top[TTPageButtons::kLevels], 40);
    EXPECT_EQ(b.groupHeight, 63);
    EXPECT_EQ(model_.PageOnShow(), TTPage::HWLW);

    manager_.SetTimeZone(-6);
    EXPECT_FALSE(model_.SetTimeBase(TTTimeBase::kUtc, false));  // already so
    ASSERT_TRUE(model_.SetTimeBase(TTTimeBase::kShip, false));
    EXPECT_EQ(model_.Caption(), "TotalTide tidal stream at Sundet (Ship time)");
    ASSERT_TRUE(model_.SetTimeBase(TTTimeBase::kLocal, false));
    EXPECT_EQ(model_.Caption(), "TotalTide tidal stream at Sundet (Time zone -0100)");
}

TEST_F(TideWindowModel, AnotherStationClearsTheMarkAndFailuresAreExplained) {
    ASSERT_TRUE(model_.SelectStation("0", false));
    model_.markTime = model_.periodStart + 0.5;
    ASSERT_TRUE(model_.SelectStation("0", false));
    EXPECT_NE(model_.markTime, 0);  // the same station keeps it
    ASSERT_TRUE(model_.SelectStation("1", false));
    EXPECT_EQ(model_.markTime, 0);
    EXPECT_FALSE(model_.SelectStation("", false));
    EXPECT_EQ(model_.lastErrorText.rfind("Could not update station data, reason: ", 0), 0u) << model_.lastErrorText;
    EXPECT_NE(model_.lastErrorText.find("no station is selected"), std::string::npos);
    // The axis labels: the hour, and the date on a new day.
    ASSERT_TRUE(model_.SelectStation("0", false));
    model_.lastLabelTime = 0;
    EXPECT_EQ(model_.AxisLabel(0), "11\n05.03");
    EXPECT_EQ(model_.AxisLabel(1.0 / 24), "12");
    EXPECT_EQ(model_.AxisLabel(13.0 / 24), "00\n06.03");
}

TEST(MinSafeTide, TypedTextsGiveTenthsCutNotRounded) {
    const struct {
        const char* text;
        int tenths;  // 0: no number yet
    } cases[] = {
        {"5,5", 55},      {"5.5 m", 55}, {" 5.5m ", 55}, {"2.3", 23}, {"0", 1},   {"25", 200}, {"12.36", 123},
        {"12.39 m", 123}, {"-3", 1},     {"", 0},        {".5", 0},   {",5", 0},  {"5,", 0},   {"5.", 50},
        {"m", 0},         {"abc", 0},    {"5.5.5", 0},   {"nan", 0},  {"inf", 0},
    };
    for (const auto& c : cases) {
        const auto got = MinSafeTenthsFromText(c.text);
        EXPECT_EQ(got.value_or(0), c.tenths) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace tides
