#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/manager/date_conversions.h"
#include "chart/manager/ship_point_speeds.h"
#include "platform/chartkernel/variant.h"

using namespace chart::manager;

namespace {

namespace ck = chartkernel;

constexpr double kSecond = 1.0 / 86400.0;

TEST(OleDates, DateAloneAndDroppedMilliseconds) {
    struct {
        const char* what;
        double in;
        double date;  // VariantTimeToDate
        double noMs;  // DateTimeToOleDate
    } cases[] = {
        {"epoch", 0.0, 0.0, 0.0},
        {"leap day 2020, 18:00", ck::OleDateFromCivil(2020, 2, 29, 18), ck::OleDateFromCivil(2020, 2, 29),
         ck::OleDateFromCivil(2020, 2, 29, 18)},
        {"1 March 1900 (no leap day in 1900)", ck::OleDateFromCivil(1900, 3, 1, 6), 61.0, 61.25},
        {"milliseconds dropped", 45000.5 + 0.4 * kSecond, 45000.0, 45000.5},
        {"29 Dec 1899 06:00 is -1.25", -1.25, -1.0, -1.25},
        {"before the epoch, milliseconds dropped", -1.25 - 0.7 * kSecond, -1.0, -1.25},
        {"fraction between -1 and 0 is 30 Dec", -0.5, 0.0, 0.5},
        {"23:59:59.9999 rounds to the next day", 2.0 - 0.0001 * kSecond, 2.0, 2.0},
        {"1 Jan 100 noon", -657434.5, -657434.0, -657434.5},
        {"31 Dec 9999 noon", 2958465.5, 2958465.0, 2958465.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(VariantTimeToDate(c.in), c.date) << c.what;
        EXPECT_NEAR(DateTimeToOleDate(c.in), c.noMs, 1e-9) << c.what;
        int y = 0, m = 0, d = 0, y2 = 0, m2 = 0, d2 = 0;
        if (c.in >= 0) {  // the calendar day is kept
            ASSERT_TRUE(ck::CivilFromOleDate(VariantTimeToDate(c.in), &y, &m, &d));
            ASSERT_TRUE(ck::CivilFromOleDate(c.date, &y2, &m2, &d2));
            EXPECT_EQ(y * 10000 + m * 100 + d, y2 * 10000 + m2 * 100 + d2) << c.what;
        }
    }
    int y = 0, m = 0, d = 0;
    ASSERT_TRUE(ck::CivilFromOleDate(VariantTimeToDate(ck::OleDateFromCivil(2024, 2, 29, 23, 59, 59)), &y, &m, &d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
}

TEST(OleDates, OutOfRangeComesBackUnchanged) {
    for (double v : {-657435.0, -1.0e7, 2958466.0, 3.0e6, 1.0e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(VariantTimeToDate(v), v) << v;
        EXPECT_EQ(DateTimeToOleDate(v), v) << v;
        bool f16 = true, f8 = true;
        EXPECT_EQ(SplitVariantTime(v, &f16, &f8), v) << v;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(VariantTimeToDate(nan)));
    EXPECT_TRUE(std::isnan(DateTimeToOleDate(nan)));
    bool f16 = true, f8 = true;
    EXPECT_TRUE(std::isnan(SplitVariantTime(nan, &f16, &f8)));
    EXPECT_FALSE(f16);
    EXPECT_FALSE(f8);
}

TEST(OleDates, FlagsInTheMillisecondsRoundTrip) {
    const double days[] = {45000.6 + 0.123 * kSecond, ck::OleDateFromCivil(2000, 2, 29, 23, 59, 59), -3.5, 0.0};
    for (double day : days) {
        for (int bits = 0; bits < 32; ++bits) {
            const bool f32 = bits & 16, f16 = bits & 8, f8 = bits & 4, f4 = bits & 2, f2 = bits & 1;
            const double flagged = ConvertDateTimeFields(day, f32, f16, f8, f4, f2);
            const int ms = 32 * f32 + 16 * f16 + 8 * f8 + 4 * f4 + 2 * f2;
            EXPECT_NEAR(std::fabs(flagged - DateTimeToOleDate(day)), ms / 86400000.0, 1e-11);
            bool g16 = !f16, g8 = !f8;
            EXPECT_DOUBLE_EQ(SplitVariantTime(flagged, &g16, &g8), VariantTimeToDate(day)) << day << " " << bits;
            EXPECT_EQ(g16, f16) << day << " " << bits;
            EXPECT_EQ(g8, f8) << day << " " << bits;
        }
    }
    EXPECT_DOUBLE_EQ(SplitVariantTime(ConvertDateTimeFields(100.25, false, true, true, false, false), nullptr, nullptr),
                     100.0);
}

TEST(ShipPointSpeeds, DriftAndTurn) {
    struct {
        double course, speed, heading, beta, length;
        double t1, t2, along;
    } cases[] = {
        {90, 10, 0, 0, 0, 10, 10, 0},                             // all drift
        {30, 12, 30, 30, 100, 0, 0, 12},                          // straight ahead
        {0, 0, 0, 1, 1852, 62.8318531, -62.8318531, 0},           // turn term only
        {350, 10, 10, 10, 0, -3.4202014, -3.4202014, 9.3969262},  // across north
        {0, 0, 359, 1, 1852, 125.6637061, -125.6637061, 0},       // turning across north: 2 degrees
        {0, 0, 1, 359, 1852, -125.6637061, 125.6637061, 0},       // and back
    };
    for (const auto& c : cases) {
        double t1 = 99, t2 = 99, along = 99;
        ComputeShipPointSpeeds(c.course, c.speed, c.heading, c.beta, c.length, &t1, &t2, &along);
        EXPECT_NEAR(t1, c.t1, 1e-6);
        EXPECT_NEAR(t2, c.t2, 1e-6);
        EXPECT_NEAR(along, c.along, 1e-6);
    }
    ComputeShipPointSpeeds(0, 1, 0, 0, 0, nullptr, nullptr, nullptr);  // no outs asked
}

}  // namespace
