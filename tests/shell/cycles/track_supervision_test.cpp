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

// A leg change asks the type 2 autopilot to confirm track mode; once it
// has, the waypoint after the next goes out once, while there is one.
TEST(NextWaypointRequest, SentOnceTheAutopilotConfirmsTheNewLeg) {
    cycles::NextWaypointRequest request;
    int confirm = 0;
    EXPECT_EQ(request.Second(2, 3, 10, confirm), std::nullopt);  // first leg seen: no change yet
    EXPECT_EQ(confirm, 0);
    EXPECT_EQ(request.Second(2, 4, 10, confirm), std::nullopt);  // leg changed: waits for the autopilot
    EXPECT_EQ(confirm, 1);
    EXPECT_EQ(request.Second(2, 4, 10, confirm), std::nullopt);
    confirm = 2;  // the autopilot's status confirmed track mode
    EXPECT_EQ(request.Second(2, 4, 10, confirm), std::optional<int32_t>(6));
    EXPECT_EQ(confirm, 0);
    EXPECT_EQ(request.Second(2, 4, 10, confirm), std::nullopt);  // once only

    // The last waypoint but one has none after the next; the one before has.
    struct Case {
        int32_t type, leg;
        std::optional<int32_t> sent;
    } cases[] = {{2, 7, 9}, {2, 8, std::nullopt}, {0, 7, std::nullopt}, {1, 7, std::nullopt}};
    for (const Case& c : cases) {
        cycles::NextWaypointRequest fresh;
        int confirmed = 2;
        EXPECT_EQ(fresh.Second(c.type, c.leg, 10, confirmed), c.sent) << c.type << " " << c.leg;
        EXPECT_EQ(confirmed, c.sent ? 0 : 2);
    }
    // Monitoring ended: nothing, and no leg change is seen.
    confirm = 2;
    EXPECT_EQ(request.Second(2, -1, 10, confirm), std::nullopt);
    EXPECT_EQ(confirm, 2);
}

}  // namespace
