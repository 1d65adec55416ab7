#include "shell/text/ship_time.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace shell::text;

// Runs each test with the process in a fixed zone and the ship's zone 0.
class ShipTime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SetTimeZoneBias(0));
        shipTimeZone = 0;
    }
    void TearDown() override { shipTimeZone = 0; }
};

TEST_F(ShipTime, EncodeAndDecodeCalendarDates) {
    struct Case {
        DateTimeParts parts;
        double dateTime;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},   {{1970, 1, 1, 12, 0, 0, 0}, 25569.5}, {{2024, 3, 5, 0, 0, 0, 0}, 45356.0},
        {{2040, 1, 1, 0, 0, 0, 0}, 51136.0}, {{1899, 12, 29, 6, 0, 0, 0}, -0.75},
    };
    for (const Case& c : cases) {
        double value = 0;
        ASSERT_TRUE(EncodeDateTime(c.parts, value));
        EXPECT_DOUBLE_EQ(value, c.dateTime) << c.parts.year << "-" << c.parts.month << "-" << c.parts.day;
        DateTimeParts back;
        ASSERT_TRUE(DecodeDateTime(c.dateTime, back));
        EXPECT_EQ(back.year, c.parts.year);
        EXPECT_EQ(back.month, c.parts.month);
        EXPECT_EQ(back.day, c.parts.day);
        EXPECT_EQ(back.hour, c.parts.hour);
    }
    double value = 0;
    EXPECT_FALSE(EncodeDateTime({2023, 2, 29, 0, 0, 0, 0}, value));
    EXPECT_FALSE(EncodeDateTime({2024, 1, 1, 24, 0, 0, 0}, value));
    DateTimeParts parts;
    EXPECT_FALSE(DecodeDateTime(std::nan(""), parts));
    EXPECT_FALSE(DecodeDateTime(1e12, parts));
}

TEST_F(ShipTime, DecodeRoundsToTheMillisecond) {
    double value = 0;
    ASSERT_TRUE(EncodeDateTime({2024, 3, 5, 7, 8, 9, 0}, value));
    DateTimeParts parts;
    ASSERT_TRUE(DecodeDateTime(value, parts));
    EXPECT_EQ(parts.minute, 8);
    EXPECT_EQ(parts.second, 9);
    EXPECT_EQ(parts.millisecond, 0);
    // Just below midnight rounds into the next day, not to 24:00.
    ASSERT_TRUE(DecodeDateTime(45356.0 - 1e-10, parts));
    EXPECT_EQ(parts.day, 5);
    EXPECT_EQ(parts.hour, 0);
}

TEST_F(ShipTime, DateTimeToUnixIsSixtyFourBit) {
    struct Case {
        double dateTime;
        int64_t seconds;
    };
    const Case cases[] = {
        {25569.5, 43200},
        {25569.0, 0},
        {0.0, -2209161600LL},
        {51136.0, 2208988800LL},                                               // 2040-01-01, after 2038
        {50424.0 + 3.0 / 24.0 + 14.0 / 1440.0 + 8.0 / 86400.0, 2147483648LL},  // 2038-01-19 03:14:08
        {2958465.0, 253402214400LL},                                           // 9999-12-31
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeToUnix(c.dateTime, true), c.seconds) << c.dateTime;
        EXPECT_NEAR(UnixToDateTime(c.seconds), c.dateTime, 1e-9) << c.seconds;
    }
    EXPECT_EQ(DateTimeToUnix(std::nan(""), true), 0);
    EXPECT_EQ(DateTimeToUnix(1e300, true), 0);
}

TEST_F(ShipTime, DateTimeToUnixAddsShipZoneForLocalTimes) {
    // Zone description -1 hour (east): UTC = local - 1 h.
    shipTimeZone = -6;
    ASSERT_TRUE(SetTimeZoneBias(-60));
    EXPECT_EQ(DateTimeToUnix(25569.5, false), 43200 - 3600);
    EXPECT_EQ(DateTimeToUnix(25569.5, true), 43200);
    shipTimeZone = 12;
    EXPECT_EQ(DateTimeToUnix(51136.0, false), 2208988800LL + 7200);
}

TEST_F(ShipTime, DateToTimeTUsesOneSecondAfterLocalMidnight) {
    double value = 45356.7;  // 2024-03-05 16:48
    EXPECT_EQ(DateToTimeT(value), 1709596801LL);
    EXPECT_DOUBLE_EQ(value, 45356.7);

    value = 51136.25;  // 2040-01-01
    EXPECT_EQ(DateToTimeT(value), 2208988801LL);

    ASSERT_TRUE(SetTimeZoneBias(-120));  // local = UTC + 2 h
    value = 45356.0;
    EXPECT_EQ(DateToTimeT(value), 1709596801LL - 7200);
}

