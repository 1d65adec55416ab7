// The routing service's times and the duration texts.

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weatherrouting/routing_time.h"

namespace {

using namespace SWRouting;

TEST(RoutingTime, ParsesFieldsByPositionAndConvertsZones) {
    const double written = EncodeDateTime(2009, 2, 1, 6, 30, 0);
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"2009-02-01T06:30:00Z", written},
        {"2009-02-01T06:30:00", written},                  // no designator: as written
        {"2009-02-01T08:30:00+02:00", written},            // converted to UTC
        {"2009-02-01T01:00:00-0530", written},
        {"2009-02-01T06:30:00.250Z", written},
        {"2009-02-01Txx:30:00", EncodeDateTime(2009, 2, 1, 12, 30, 0)},  // hour defaults to 12
        {"2009-02-01T06:30:0", 0},                         // 18 characters
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ParseRoutingTime(c.text), c.expected, 1e-9) << c.text;
        EXPECT_NEAR(TryParseRoutingTime(c.text).value_or(-1), c.expected, 1e-9) << c.text;
    }
    for (const char* missing : {"2009-02-30T06:30:00", "2009-02-01T24:30:00", "2009-13-01T06:30:00Z"}) {
        EXPECT_THROW(ParseRoutingTime(missing), RoutingTimeError) << missing;
        EXPECT_FALSE(TryParseRoutingTime(missing).has_value()) << missing;
    }
    EXPECT_EQ(FormatRoutingTime(written), "2009-02-01T06:30:00");
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0), 0.0);
}

TEST(RoutingTime, DurationTexts) {
    const double from = EncodeDateTime(2026, 12, 13, 0, 0, 0);
    EXPECT_EQ(FormatRoutingDuration(from, from + 2 + 3 / 24.0), "2 days, 3.0 hours");
    EXPECT_EQ(FormatRoutingDuration(from, from + 2), "2 days");
    EXPECT_EQ(FormatRoutingDuration(from, from + 5 / 24.0), "5.0 hours");
    EXPECT_EQ(FormatRoutingDuration(from, from - 0.5), "Unknown");
    EXPECT_EQ(FormatRoutingDuration(from, from), "");
}

TEST(RoutingTime, ReadsUtf16OfEitherOrderAndPlainText) {
    testsupport::TempDir dir;
    const std::string text = "<Response>\xE6</Response>";
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (char c : text) {
        le += c;
        le += '\0';
        be += '\0';
        be += c;
    }
    for (const auto& [name, bytes] : {std::pair{"le", le}, {"be", be}, {"plain", text}}) {
        std::string read;
        ASSERT_TRUE(ReadTextFileAnyEncoding(dir.write(name, bytes), &read)) << name;
        EXPECT_EQ(read, text) << name;
    }
    std::string read;
    EXPECT_FALSE(ReadTextFileAnyEncoding(dir.write("empty", ""), &read));
    EXPECT_FALSE(ReadTextFileAnyEncoding(dir.file("missing"), &read));
}

}  // namespace
