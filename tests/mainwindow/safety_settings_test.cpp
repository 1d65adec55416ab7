// The safety settings: tables, the safety contour against the draught,
// typed numbers, and standby mode's save and restore.

#include "mainwindow/commands/safety_settings.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace mainwindow::safetysettings;

TEST(SafetySettings, Tables) {
    EXPECT_EQ(LookAheadAt(8).seconds, 300);  // " 5 min."
    EXPECT_EQ(LookAheadAt(8).miniZoomStep, 8);
    EXPECT_EQ(LookAheadAt(0).seconds, 1);
    EXPECT_NEAR(SectorAt(5), 0.053996, 1e-6);  // "± 100 m"
    EXPECT_DOUBLE_EQ(SectorAt(11), 1.0);
    EXPECT_EQ(BoatVectorAt(12), 30);
    // A stored index out of range stays on the table.
    EXPECT_EQ(LookAheadAt(99).seconds, 1800);
    EXPECT_EQ(LookAheadAt(-3).seconds, 1);
}

TEST(SafetySettings, ContourNeverShallowerThanTheShip) {
    struct Case {
        int entered, draughtDm, minimum, contour;
    } cases[] = {{8, 95, 5, 10}, {15, 95, 5, 15}, {10, 95, 5, 10}, {11, 95, 12, 12}, {5000, 95, 5, 1000}, {0, 0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SafetyContourFor(c.entered, c.draughtDm, c.minimum), c.contour) << c.entered;
    EXPECT_EQ(MetresText(5), " 5 m");
    EXPECT_EQ(WheelOverText(-1), "------");
    EXPECT_EQ(WheelOverText(25), "0.25 NM");
}

TEST(SafetySettings, TypedNumbersOnEveryLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(ParseWholeNumber("12 m", "m"), 12);
    EXPECT_EQ(ParseWholeNumber("12.7", "m"), 12);
    EXPECT_EQ(ParseWholeNumber("12,7", "m"), 12);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(ParseWholeNumber("-4", "m"), 0);
    for (const char* incomplete : {"", "1,", ",5", ".5", "abc", "1e300"})
        EXPECT_FALSE(ParseWholeNumber(incomplete, "m")) << incomplete;
}

TEST(SafetySettings, StandbySavesAndRestores) {
    CheckSettings s;
    s.lookAheadIndex = 8;
    s.sectorIndex = 5;
    s.allContours = false;
    s.fourShades = true;
    s.contour25 = 10;
    s.contour26 = 30;
    Standby standby;
    // Refused above the maximum speed: nothing changes.
    EXPECT_FALSE(TurnStandbyOn(standby, s, 5, 3.0, 6.0));
    EXPECT_FALSE(standby.on);
    EXPECT_EQ(s.lookAheadIndex, 8);
    ASSERT_TRUE(TurnStandbyOn(standby, s, 5, 3.0, 1.0));
    EXPECT_EQ(s.lookAheadIndex, 0);
    EXPECT_EQ(s.sectorIndex, 0);
    EXPECT_TRUE(s.allContours);
    EXPECT_DOUBLE_EQ(s.contour25, 5);
    EXPECT_DOUBLE_EQ(s.contour26, 5);
    TurnStandbyOff(standby, s);
    EXPECT_EQ(s.lookAheadIndex, 8);
    EXPECT_EQ(s.sectorIndex, 5);
    EXPECT_FALSE(s.allContours);
    EXPECT_TRUE(s.fourShades);
    EXPECT_DOUBLE_EQ(s.contour25, 10);
    EXPECT_DOUBLE_EQ(s.contour26, 30);
    // A look-ahead chosen during standby is kept.
    ASSERT_TRUE(TurnStandbyOn(standby, s, 5, 0, 20));
    s.lookAheadIndex = 3;
    TurnStandbyOff(standby, s);
    EXPECT_EQ(s.lookAheadIndex, 3);
}

TEST(SafetySettings, StandbyLimitsEndStandbyAndHoldTheSwitch) {
    struct Case {
        bool on;
        double speed, maxSpeed;
        int maxMinutes;
        double minutesOn;
        bool end;
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {true, 6.0, 5.0, 0, 0, true, false},     // too fast: ends, switch disabled
        {false, 6.0, 5.0, 0, 0, false, false},   // too fast while off: only disabled
        {false, 5.0, 5.0, 0, 0, false, true},    // at the limit: enabled again, stays off
        {true, 9.0, 0.0, 0, 0, false, {}},       // no speed limit
        {true, 1.0, 0.0, 30, 31, true, {}},      // beyond the time
        {true, 1.0, 0.0, 30, 30, false, {}},     // at the time
        {true, 1.0, 0.0, 0, 9999, false, {}},    // no time limit
    };
    for (const Case& c : cases) {
        const auto check = CheckStandbyLimits(c.on, c.speed, c.maxSpeed, c.maxMinutes, c.minutesOn);
        EXPECT_EQ(check.end, c.end) << c.speed << " " << c.minutesOn;
        EXPECT_EQ(check.switchEnabled, c.enabled) << c.speed << " " << c.minutesOn;
    }
}

}  // namespace
