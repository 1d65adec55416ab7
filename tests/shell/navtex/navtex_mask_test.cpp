#include "shell/navtex/navtex_mask.h"

#include <gtest/gtest.h>

#include <string>

using namespace shell::navtex;

TEST(NavtexMaskToFlags, DefaultThenDigitsFromTheEnd) {
    bool flags[kNavtexMaskFlags];
    for (bool& f : flags) f = false;
    NavtexMaskToFlags("", flags, true);
    for (int i = 0; i < 26; ++i) EXPECT_TRUE(flags[i]) << i;
    for (int i = 26; i < 32; ++i) EXPECT_FALSE(flags[i]) << i;  // entries 26 to 31 keep their value

    NavtexMaskToFlags("5", flags, false);  // 0101: entries 0 and 2
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
    EXPECT_TRUE(flags[2]);
    EXPECT_FALSE(flags[3]);
    EXPECT_FALSE(flags[4]);

    NavtexMaskToFlags("8000000F", flags, false);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(flags[i]) << i;
    for (int i = 4; i < 31; ++i) EXPECT_FALSE(flags[i]) << i;
    EXPECT_TRUE(flags[31]);
}

TEST(NavtexMaskToFlags, InvalidAndExtraCharactersLeaveFlags) {
    bool flags[kNavtexMaskFlags] = {};
    // 'x' and lower-case 'f' are not digits: their entries keep the default.
    NavtexMaskToFlags("0x0f", flags, true);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(flags[i]) << i;   // 'f'
    for (int i = 4; i < 8; ++i) EXPECT_FALSE(flags[i]) << i;  // '0'
    for (int i = 8; i < 12; ++i) EXPECT_TRUE(flags[i]) << i;  // 'x'

    // A ninth digit would reach beyond entry 31 and is ignored.
    bool more[kNavtexMaskFlags] = {};
    NavtexMaskToFlags("F00000000", more, false);
    for (bool f : more) EXPECT_FALSE(f);
}

TEST(NavtexFlagsToMask, EightUpperCaseDigitsLowEntriesLast) {
    bool flags[kNavtexMaskFlags] = {};
    EXPECT_EQ(NavtexFlagsToMask(flags, 32), "00000000");
    flags[0] = flags[1] = flags[3] = true;  // 1011 = B
    flags[31] = true;
    EXPECT_EQ(NavtexFlagsToMask(flags, 32), "8000000B");
    for (bool& f : flags) f = true;
    EXPECT_EQ(NavtexFlagsToMask(flags, 32), "FFFFFFFF");
    EXPECT_EQ(NavtexFlagsToMask(flags, 30), "FFFFFFF");  // incomplete group left out
    EXPECT_EQ(NavtexFlagsToMask(flags, 0), "");
}

TEST(NavtexMask, TextRoundTrip) {
    const std::string masks[] = {"00000000", "03FFFFFF", "0155AA01", "FFFFFFFF", "80000001"};
    for (const std::string& mask : masks) {
        bool flags[kNavtexMaskFlags] = {};
        NavtexMaskToFlags(mask, flags, true);
        EXPECT_EQ(NavtexFlagsToMask(flags, kNavtexMaskFlags), mask);
    }
}

TEST(NavtexMaskText, LettersWithRunsJoined) {
    struct Case {
        std::string mask;
        std::string expected;
    };
    const Case cases[] = {
        {"00000007", "A-C"}, {"00000003", "A, B"}, {"0000005D", "A, C-E, G"}, {"00000000", "<empty>"},
        {"", "A-Z"},         {"02000001", "A, Z"}, {"03000000", "Y, Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(NavtexMaskText(c.mask), c.expected) << c.mask;
}