TEST_F(ShipTime, DateToTimeTResetsOutOfRangeValues) {
    for (double bad : {-1.0, 200000.0, std::nan("")}) {
        double value = bad;
        const int64_t result = DateToTimeT(value);
        EXPECT_EQ(value, 0.0) << bad;
        // 30 December 1899 00:00:01, which this C library does accept.
        EXPECT_EQ(result, -2209161599LL) << bad;
    }
}

TEST_F(ShipTime, UtcNowAddsTheZoneDescription) {
    shipTimeZone = 0;
    const double now = NowDateTime();
    EXPECT_NEAR(UtcNow(), now, 1.0 / 86400.0);
    shipTimeZone = -18;  // three hours east
    EXPECT_NEAR(UtcNow(), now - 3.0 / 24.0, 1.0 / 86400.0);

    // With the process bias at zero the computer clock reads UTC.
    const double fromUnix = UnixToDateTime(static_cast<int64_t>(std::time(nullptr)));
    EXPECT_NEAR(NowDateTime(), fromUnix, 2.0 / 86400.0);
}

// The zone description taken from the system is its standard-time bias, so
// in summer the daylight saving hour must come off the local clock.
TEST_F(ShipTime, UtcIsRightInSummerAndWinterUnderDaylightSaving) {
    ASSERT_EQ(setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1), 0);
    shipTimeZone = static_cast<int16_t>(SystemTimeZoneBias() / 10);
    ASSERT_EQ(shipTimeZone, -6);
    for (const int64_t instant : {int64_t{1782907200} /* 1 July 2026 12:00 UTC */,
                                  int64_t{1768478400} /* 15 January 2026 12:00 UTC */}) {
        EXPECT_NEAR(UtcAt(double(instant)), UnixToDateTime(instant), 1e-3 / 86400.0) << instant;
    }
    EXPECT_NEAR(UtcNow(), UnixToDateTime(static_cast<int64_t>(std::time(nullptr))), 2.0 / 86400.0);
}

TEST_F(ShipTime, SetTimeZoneBiasMovesTheComputerClock) {
    const double utc = NowDateTime();
    ASSERT_TRUE(SetTimeZoneBias(-330));  // five and a half hours east
    EXPECT_NEAR(NowDateTime(), utc + 330.0 / 1440.0, 2.0 / 86400.0);
    ASSERT_TRUE(SetTimeZoneBias(300));  // five hours west
    EXPECT_NEAR(NowDateTime(), utc - 300.0 / 1440.0, 2.0 / 86400.0);
    EXPECT_FALSE(SetTimeZoneBias(26 * 60));
}

TEST_F(ShipTime, SetTimeZoneBiasAlreadyInForceWritesNothing) {
    ASSERT_EQ(setenv("TZ", "XYZ+01:00", 1), 0);
    EXPECT_TRUE(SetTimeZoneBias(60));
    EXPECT_EQ(std::string(std::getenv("TZ")), "XYZ+01:00");
    EXPECT_TRUE(SetTimeZoneBias(0));
    EXPECT_NE(std::string(std::getenv("TZ")), "XYZ+01:00");
}

// The environment gets its time-zone entry at start, the system's zone
// unchanged; a zone change afterwards only swaps that entry, so the
// environment other threads read for the local time never moves.
TEST_F(ShipTime, TheZoneKeptInTheEnvironmentLetsAChangeLeaveTheEnvironmentInPlace) {
    const std::time_t instant = 1782907200;
    ASSERT_EQ(unsetenv("TZ"), 0);
    tzset();
    std::tm system{};
    ASSERT_NE(localtime_r(&instant, &system), nullptr);
    KeepTimeZoneInEnvironment();
    ASSERT_NE(std::getenv("TZ"), nullptr);
    EXPECT_EQ(std::string(std::getenv("TZ")), ":/etc/localtime");
    tzset();
    std::tm kept{};
    ASSERT_NE(localtime_r(&instant, &kept), nullptr);
    EXPECT_EQ(kept.tm_gmtoff, system.tm_gmtoff);

    char** const entries = environ;
    ASSERT_TRUE(SetTimeZoneBias(-120));
    ASSERT_TRUE(SetTimeZoneBias(300));
    EXPECT_EQ(environ, entries);

    // A zone already given is the process's own choice and stays.
    ASSERT_EQ(setenv("TZ", "ABC+03:00", 1), 0);
    KeepTimeZoneInEnvironment();
    EXPECT_EQ(std::string(std::getenv("TZ")), "ABC+03:00");
}
