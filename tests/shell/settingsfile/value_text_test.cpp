#include <gtest/gtest.h>

#include "shell/settingsfile/field_ref.h"
#include "shell/settingsfile/mask_text.h"
#include "shell/settingsfile/value_text.h"

namespace settingsfile {
namespace {

TEST(DateTimeText, ReadsTheAcceptedFormsAndRefusesTheRest) {
    struct Case {
        const char* text;
        double days;  // < 0: refused
    };
    const Case cases[] = {
        {"1899-12-30 00:00:00", 0.0},
        {"2026-12-12 06:00:00", 46368.25},
        {"2026-12-12", 46368.0},
        {"2026-12-12 18:00", 46368.75},
        {"12.12.2026 06:00:00", 46368.25},
        {"12.12.2026", 46368.0},
        {"46368.5", 46368.5},
        {"2026-02-30", -1},
        {"2026-12-12 24:00:00", -1},
        {"yesterday", -1},
        {"", -1},
        {"1e300", -1},
    };
    for (const Case& c : cases) {
        const auto v = DateTimeFromText(c.text);
        if (c.days < 0) {
            EXPECT_FALSE(v.has_value()) << c.text;
        } else {
            ASSERT_TRUE(v.has_value()) << c.text;
            EXPECT_NEAR(*v, c.days, 1e-9) << c.text;
        }
    }
}

TEST(DateTimeText, WritesWholeSecondsThatReadBack) {
    EXPECT_EQ(DateTimeToText(46368.25), "2026-12-12 06:00:00");
    EXPECT_EQ(DateTimeToText(0.0), "1899-12-30 00:00:00");
    EXPECT_EQ(DateTimeToText(-1.5), "1899-12-28 12:00:00");
    const double v = 45000.0 + 12345.0 / 86400.0;
    EXPECT_NEAR(*DateTimeFromText(DateTimeToText(v)), v, 1e-9);
}

TEST(MaskText, ReadingSetsTheFirst26FlagsThenFourPerCharacterFromTheEnd) {
    bool flags[32] = {};
    flags[30] = true;
    MaskTextToFlags("", FieldRef::Flags(flags));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(flags[i], i < 26 || i == 30) << i;

    MaskTextToFlags("0FFFFFFF", FieldRef::Flags(flags));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(flags[i], i < 28) << i;

    // 'x' leaves flags 4..7 as they were; lower case is not a digit here.
    MaskTextToFlags("000000x0", FieldRef::Flags(flags));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(flags[i], i >= 4 && i < 8) << i;

    // Characters beyond flag 31 are ignored.
    MaskTextToFlags("F00000001", FieldRef::Flags(flags));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(flags[i], i == 0) << i;
}

TEST(MaskText, WritingGivesEightUpperCaseDigitsLowFlagsLast) {
    bool flags[32] = {};
    EXPECT_EQ(FlagsToMaskText(FieldRef::Flags(flags)), "00000000");
    flags[0] = flags[3] = flags[31] = true;
    flags[5] = flags[7] = true;
    EXPECT_EQ(FlagsToMaskText(FieldRef::Flags(flags)), "800000A9");
}

TEST(FieldRefTest, RefusesNumbersTheFieldCannotHold) {
    uint8_t byte = 7;
    int16_t word = 7;
    EXPECT_FALSE(FieldRef(byte).setNumber(256));
    EXPECT_FALSE(FieldRef(byte).setNumber(-1));
    EXPECT_FALSE(FieldRef(word).setNumber(40000));
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(word, 7);
    EXPECT_TRUE(FieldRef(byte).setNumber(255));
    EXPECT_EQ(byte, 255);

    char text[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(FieldRef(text).setText("abcdef"));
    EXPECT_STREQ(text, "abc");
}

}  // namespace
}  // namespace settingsfile
