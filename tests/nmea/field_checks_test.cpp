#include "nmea/field_checks.h"

#include <gtest/gtest.h>

#include <string>

using namespace nmea;

namespace {

TEST(FieldChecks, IntegerAndDecimalForms) {
    EXPECT_FALSE(NotInteger("123", 0, 3, false));
    EXPECT_TRUE(NotInteger("-12", 0, 3, false));
    EXPECT_FALSE(NotInteger("-12", 0, 3, true));
    EXPECT_TRUE(NotInteger("1-2", 0, 3, true));  // sign only at the start
    EXPECT_FALSE(NotInteger("x1-2", 1, 2, true));
    EXPECT_FALSE(NotInteger("-", 0, 1, true));
    EXPECT_FALSE(NotInteger("", 0, 0, false));
    EXPECT_FALSE(NotInteger("12", 0, 99, false));  // range clamped to the field

    EXPECT_FALSE(NotDecimal("12.5", 0, 4, false));
    EXPECT_TRUE(NotDecimal("1.2.5", 0, 5, false));
    EXPECT_TRUE(NotDecimal("-1.5", 0, 4, false));
    EXPECT_FALSE(NotDecimal("-1.5", 0, 4, true));
    EXPECT_FALSE(NotDecimal(".", 0, 1, false));
    EXPECT_TRUE(NotDecimal("1e5", 0, 3, true));
}

TEST(FieldChecks, RangesReadOnlyValuesInForm) {
    EXPECT_FALSE(IntegerOutOfRange("12", 0, 2, 0, 12));
    EXPECT_TRUE(IntegerOutOfRange("13", 0, 2, 0, 12));
    EXPECT_TRUE(IntegerOutOfRange("-1", 0, 2, 0, 12));
    EXPECT_FALSE(IntegerOutOfRange("-", 0, 1, 0, 12));  // reads as 0
    EXPECT_FALSE(IntegerOutOfRange("", 0, 0, 0, 12));
    EXPECT_TRUE(IntegerOutOfRange("1a", 0, 2, 0, 99));
    // A run of digits far beyond any limit saturates instead of overflowing.
    EXPECT_TRUE(IntegerOutOfRange(std::string(60, '9'), 0, 60, 0, 9999999));
    EXPECT_EQ(IntegerValue("-0042", 0, 5), -42);

    EXPECT_FALSE(DecimalOutOfRange("359.9", 0, 5, 0, 360));
    EXPECT_TRUE(DecimalOutOfRange("360.0", 0, 5, 0, 360));
    EXPECT_TRUE(DecimalOutOfRange("-0.1", 0, 4, 0, 360));
    EXPECT_FALSE(DecimalOutOfRange("-", 0, 1, 0, 360));
    EXPECT_FALSE(DecimalOutOfRange(".", 0, 1, 0, 360));
    EXPECT_FALSE(DecimalOutOfRange("5.", 0, 2, 0, 360));
    EXPECT_DOUBLE_EQ(DecimalValue("12.25", 0, 5), 12.25);
    EXPECT_DOUBLE_EQ(DecimalValue("x12.25", 1, 6), 12.25);
}

TEST(FieldChecks, CharacterClasses) {
    EXPECT_FALSE(NotHex("09AF", 0, 4));
    EXPECT_TRUE(NotHex("0a", 0, 2));
    EXPECT_TRUE(NotHex("G", 0, 1));
    EXPECT_EQ(HexValue("FF"), 255);
    EXPECT_FALSE(NotUpper("AZ", 0, 2));
    EXPECT_TRUE(NotUpper("A1", 0, 2));
    EXPECT_FALSE(NotUpperAlnum("A1Z9", 0, 4));
    EXPECT_TRUE(NotUpperAlnum("a1", 0, 2));
    EXPECT_FALSE(NotAlnum("aZ09", 0, 4));
    EXPECT_TRUE(NotAlnum("a-", 0, 2));

    EXPECT_FALSE(NotSixBit("0W`w", 4));
    EXPECT_TRUE(NotSixBit("X", 1));
    EXPECT_TRUE(NotSixBit("_", 1));
    EXPECT_TRUE(NotSixBit("x", 1));
    EXPECT_TRUE(NotSixBit("", 0));
    EXPECT_TRUE(NotSixBit("0", 5));  // count beyond the field
}

TEST(FieldChecks, TimeAndPosition) {
    EXPECT_FALSE(NotTime("235959"));
    EXPECT_FALSE(NotTime("235959.99"));
    EXPECT_TRUE(NotTime("240000"));
    EXPECT_TRUE(NotTime("236000"));
    EXPECT_TRUE(NotTime("235960"));
    EXPECT_TRUE(NotTime("23595"));
    EXPECT_TRUE(NotTime("2359599"));  // seconds 599

    EXPECT_FALSE(NotLatitude("8959.999"));
    EXPECT_TRUE(NotLatitude("9000.000"));
    EXPECT_TRUE(NotLatitude("4860.0"));
    EXPECT_TRUE(NotLatitude("48.5"));
    EXPECT_FALSE(NotLatitude("4807"));

    EXPECT_FALSE(NotLongitude("17959.999"));
    EXPECT_TRUE(NotLongitude("18000.000"));
    EXPECT_TRUE(NotLongitude("0116"));
    EXPECT_TRUE(NotLongitude("01160.0"));
}

}  // namespace
