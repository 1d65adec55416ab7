#include <gtest/gtest.h>

#include <vector>

#include "bridge/autopilot_panel.h"

namespace bridge {
namespace {

struct AutopilotPanelTest : ::testing::Test {
    PilotValues values;
    std::vector<std::pair<unsigned, float>> sent;
    AutopilotPanel panel{values, [this](unsigned k, float v) { sent.emplace_back(k, v); }};
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) panel.Tick100();
    }
};

TEST_F(AutopilotPanelTest, SetCourseWrapsRoundNorth) {
    struct Case {
        float course;
        int knob;
        float expected;
    } cases[] = {{355, 8, 3}, {2, -5, 357}, {180, 0, 180}};
    for (const Case& c : cases) {
        values.course = c.course;
        panel.courseCountdown = 3;  // armed
        panel.SetKnob(c.knob);
        EXPECT_EQ(values.setCourse, c.expected) << c.course << " " << c.knob;
    }
}

TEST_F(AutopilotPanelTest, FirstChangeOnlyArmsThenSendsTwiceAfterSevenTicks) {
    values.course = 90;
    panel.SetKnob(1);  // countdown was 0: arms only
    EXPECT_EQ(values.setCourse, -1);
    panel.SetKnob(2);
    EXPECT_EQ(values.setCourse, 92);
    Ticks(6);
    EXPECT_TRUE(sent.empty());
    Ticks(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(2u, 92.0f));
    EXPECT_EQ(panel.knob, 0);
    EXPECT_EQ(panel.courseDigits, PilotDigits::kAlert);
    // Setting the knob back re-armed the countdown: the course goes once more.
    Ticks(7);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].second, 92.0f);  // reported course unchanged: the knob's 0 keeps it
    Ticks(20);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_FALSE(panel.coursePending);
}

TEST_F(AutopilotPanelTest, HeldLampSendsOnlyAfterRelease) {
    values.course = 10;
    panel.courseCountdown = 1;
    panel.LampDown(+1);
    for (int t = 0; t < 20; ++t) {  // two seconds held
        panel.Tick100();
        if (t % 4 == 3) panel.LampRepeat(+1);
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(panel.knob, 6);  // one at the press, five repeats
    panel.LampUp();
    Ticks(7);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, 16.0f);
}

TEST_F(AutopilotPanelTest, RateOfTurnSlideAndOrders) {
    panel.visible = true;
    panel.SetSlider(12);
    EXPECT_EQ(values.setRot, 12);
    panel.RotOrdered(30);  // ignored while the operator slides
    EXPECT_EQ(panel.slider, 12);
    panel.SlideFinished();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(3u, 12.0f));
    Ticks(20);  // countdown runs out below 0
    panel.RotOrdered(25.7f);
    EXPECT_EQ(panel.slider, 25);
    EXPECT_EQ(values.setRot, 25);
    EXPECT_EQ(sent.size(), 1u);  // an order from the autopilot is not sent back
}

TEST(AutopilotPanelScale, SliderTicksFromTheMaximumRate) {
    struct Case {
        int setting, maximum, major, minor;
    } cases[] = {{2, 20, 3, 1}, {4, 40, 5, 1}, {5, 50, 6, 1}, {7, 70, 3, 2}, {9, 90, 4, 2},
                 {10, 100, 3, 4}, {35, 100, 3, 4}, {1, 20, 3, 1}, {3, 30, 4, 1}};
    for (const Case& c : cases) {
        const auto s = AutopilotPanel::ScaleFor(c.setting);
        EXPECT_EQ(s.maximum, c.maximum) << c.setting;
        EXPECT_EQ(s.majorTicks, c.major) << c.setting;
        EXPECT_EQ(s.minorTicks, c.minor) << c.setting;
    }
}

}  // namespace
}  // namespace bridge
