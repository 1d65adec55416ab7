// The value forms of RTZ attribute texts.

#include "rtz/rtz_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FormCase {
    const char* text;
    bool good;
};

TEST(RtzValues, DateTimes) {
    const FormCase cases[] = {
        {"2020-02-29T12:00:00Z", true},    {"2020-02-29T12:00:00", true},        {"2019-02-29T12:00:00Z", false},
        {"2020-01-01T12:00:00.5", false},  // fraction without zone
        {"2020-01-01T12:00:00.5Z", true},  {"2020-01-01T12:00:00+24:00", false}, {"2020-01-01T12:00:00-05:30", true},
        {"2020-01-01T12:00:00+05", false},  // zone too short
        {"1899-12-31T00:00:00Z", false},   {"2020-13-01T00:00:00Z", false},      {"2020-01-01T24:00:00Z", false},
        {"2020-01-01T12:60:00Z", false},   {"2020-01-01 12:00:00Z", false},      {"2020-01-01T12:00:0", false},
        {"2020-1-01T12:00:00Z", false},    {"2020-01-01T12:00:00ZZ", true},  // after Z nothing is examined
    };
    for (const FormCase& c : cases) EXPECT_EQ(rtz::IsRTZDateTime(c.text), c.good) << c.text;
    EXPECT_DOUBLE_EQ(rtz::ParseRTZDateTime("1900-01-01T12:00:00"), 2.5);
    EXPECT_EQ(rtz::ParseRTZDateTime("2020-01-01T12:00:5.5"), 0.0);
}

TEST(RtzValues, TimesAndStays) {
    const FormCase times[] = {
        {"00:00:00", true},   {"23:59:59.9", true}, {"24:00:00", false}, {"7:00:00", false},
        {"7:00:00.0", false}, {"-0:00:00", true},   {"12:60:00", false}, {"12:00:60", false},
    };
    for (const FormCase& c : times) EXPECT_EQ(rtz::IsRTZTime(c.text), c.good) << c.text;
    const FormCase stays[] = {
        {"01.12:30", true},  {"99:23:59", true},  {"1.12:30", false},  {"01.24:00", false},
        {"01.12:60", false}, {"01-12:30", false}, {"-1.12:30", false},
    };
    for (const FormCase& c : stays) EXPECT_EQ(rtz::IsRTZStay(c.text), c.good) << c.text;
}

TEST(RtzValues, NumbersAndRanges) {
    EXPECT_TRUE(rtz::IsRTZUnsignedInt(""));
    EXPECT_TRUE(rtz::IsRTZUnsignedInt("2570001234567"));
    EXPECT_FALSE(rtz::IsRTZUnsignedInt("257 001"));
    EXPECT_FALSE(rtz::IsRTZUnsignedInt("-1"));
    EXPECT_TRUE(rtz::IsRTZSignedInt("-1"));
    EXPECT_FALSE(rtz::IsRTZSignedInt("1-"));
    EXPECT_TRUE(rtz::IsRTZUnsignedDecimal(".5"));
    EXPECT_FALSE(rtz::IsRTZUnsignedDecimal("1.2.3"));
    EXPECT_FALSE(rtz::IsRTZSignedDecimal("+1"));  // only '-' may lead
    struct Range {
        const char* text;
        double lower, upper;
        bool lowerIn, upperIn, good;
    };
    const Range ranges[] = {
        {"90", -90, 90, true, true, true},       {"-90", -90, 90, true, true, true},
        {"90.0001", -90, 90, true, true, false}, {"-180", -180, 180, true, false, true},
        {"180", -180, 180, true, false, false},  {"", 0, 10, true, false, true},  // reads as 0
        {"10", 0, 10, true, false, false},       {"9.999", 0, 10, true, false, true},
        {"0", 0, 10, false, false, false},
    };
    for (const Range& r : ranges)
        EXPECT_EQ(rtz::IsRTZDecimalInRange(r.text, r.lower, r.upper, r.lowerIn, r.upperIn), r.good) << r.text;
    EXPECT_EQ(rtz::ParseRTZIntField("01:02:30", 3, 5), 2);
    EXPECT_EQ(rtz::ParseRTZIntField("0x:02", 0, 2), 0);
}

}  // namespace
