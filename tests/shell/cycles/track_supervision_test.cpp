// Track control and its sensors: ten failing minutes stop track mode once,
// with the first lost sensor named; the low-speed pair by autopilot type;
// the stop and integrity countdowns; the slots whose data stopped.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/cycles/track_supervision.h"

namespace {

using cycles::SteeringSensorsLost;

TEST(TrackControlSupervision, TenFailingMinutesTellOnceWithTheFirstLostSensor) {
    cycles::TrackControlSupervision s;
    SteeringSensorsLost lost;
    lost.position1 = lost.position2 = true;
    for (int minute = 1; minute < 10; ++minute) EXPECT_EQ(s.Minute(true, lost), std::nullopt) << minute;
    EXPECT_EQ(s.Minute(true, lost), std::optional<std::string>("Position1 error"));
    // Later minutes do not show it again.
    EXPECT_EQ(s.Minute(true, lost), std::nullopt);
    EXPECT_EQ(s.Misses(), 11);
    // A good minute, or one not in settled track mode, starts the count again.
    EXPECT_EQ(s.Minute(true, {}), std::nullopt);
    EXPECT_EQ(s.Misses(), 0);
    for (int minute = 0; minute < 5; ++minute) s.Minute(true, lost);
    s.Minute(false, lost);
    EXPECT_EQ(s.Misses(), 0);
}

TEST(TrackControlSupervision, FailureTextsInOrder) {
    SteeringSensorsLost lost;
    EXPECT_EQ(cycles::TrackControlFailureText(lost), "10 min. missing sensor data timeout");
    lost.monitor = true;
    EXPECT_EQ(cycles::TrackControlFailureText(lost), "Monitor error");
    lost.log = true;
    EXPECT_EQ(cycles::TrackControlFailureText(lost), "Log error");
    lost.heading2 = true;
    EXPECT_EQ(cycles::TrackControlFailureText(lost), "Heading2 error");
    lost.heading1 = true;
    EXPECT_EQ(cycles::TrackControlFailureText(lost), "Heading1 error");
    lost.position2 = true;
    EXPECT_EQ(cycles::TrackControlFailureText(lost), "Position2 error");
}

TEST(TrackControlSupervision, LowSpeedPairAndState) {
    struct Case {
        int type;
        bool settled;
        double sog, minimum;
        int key, code;
        bool raise;
    } cases[] = {
        {0, true, 2.0, 3.0, 1277, 277, true},  {1, true, -2.0, 3.0, 1277, 277, true},
        {1, true, 3.0, 3.0, 1277, 277, false}, {0, false, 1.0, 3.0, 1277, 277, false},
        {2, true, 1.0, 3.0, 1564, 564, true},  {2, false, 1.0, 3.0, 1564, 564, false},
    };
    for (const Case& c : cases) {
        const auto a = cycles::LowSpeedCheck(c.type, c.settled, c.sog, c.minimum);
        EXPECT_EQ(a.key, c.key);
        EXPECT_EQ(a.code, c.code);
        EXPECT_EQ(a.raise, c.raise) << c.type << " " << c.sog;
    }
}

TEST(TrackControlSupervision, StopCountdownRaisesOnlyAfterTheFirstEndedAndWhileRecent) {
    cycles::TrackStopCountdowns stop;
    stop.Start(1, 3);
    EXPECT_FALSE(stop.Tick(true));
    EXPECT_FALSE(stop.Tick(true));
    EXPECT_TRUE(stop.Tick(true));
    EXPECT_FALSE(stop.Tick(true));  // ended: stays quiet
    stop.Start(5, 2);
    EXPECT_FALSE(stop.Tick(true));
    EXPECT_FALSE(stop.Tick(true));  // first still running
    stop.Start(-1, 1);
    EXPECT_FALSE(stop.Tick(false));  // alert time not recent
}

TEST(TrackControlSupervision, IntegrityLostOnceWhenBothEndTogether) {
    cycles::IntegritySupervision s;
    EXPECT_FALSE(s.Observe(0, 0)) << "never received: nothing to lose";
    EXPECT_FALSE(s.Observe(2, 2));
    EXPECT_FALSE(s.Observe(1, 1));
    EXPECT_TRUE(s.Observe(0, 0));
    EXPECT_FALSE(s.Observe(0, 0));
    // One ending while the other runs is not a loss; the other ending later is.
    EXPECT_FALSE(s.Observe(1, 5));
    EXPECT_FALSE(s.Observe(0, 4));
    EXPECT_FALSE(s.Observe(0, 1));
    EXPECT_TRUE(s.Observe(0, 0));
    // A message that restarts its countdown in time keeps the letters.
    EXPECT_FALSE(s.Observe(1, 0));
    EXPECT_FALSE(s.Observe(70, 0));
}

TEST(TrackControlSupervision, SlotsEndedOnlyOnTheStepFromOneToZero) {
    const int32_t before[] = {1, 0, -1, 5, 1};
    const int32_t after[] = {0, -1, -1, 4, 7};
    EXPECT_EQ(cycles::SlotsEnded(before, after, 5), std::vector<int>{0});
}

}  // namespace
