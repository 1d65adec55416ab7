// The draught and safety contour the start applies.
#include <gtest/gtest.h>

#include "shell/cycles/draught_safety.h"

namespace {

TEST(StartDraughtAndSafety, TheSavedDraughtIsKeptWithinItsLimits) {
    const struct {
        int32_t saved;
        int32_t draught;
    } cases[] = {
        {75, 75},    // kept, not replaced by the deepest
        {10, 20},    // below the shallowest
        {150, 120},  // beyond the deepest
        {0, 120},    // never set
    };
    for (const auto& c : cases)
        EXPECT_EQ(cycles::StartDraughtAndSafety(c.saved, 20, 120, 30, 0).draught, c.draught) << c.saved;
    // Without limits from the installation (a fresh folder) the draught the
    // mariner set is kept, and one never set stays unset.
    for (const auto& [saved, draught] : {std::pair{95, 95}, {0, 0}, {900, 500}})
        EXPECT_EQ(cycles::StartDraughtAndSafety(saved, 0, 0, 30, 0).draught, draught) << saved;
}

TEST(StartDraughtAndSafety, TheSafetyContourIsNeverShallowerThanTheDraught) {
    auto s = cycles::StartDraughtAndSafety(75, 20, 120, 5, 3);
    EXPECT_EQ(s.safety, 8);  // 5 m < 7.5 m: whole metres rounded up, never 7 m
    EXPECT_EQ(s.safetyMinimum, 8);
    // The ship's own safe depth is the floor too.
    s = cycles::StartDraughtAndSafety(75, 20, 120, 10, 12);
    EXPECT_EQ(s.safety, 12);
    EXPECT_EQ(s.safetyMinimum, 12);
    s = cycles::StartDraughtAndSafety(75, 20, 120, 15, 12);
    EXPECT_EQ(s.safety, 15);
}

}  // namespace
