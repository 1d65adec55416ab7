#include <gtest/gtest.h>

#include <cmath>

#include "bridge/conning_motion.h"

namespace bridge {
namespace {

ConningInputs Steady(double heading) {
    ConningInputs in;
    in.heading = heading;
    in.cog = heading;
    in.sog = 0;
    return in;
}

TEST(ConningMotion, HeadingRotWaitsForItsWindowThenFollowsTheTurn) {
    ConningMotion m;
    uint32_t word = 0;
    // The first heading after start-up is no turn: no value for the first readings.
    for (int i = 0; i < ConningMotion::kRotWindow; ++i) {
        const auto r = m.Update(Steady(350 + i * 0.05), &word);
        EXPECT_FALSE(r.headingRot) << i;
    }
    const auto r = m.Update(Steady(350 + 9 * 0.05), &word);
    ASSERT_TRUE(r.headingRot);
    EXPECT_NEAR(*r.headingRot, 2.7, 1e-9);  // 0.05 degrees a second over nine seconds, times six
}

TEST(ConningMotion, CrossingNorthIsASmallTurn) {
    ConningMotion m;
    uint32_t word = 0;
    double h = 355;
    std::optional<double> rot;
    for (int i = 0; i < 12; ++i) {
        rot = m.Update(Steady(h), &word).headingRot;
        h = std::fmod(h + 2, 360);  // 355, 357, 359, 1, 3 ...
    }
    ASSERT_TRUE(rot);
    EXPECT_NEAR(*rot, 6 * 9 * 2, 1e-9);
    EXPECT_DOUBLE_EQ(WrapDifference(1 - 359), 2);
    EXPECT_DOUBLE_EQ(WrapDifference(359 - 1), -2);
}

TEST(ConningMotion, SmoothedRotIgnoresASlowTurnAndFollowsAFastOne) {
    ConningMotion slow, fast;
    uint32_t word = 0;
    ConningMotionResult rs, rf;
    for (int i = 0; i < 60; ++i) {
        rs = slow.Update(Steady(100 + i * 0.05), &word);  // 3 degrees a minute
        rf = fast.Update(Steady(std::fmod(100 + i * 0.5, 360)), &word);  // 30 degrees a minute
    }
    EXPECT_EQ(rs.smoothedRot, 0);
    ASSERT_TRUE(rs.headingRot);
    EXPECT_NEAR(*rs.headingRot, 2.7, 1e-9);
    EXPECT_NEAR(rf.smoothedRot, 30, 0.5);
    // A fresh rate-of-turn sentence: no HeadingRot is produced.
    ConningInputs in = Steady(10);
    in.rotFresh = 3;
    EXPECT_FALSE(fast.Update(in, &word).headingRot);
}

TEST(ConningMotion, ShipPointSpeedsAndStatusBits) {
    struct Case {
        double cog, sog, headingBefore, heading;
        int alongFresh;
        uint32_t bits;
    } cases[] = {
        {0, 10, 0, 0, 0, kConningAhead},
        {180, 4, 0, 0, 0, kConningAstern},
        {90, 2, 0, 0, 0, kConningBowStbd | kConningSternStbd},
        {0, 0.05, 0, 0, 0, 0},  // 0.05 kn ahead lights nothing
        {0, 0, 0, 1, 0, kConningBowStbd | kConningSternPort},  // turning to starboard on the spot
        {0, 0, 359.5, 0.5, 0, kConningBowStbd | kConningSternPort},  // the same across north
    };
    for (const Case& c : cases) {
        ConningMotion m;
        uint32_t word = 0x1 | 0x400;  // bits outside the conning bits stay
        m.Update(Steady(c.headingBefore), &word);
        ConningInputs in;
        in.heading = c.heading;
        in.cog = c.cog;
        in.sog = c.sog;
        in.alongFresh = c.alongFresh;
        const auto r = m.Update(in, &word);
        EXPECT_EQ(word, c.bits | 0x1 | 0x400) << c.cog << " " << c.sog << " " << c.heading;
        EXPECT_TRUE(r.alongComputed);
    }
    // Fresh sensor speeds are kept; the route turn and the source bits follow their inputs.
    ConningMotion m;
    uint32_t word = 0;
    ConningInputs in = Steady(0);
    in.alongFresh = in.bowFresh = in.sternFresh = 5;
    in.along = -1;
    in.routeTurn = true;
    in.sourceEntry13 = -1;
    in.sourceEntry14 = 0;
    const auto r = m.Update(in, &word);
    EXPECT_FALSE(r.alongComputed);
    EXPECT_EQ(r.along, -1);
    EXPECT_EQ(word, kConningAstern | kConningTurn | kConningSecondSourceOnly);
}

TEST(ConningMotion, WindClassesBeaufortAndArrow) {
    EXPECT_EQ(WindClass(4.99), 0);
    EXPECT_EQ(WindClass(5), 1);
    EXPECT_EQ(WindClass(9.5), 2);
    EXPECT_EQ(WindClass(14.5), 3);
    EXPECT_EQ(Beaufort(0.2), 0);
    EXPECT_EQ(Beaufort(0.21), 1);
    EXPECT_EQ(Beaufort(32.6), 11);
    EXPECT_EQ(Beaufort(32.7), 12);
    EXPECT_NEAR(WindInUnit(10, 1), 19.43846, 1e-9);
    EXPECT_EQ(WindInUnit(-3, 0), 0);
    EXPECT_EQ(WindArrowAngle(true, 30, 0, 0), 330);
    EXPECT_EQ(WindArrowAngle(false, 0, 10, 40), 330);
}

}  // namespace
}  // namespace bridge
