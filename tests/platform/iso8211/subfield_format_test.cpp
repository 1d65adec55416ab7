#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/iso8211/iso8211.h"

using namespace iso8211;

namespace {

struct IntCase {
    const char* format;
    int64_t value;
    int bytes;  // encoded size, terminator included
};

TEST(SubfieldFormat, IntegersRoundTripInEveryForm) {
    const IntCase cases[] = {
        {"b11", 255, 1},
        {"b12", 65535, 2},
        {"b14", 4294967295LL, 4},
        {"b18", 1LL << 40, 8},
        {"b21", -128, 1},
        {"b22", -32768, 2},
        {"b24", -2147483647 - 1, 4},
        {"b24", 1234567890, 4},
        {"b28", -(1LL << 50), 8},
        {"I", -42, 4},
        {"I", 0, 2},
        {"I(10)", 2, 10},
        {"I(5)", -12, 5},
        {"B(16)", 0x1234, 2},
        {"B(32)", 0xDEADBEEF, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        DDFSubfieldDefn s;
        s.SetName("X");
        ASSERT_TRUE(s.SetFormat(c.format));
        std::string out;
        ASSERT_TRUE(s.FormatIntValue(out, c.value));
        EXPECT_EQ(static_cast<int>(out.size()), c.bytes);
        out += "tail";
        int consumed = -1;
        bool ok = false;
        EXPECT_EQ(s.ExtractIntData(out.data(), static_cast<int>(out.size()), &consumed, &ok), c.value);
        EXPECT_TRUE(ok);
        EXPECT_EQ(consumed, c.bytes);
    }
}

TEST(SubfieldFormat, BitStringsAreMostSignificantByteFirstAndBinaryLeastFirst) {
    DDFSubfieldDefn big, little;
    ASSERT_TRUE(big.SetFormat("B(16)"));
    ASSERT_TRUE(little.SetFormat("b12"));
    std::string a, b;
    ASSERT_TRUE(big.FormatIntValue(a, 0x0102));
    ASSERT_TRUE(little.FormatIntValue(b, 0x0102));
    EXPECT_EQ(a, std::string("\x01\x02", 2));
    EXPECT_EQ(b, std::string("\x02\x01", 2));

    DDFSubfieldDefn name;
    ASSERT_TRUE(name.SetFormat("B(40)"));
    EXPECT_EQ(name.GetType(), DDFBinaryString);
    EXPECT_EQ(name.GetWidth(), 5);
}

TEST(SubfieldFormat, RealsAndTextsRoundTrip) {
    struct FloatCase {
        const char* format;
        double value;
        const char* encoded;  // null: binary, compared by value only
    };
    const FloatCase cases[] = {
        {"R", 58.9001333, "58.9001333\x1f"}, {"R", -10.5, "-10.5\x1f"}, {"R(4)", 3.1, "03.1"}, {"R(6)", -2.5, "-002.5"},
        {"b48", 1.0 / 3.0, nullptr},         {"b44", 0.25, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        DDFSubfieldDefn s;
        ASSERT_TRUE(s.SetFormat(c.format));
        std::string out;
        ASSERT_TRUE(s.FormatFloatValue(out, c.value));
        if (c.encoded) { EXPECT_EQ(out, c.encoded); }
        int consumed = 0;
        EXPECT_DOUBLE_EQ(s.ExtractFloatData(out.data(), static_cast<int>(out.size()), &consumed), c.value);
        EXPECT_EQ(consumed, static_cast<int>(out.size()));
    }

    DDFSubfieldDefn text, fixed;
    ASSERT_TRUE(text.SetFormat("A"));
    ASSERT_TRUE(fixed.SetFormat("A(8)"));
    std::string out;
    ASSERT_TRUE(text.FormatStringValue(out, "CATALOG.031"));
    ASSERT_TRUE(fixed.FormatStringValue(out, "2026"));
    int consumed = 0;
    EXPECT_EQ(text.ExtractStringData(out.data(), static_cast<int>(out.size()), &consumed), "CATALOG.031");
    EXPECT_EQ(consumed, 12);
    EXPECT_EQ(fixed.ExtractStringData(out.data() + consumed, static_cast<int>(out.size()) - consumed, &consumed),
              "2026    ");
    EXPECT_EQ(consumed, 8);
}

// Found by fuzzing: a real read as an integer beyond what int64_t holds was
// undefined behaviour; it gives the nearer limit and says the value is not
// whole.
TEST(SubfieldFormat, RealTooLargeForAnIntegerIsNotWhole) {
    const struct {
        const char* format;
        std::string data;
        int64_t value;
        bool whole;
    } cases[] = {
        {"R", "12.9\x1f", 12, true},
        {"R", "-7.7E154\x1f", std::numeric_limits<int64_t>::min(), false},
        {"R(8)", "1e300   ", std::numeric_limits<int64_t>::max(), false},
        {"b48", std::string("\x00\x00\x00\x00\x00\x00\xf0\x7f", 8), std::numeric_limits<int64_t>::max(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        DDFSubfieldDefn s;
        ASSERT_TRUE(s.SetFormat(c.format));
        bool whole = false;
        int consumed = 0;
        EXPECT_EQ(s.ExtractIntData(c.data.data(), static_cast<int>(c.data.size()), &consumed, &whole), c.value);
        EXPECT_EQ(whole, c.whole);
    }
}

TEST(SubfieldFormat, ValuesThatDoNotFitAreRefused) {
    DDFSubfieldDefn b11, b21, i3, a2, text;
    ASSERT_TRUE(b11.SetFormat("b11"));
    ASSERT_TRUE(b21.SetFormat("b21"));
    ASSERT_TRUE(i3.SetFormat("I(3)"));
    ASSERT_TRUE(a2.SetFormat("A(2)"));
    ASSERT_TRUE(text.SetFormat("A"));
    std::string out;
    EXPECT_FALSE(b11.FormatIntValue(out, 256));
    EXPECT_FALSE(b11.FormatIntValue(out, -1));
    EXPECT_FALSE(b21.FormatIntValue(out, 128));
    EXPECT_FALSE(i3.FormatIntValue(out, 1000));
    EXPECT_FALSE(a2.FormatStringValue(out, "ABC"));
    EXPECT_FALSE(text.FormatStringValue(out, std::string("a\x1f"
                                                         "b")));
    EXPECT_TRUE(out.empty());
}

TEST(SubfieldFormat, ShortDataGivesZeroAndConsumesTheRest) {
    DDFSubfieldDefn b14;
    ASSERT_TRUE(b14.SetFormat("b14"));
    const char data[] = {1, 2};
    int consumed = -1;
    bool ok = true;
    EXPECT_EQ(b14.ExtractIntData(data, 2, &consumed, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(consumed, 2);

    DDFSubfieldDefn text;
    ASSERT_TRUE(text.SetFormat("A"));
    // No terminator: the value runs to the end of what is there.
    EXPECT_EQ(text.ExtractStringData("abc", 3, &consumed), "abc");
    EXPECT_EQ(consumed, 3);
    // The field terminator ends the value and stays for the field.
    EXPECT_EQ(text.ExtractStringData("ab\x1e", 3, &consumed), "ab");
    EXPECT_EQ(consumed, 2);
}

TEST(SubfieldFormat, BadFormatsAreRefused) {
    for (const char* bad : {"", "Q", "B(12)", "B(0)", "b31", "b13", "b45", "A(x)", "A(-1)", "b1", "I(3"}) {
        SCOPED_TRACE(bad);
        DDFSubfieldDefn s;
        std::string why;
        EXPECT_FALSE(s.SetFormat(bad, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(FormatControls, RepeatCountsAndGroupsExpand) {
    std::vector<std::string> out;
    ASSERT_TRUE(DDFFieldDefn::ExpandFormat("b11,b14,2b11,3A,2A(8),R(4)", out));
    EXPECT_EQ(out, (std::vector<std::string>{"b11", "b14", "b11", "b11", "A", "A", "A", "A(8)", "A(8)", "R(4)"}));
    ASSERT_TRUE(DDFFieldDefn::ExpandFormat("A,2(b12,I(3))", out));
    EXPECT_EQ(out, (std::vector<std::string>{"A", "b12", "I(3)", "b12", "I(3)"}));
    for (const char* bad : {"99999999A", "2(A", "A,,B", "A)", "1000(1000(A))", "(((((((((((A)))))))))))"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DDFFieldDefn::ExpandFormat(bad, out));
    }
}

}  // namespace
