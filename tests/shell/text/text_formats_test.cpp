#include "shell/text/text_formats.h"

#include "platform/geodesy/geodesy.h"
#include "shell/text/shared_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace shell::text;

TEST(FormatLatLon, DegreesMinutesAndHemisphere) {
    struct Case {
        int32_t value;
        bool isLongitude;
        std::string expected;
    };
    const Case cases[] = {
        {-35123456, false, " 58\xB0 32.345' S"}, {6000000, true, "010\xB0 00.000' E"},
        {0, false, " 00\xB0 00.000' N"},         {-1, true, "000\xB0 00.000' W"},  // the sign survives all-zero digits
        {599999, false, " 00\xB0 59.999' N"},  // thousandths truncated, never rounded
        {108000000, true, "180\xB0 00.000' E"},  {-54000000, false, " 90\xB0 00.000' S"},
    };
    for (const Case& c : cases) {
        char out[32];
        const int length = FormatLatLon(c.value, out, sizeof out, c.isLongitude);
        EXPECT_EQ(std::string(out), c.expected) << c.value;
        EXPECT_EQ(length, int(c.expected.size()));
        EXPECT_EQ(FormatLatLon(c.value, c.isLongitude), c.expected);
    }
}

TEST(FormatLatLon, ExtremeValueAndSmallBufferStaySafe) {
    EXPECT_FALSE(FormatLatLon(INT32_MIN, false).empty());
    char tiny[5];
    const int length = FormatLatLon(6000000, tiny, sizeof tiny, true);
    EXPECT_GT(length, 4);
    EXPECT_EQ(std::string(tiny), "010\xB0");
}

TEST(FormatNmeaLatLon, DegreesAndDecimalMinutesFields) {
    struct Case {
        double lonDeg, latDeg;
        std::string expected;
    };
    const Case cases[] = {
        {10.25, 59.5, "5930.000,N,01015.000,E"},
        {-70.75, -33.5, "3330.000,S,07045.000,W"},
        {0.0, 0.0, "0000.000,N,00000.000,E"},
        {-0.5, 0.0, "0000.000,N,00030.000,W"},
        // minutes that print as 60.000 carry into the degrees
        {9.9999999, 59.9999999, "6000.000,N,01000.000,E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNmeaLatLon(deg2nrm(c.lonDeg), deg2nrm(c.latDeg)), c.expected) << c.latDeg << " " << c.lonDeg;
}

TEST(FormatTimeToGo, FormsByLength) {
    struct Case {
        float distance, speed;
        bool shortDays;
        std::string expected;
    };
    const Case cases[] = {
        {12, 0, false, ".............. "},
        {12, -3, false, ".............. "},
        {5, 10, false, "30 min 00 s"},
        {30, 12, false, "2 hr 30 min"},
        {300, 10, false, "1 d 6 hr 00 mi"},
        {300, 10, true, "1 d 6 hr"},
        {240, 10, false, "24 hr 00 min"},     // exactly 24 hours are not a day
        {480, 10, false, "2 d 0 hr 00 mi"},   // 48 hours: two days, never one day and 24 hours
        {730, 10, true, "3 d 1 hr"},
        {1, 10, false, "6 min 00 s"},
        {10, 10, false, "60 min 00 s"},  // exactly one hour
        {5, 0.0f / 0.0f, false, ".............. "},
        {1e30f, 1e-30f, false, ".............. "},  // beyond any printable time
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTimeToGo(c.distance, c.speed, c.shortDays), c.expected)
            << c.distance << " NM at " << c.speed << " kn";
}

TEST(FormatTimeToGoClock, FormsByLength) {
    struct Case {
        float distance, speed;
        std::string expected;
    };
    const Case cases[] = {
        {12, 0, ".............. "},
        {5, 10, "00:30:00 "},
        {10, 10, "01:00:00 "},  // exactly one hour
        {30, 12, "02:30:00 "},
        {300, 10, "1d 06:00 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTimeToGoClock(c.distance, c.speed), c.expected) << c.distance << " NM at " << c.speed;
}

TEST(FormatTimeToGo, DottedTextFillsSixteenBytes) {
    char out[16];
    FormatTimeToGo(1, 0, out, sizeof out, false);
    EXPECT_EQ(std::string(out), std::string(14, '.') + " ");
}

TEST(FormatRange, NauticalMilesOrMetricByRangeAndFlag) {
    struct Case {
        bool forceMetric;
        double range;
        bool metric;
        bool km;  // only checked when metric
        std::string expected;
    };
    const Case cases[] = {
        {false, 300, false, false, "300"},  {false, 30, false, false, "30.0"}, {false, 2, false, false, "2.00"},
        {false, 0.1, false, false, "0.10"}, {false, 0.05, true, false, "93"},  {true, 2, true, true, "3.70"},
        {true, 20, true, true, "37.0"},     {true, 150, true, true, "278"},    {true, 1, true, false, "1852"},
    };
    for (const Case& c : cases) {
        bool km = !c.km;
        EXPECT_EQ(FormatRange(c.forceMetric, &km, c.range), c.metric) << c.range;
        EXPECT_EQ(std::string(sharedTextBuffer), c.expected) << c.range;
        if (c.metric) { EXPECT_EQ(km, c.km) << c.range; }
    }
}

TEST(FormatRange, NauticalMilesLeaveKmFlagAlone) {
    bool km = true;
    EXPECT_FALSE(FormatRange(false, &km, 5));
    EXPECT_TRUE(km);
    EXPECT_TRUE(FormatRange(true, nullptr, 5));  // a null flag is allowed
}

TEST(StripBracketSuffix, CutsPartCountOfDatabaseLabels) {
    EXPECT_EQ(StripBracketSuffix("World [2]"), "World");
    EXPECT_EQ(StripBracketSuffix("A[1]"), "A[1]");
    EXPECT_EQ(StripBracketSuffix("[1]"), "[1]");
    EXPECT_EQ(StripBracketSuffix("AB[1]"), "A");
    EXPECT_EQ(StripBracketSuffix("Baltic Sea"), "Baltic Sea");
    EXPECT_EQ(StripBracketSuffix(""), "");
}
