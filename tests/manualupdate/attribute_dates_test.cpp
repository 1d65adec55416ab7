// Attribute dates: the flagged OLE date of the editor and the S-57 texts
// the chart database keeps, periodic ones in their truncated forms.

#include "manualupdate/attribute_dates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "manualupdate/catalogue_dictionary.h"
#include "platform/chartkernel/variant.h"

namespace manualupdate {
namespace {

long long FlagMilliseconds(double value) { return std::llround((value - std::floor(value)) * 86400000.0) % 1000; }

TEST(AttributeDates, FlagsRideInTheMilliseconds) {
    struct Case {
        AttributeDate date;
        long long ms;
        const char* text;
    } cases[] = {
        {{2026, 4, 15, false, false, false}, 6, "20260415"},
        {{0, 4, 15, true, false, false}, 38, "--0415"},
        {{0, 4, 15, true, false, true}, 46, "--04"},
        {{0, 4, 15, true, true, false}, 54, "---15"},
        {{0, 2, 29, true, false, false}, 38, "--0229"},  // any year's 29 February
    };
    for (const Case& c : cases) {
        const double value = FlaggedDate(c.date);
        EXPECT_EQ(FlagMilliseconds(value), c.ms) << c.text;
        AttributeDate back;
        ASSERT_TRUE(ReadFlaggedDate(value, &back)) << c.text;
        EXPECT_EQ(back.periodic, c.date.periodic) << c.text;
        EXPECT_EQ(back.ignoreDay, c.date.ignoreDay) << c.text;
        EXPECT_EQ(back.ignoreMonth, c.date.ignoreMonth) << c.text;
        EXPECT_EQ(back.month, c.date.month) << c.text;
        EXPECT_EQ(back.day, c.date.day) << c.text;
        if (!c.date.periodic) {
            EXPECT_EQ(back.year, c.date.year);
        }
        back.year = c.date.periodic ? 0 : back.year;
        EXPECT_EQ(S57DateText(back), c.text);
        AttributeDate parsed;
        ASSERT_TRUE(ParseS57Date(c.text, c.date.periodic, &parsed)) << c.text;
        EXPECT_EQ(S57DateText(parsed), c.text);
    }
    // Both flags: 62 ms, but no S-57 text says nothing of month and day.
    const AttributeDate both{0, 4, 15, true, true, true};
    EXPECT_EQ(FlagMilliseconds(FlaggedDate(both)), 62);
    EXPECT_EQ(S57DateText(both), "");
    // A time that rounds up to a whole second carries no flags.
    AttributeDate plain;
    ASSERT_TRUE(ReadFlaggedDate(chartkernel::OleDateFromCivil(2026, 1, 1) + 0.9999999 / 86400.0, &plain));
    EXPECT_FALSE(plain.periodic);
}

TEST(AttributeDates, TextsThatAreNoDate) {
    AttributeDate d;
    for (const char* text : {"20260230", "20261301", "2026041", "2026-04-15", "--0415", "---15", ""})
        EXPECT_FALSE(ParseS57Date(text, false, &d)) << text;
    for (const char* text : {"--1301", "--0431", "---32", "--4", "----15", "--04150"})
        EXPECT_FALSE(ParseS57Date(text, true, &d)) << text;
    EXPECT_FALSE(ParseS57Date("20250229", true, &d));  // no such day that year
    ASSERT_TRUE(ParseS57Date("20240229", true, &d));
    EXPECT_EQ(S57DateText(d), "--0229");
    EXPECT_FALSE(ReadFlaggedDate(NAN, &d));
}

TEST(AttributeDates, TheDictionaryTypesDateAttributesAsDates) {
    const CatalogueDictionary& dictionary = S57Dictionary();
    for (const char* acronym : {"PERSTA", "DATSTA", "SORDAT"}) {
        int32_t code = 0;
        uint16_t vt = 0;
        ASSERT_TRUE(dictionary.FindAttribute(acronym, &code)) << acronym;
        ASSERT_TRUE(dictionary.AttributeType(code, &vt));
        EXPECT_EQ(vt, chartkernel::VT_DATE) << acronym;
    }
    EXPECT_TRUE(IsPeriodicDateAttribute("PEREND"));
    EXPECT_FALSE(IsPeriodicDateAttribute("DATEND"));
}

}  // namespace
}  // namespace manualupdate
