#include "nmea/tag_block.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "nmea/nmea_test_lines.h"

using namespace nmea;

namespace {

using nmeatest::Sentence;
using nmeatest::Tag;

using Counter = int32_t nmea_error_counts::*;

const std::string kHdt = Sentence("$GPHDT,123.4,T");

struct SplitResult {
    bool ok;
    std::string out;
    tag_data tag;
    nmea_error_counts counts;
};

SplitResult Split(const std::string& line, bool keepTag = false, const char* ownSfi = "EI0001") {
    SplitResult r{};
    std::vector<char> buf(line.begin(), line.end());
    buf.push_back(0);
    r.ok = SplitTagLine(buf.data(), buf.data(), r.tag, r.counts, ownSfi, keepTag);
    r.out = buf.data();
    return r;
}

// Exactly one counter is set, and it is the expected one.
void ExpectOnlyCounter(const nmea_error_counts& counts, Counter expected, const std::string& what) {
    for (int i = 0; i < nmea_error_counts::kCount; ++i) {
        const int32_t want = nmea_error_counts::kCounters[i] == expected ? 1 : 0;
        EXPECT_EQ(counts[i], want) << what << " counter #" << i;
    }
}

std::string Lowercase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

struct LineCase {
    const char* name;
    std::string line;
    Counter fault;  // nullptr: accepted
};

TEST(SplitTagLine, AcceptsAndRejectsLinesWithTheRightCounter) {
    // A TAG block whose checksum is right in value but written in lowercase.
    std::string params = "s:GP0001,n:8";
    const std::string hex = nmeatest::Hex2(nmeatest::Xor(params));
    ASSERT_NE(hex, Lowercase(hex)) << "pick parameters whose checksum has a letter";
    const std::string lowercaseTag = "\\" + params + "*" + Lowercase(hex) + "\\";

    const std::string text73 = "t:" + Repeat('x', 73);

    const std::vector<LineCase> cases = {
        {"tag and sentence", Tag("s:GP0001,n:12") + kHdt, nullptr},
        {"two blocks", Tag("g:1-2-5") + Tag("s:GP0001,n:3") + kHdt, nullptr},
        {"AIS sentence", Tag("s:AI0001") + Sentence("!AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0"), nullptr},
        {"block of 78 characters", Tag(text73) + kHdt, nullptr},
        {"escape in text", Tag("t:a^2Cb") + kHdt, nullptr},
        {"unknown codes kept out", Tag("c:abcdef,r:1,S:x,s:GP0001") + kHdt, nullptr},
        {"space in identifier", Tag("s: A0001") + kHdt, nullptr},
        {"n at its limit", Tag("n:999") + kHdt, nullptr},
        {"n with leading zeros", Tag("n:0000000000000000000001") + kHdt, nullptr},
        {"group 99", Tag("g:1-2-99") + kHdt, nullptr},

        {"no TAG block", kHdt, &nmea_error_counts::tag_framing_error},
        {"empty line", "", &nmea_error_counts::tag_framing_error},
        {"one backslash", "\\", &nmea_error_counts::tag_framing_error},
        {"unclosed block", "\\s:GP0001*00" + kHdt, &nmea_error_counts::tag_framing_error},
        {"$ inside a block", "\\t:$*00\\" + kHdt, &nmea_error_counts::tag_framing_error},
        {"control character in block",
         "\\s:GP0\x01"
         "01*00\\" +
             kHdt,
         &nmea_error_counts::tag_syntax_error},
        {"empty block", "\\\\" + kHdt, &nmea_error_counts::tag_syntax_error},
        {"text between blocks", Tag("s:GP0001") + "x" + kHdt, &nmea_error_counts::tag_format_error},
        {"text before first block", "x" + Tag("s:GP0001") + kHdt, &nmea_error_counts::tag_framing_error},
        {"tilde in sentence", Tag("s:GP0001") + "$GPHDT,1~,T*00", &nmea_error_counts::nmea_syntax_error},
        {"second $ in sentence", Tag("s:GP0001") + "$GPHDT,$,T*00", &nmea_error_counts::nmea_syntax_error},
        {"backslash in sentence", Tag("s:GP0001") + "$GPHDT,\\,T*00", &nmea_error_counts::nmea_syntax_error},
        {"no sentence", Tag("s:GP0001"), &nmea_error_counts::nmea_syntax_error},
        {"short ! piece is a block", Tag("s:GP0001") + "!AB", &nmea_error_counts::tag_format_error},

        {"block of 79 characters", Tag(text73 + "x") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"block of 5 characters", "\\n:1*\\" + kHdt, &nmea_error_counts::tag_format_error},
        {"lowercase checksum", lowercaseTag + kHdt, &nmea_error_counts::tag_checksum_error},
        {"wrong checksum", "\\s:GP0001*00\\" + kHdt, &nmea_error_counts::tag_checksum_error},
        {"no star", "\\s:GP0001,n:1\\" + kHdt, &nmea_error_counts::tag_checksum_error},
        {"comma first", Tag(",s:GP0001") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"comma before star", Tag("s:GP0001,") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"double comma", Tag("s:GP0001,,n:1") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"second star", Tag("s:GP0001*n:1") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"escape not hex", Tag("t:a^2g") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"escape lowercase hex", Tag("t:a^2cb") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"escape at the end", Tag("t:ab^2") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"no colon", Tag("s=GP0001") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"parameter of one character", Tag("s:GP0001,x") + kHdt, &nmea_error_counts::tag_format_error},
        {"n zero", Tag("n:0") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"n 1000", Tag("n:1000") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"n empty", Tag("s:GP0001,n:") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"n not digits", Tag("n:1a") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"n overlong", Tag("n:" + Repeat('9', 40)) + kHdt, &nmea_error_counts::tag_syntax_error},
        {"g sentence above total", Tag("g:3-2-1") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"g group 100", Tag("g:1-2-100") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"g two numbers", Tag("g:1-2") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"g four numbers", Tag("g:1-2-3-4") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"g part of 8 characters", Tag("g:1-00000002-1") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"g zero", Tag("g:0-2-1") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"g empty part", Tag("g:1--1") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"s of 5 characters", Tag("s:GP001") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"s of 7 characters", Tag("s:GP00001") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"s with a letter in the digits", Tag("s:GP00A1") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"s with a reserved character", Tag("s:G^0001") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"d of 5 characters", Tag("d:EI001") + kHdt, &nmea_error_counts::tag_syntax_error},
        {"second block faulty", Tag("s:GP0001") + Tag("n:0") + kHdt, &nmea_error_counts::tag_syntax_error},
    };
    for (const LineCase& c : cases) {
        const SplitResult r = Split(c.line);
        EXPECT_EQ(r.ok, c.fault == nullptr) << c.name;
        ExpectOnlyCounter(r.counts, c.fault, c.name);
        if (c.fault == nullptr) {
            EXPECT_TRUE(r.tag.valid) << c.name;
            EXPECT_TRUE(r.out[0] == '$' || r.out[0] == '!') << c.name;
        }
    }
}

TEST(SplitTagLine, LeavesTheSentenceAloneInTheBuffer) {
    const SplitResult r = Split(Tag("s:GP0001,n:12,t:hello") + kHdt);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, kHdt);
    EXPECT_STREQ(r.tag.source, "GP0001");
    EXPECT_TRUE(r.tag.has_source);
    EXPECT_EQ(r.tag.line_count, 12);
    EXPECT_STREQ(r.tag.text, "hello");
    EXPECT_EQ(r.tag.group_total, -1);
}

TEST(SplitTagLine, WritesToASeparateOutputWithoutTouchingTheLine) {
    const std::string line = Tag("s:GP0001") + kHdt;
    std::vector<char> out(line.size() + 1, '#');
    tag_data tag;
    nmea_error_counts counts;
    ASSERT_TRUE(SplitTagLine(line.c_str(), out.data(), tag, counts, "EI0001", false));
    EXPECT_STREQ(out.data(), kHdt.c_str());
}

TEST(SplitTagLine, EmptiesTheBufferWhenNoSentenceFollows) {
    const SplitResult r = Split(Tag("s:GP0001"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.tag.valid);  // the block itself was fine
}

TEST(SplitTagLine, LastBlockDecidesUnlessTagsAccumulate) {
    const std::string line = Tag("g:1-2-5,s:GP0001") + Tag("n:3") + kHdt;

    const SplitResult reset = Split(line, false);
    ASSERT_TRUE(reset.ok);
    EXPECT_EQ(reset.tag.line_count, 3);
    EXPECT_FALSE(reset.tag.has_source);
    EXPECT_EQ(reset.tag.group_id, -1);

    const SplitResult kept = Split(line, true);
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(kept.tag.line_count, 3);
    EXPECT_STREQ(kept.tag.source, "GP0001");
    EXPECT_EQ(kept.tag.group_sentence, 1);
    EXPECT_EQ(kept.tag.group_total, 2);
    EXPECT_EQ(kept.tag.group_id, 5);
}

TEST(SplitTagLine, ResetsTagAndCountersOnEveryCall) {
    tag_data tag;
    nmea_error_counts counts;
    counts.forwarded = 7;
    counts.tag_syntax_error = 3;
    std::string first = Tag("s:GP0001,g:1-2-3") + kHdt;
    ASSERT_TRUE(SplitTagLine(first.data(), first.data(), tag, counts, "EI0001", false));
    EXPECT_EQ(counts.forwarded, 0);
    EXPECT_EQ(counts.tag_syntax_error, 0);

    std::string second = Tag("n:1") + kHdt;
    ASSERT_TRUE(SplitTagLine(second.data(), second.data(), tag, counts, "EI0001", false));
    EXPECT_FALSE(tag.has_source);
    EXPECT_EQ(tag.group_id, -1);
    EXPECT_EQ(tag.line_count, 1);
}

TEST(SplitTagLine, TellsOwnDestinationFromAnother) {
    const SplitResult own = Split(Tag("d:EI0001") + kHdt);
    ASSERT_TRUE(own.ok);
    EXPECT_TRUE(own.tag.dest_is_own);
    EXPECT_FALSE(own.tag.dest_is_other);
    EXPECT_STREQ(own.tag.destination, "EI0001");

    const SplitResult other = Split(Tag("d:EI0002") + kHdt);
    ASSERT_TRUE(other.ok);
    EXPECT_FALSE(other.tag.dest_is_own);
    EXPECT_TRUE(other.tag.dest_is_other);

    const SplitResult noOwn = Split(Tag("d:EI0001") + kHdt, false, nullptr);
    ASSERT_TRUE(noOwn.ok);
    EXPECT_TRUE(noOwn.tag.dest_is_other);
}

TEST(SplitTagLine, ToleratesNullArguments) {
    tag_data tag;
    nmea_error_counts counts;
    char buf[4] = "";
    EXPECT_FALSE(SplitTagLine(nullptr, buf, tag, counts, "EI0001", false));
    EXPECT_EQ(counts.tag_framing_error, 1);
}

TEST(ParseTagBlock, KeepsGroupFieldsReadBeforeAnOutOfRangePart) {
    tag_data tag;
    nmea_error_counts counts;
    std::string params = "g:2-3-100";
    std::string block = params + "*" + nmeatest::Hex2(nmeatest::Xor(params));
    EXPECT_FALSE(ParseTagBlock(block.data(), tag, counts, "EI0001"));
    EXPECT_EQ(counts.tag_syntax_error, 1);
    EXPECT_FALSE(tag.valid);
    EXPECT_EQ(tag.group_sentence, 2);
    EXPECT_EQ(tag.group_total, 3);
    EXPECT_EQ(tag.group_id, -1);
}

TEST(ParseTagBlock, LaterParameterOverwritesEarlier) {
    tag_data tag;
    nmea_error_counts counts;
    std::string params = "n:1,n:2";
    std::string block = params + "*" + nmeatest::Hex2(nmeatest::Xor(params));
    EXPECT_TRUE(ParseTagBlock(block.data(), tag, counts, "EI0001"));
    EXPECT_EQ(tag.line_count, 2);
}

TEST(FillTagChecksum, FillsOnlyTheLowercasePlaceholder) {
    std::string filled;
    EXPECT_TRUE(FillTagChecksum("s:GP0001*hh", filled));
    EXPECT_EQ("\\" + filled + "\\", Tag("s:GP0001"));

    EXPECT_FALSE(FillTagChecksum("s:GP0001*HH", filled));
    EXPECT_EQ(filled, "s:GP0001*HH");
    EXPECT_FALSE(FillTagChecksum("n*hh", filled));                          // 4 characters
    EXPECT_FALSE(FillTagChecksum("t:" + Repeat('x', 74) + "*hh", filled));  // 79
    EXPECT_TRUE(FillTagChecksum("t:" + Repeat('x', 73) + "*hh", filled));   // 78
}

TEST(FillTagBlockChecksums, FillsEveryBlockAndDropsTheSentence) {
    std::string out;
    const std::string real = Tag("n:4");
    EXPECT_TRUE(FillTagBlockChecksums("\\s:GP0001*hh\\" + real + "\\g:1-2-3*HH\\$GPHDT,1,T*hh", out));
    EXPECT_EQ(out, Tag("s:GP0001") + real + "\\g:1-2-3*HH\\");

    // A bare CR piece (a line end kept by the test author) is skipped.
    EXPECT_TRUE(FillTagBlockChecksums("\\n:1*hh\\\r", out));
    EXPECT_EQ(out, Tag("n:1"));

    EXPECT_FALSE(FillTagBlockChecksums("$GPHDT,1,T*hh", out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(FillTagBlockChecksums("\\s:GP0001*hh", out));
    EXPECT_FALSE(FillTagBlockChecksums("\\\\s:GP0001*hh\\", out));
}

TEST(NmeaErrorCounts, KeepsReasonOrderAndSums) {
    const int32_t expectedCodes[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 0};
    for (int i = 0; i < nmea_error_counts::kCount; ++i) EXPECT_EQ(nmea_error_counts::kReasonCodes[i], expectedCodes[i]);
    EXPECT_EQ(nmea_error_counts::kCounters[0], &nmea_error_counts::udp_buffer_overflow);
    EXPECT_EQ(nmea_error_counts::kCounters[12], &nmea_error_counts::forwarded);

    nmea_error_counts a;
    EXPECT_FALSE(a.HasLineFault());
    a.ignored = 1;
    a.udp_header_error = 1;
    EXPECT_FALSE(a.HasLineFault());  // not line faults
    nmea_error_counts b;
    b.out_buffer_overflow = 2;
    EXPECT_TRUE(b.HasLineFault());
    a += b;
    a += b;
    EXPECT_EQ(a.out_buffer_overflow, 4);
    EXPECT_EQ(a.ignored, 1);
    a.Clear();
    for (int i = 0; i < nmea_error_counts::kCount; ++i) EXPECT_EQ(a[i], 0);
}

TEST(TagData, ResetGivesTheDocumentedState) {
    tag_data tag;
    std::strcpy(tag.source, "GP0001");
    tag.has_source = true;
    tag.line_count = 4;
    tag.group_id = 3;
    std::strcpy(tag.text, "x");
    tag.valid = true;
    tag.Reset();
    EXPECT_EQ(tag.source[0], 0);
    EXPECT_FALSE(tag.has_source);
    EXPECT_EQ(tag.line_count, -1);
    EXPECT_EQ(tag.group_sentence, -1);
    EXPECT_EQ(tag.group_total, -1);
    EXPECT_EQ(tag.group_id, -1);
    EXPECT_EQ(tag.text[0], 0);
    EXPECT_FALSE(tag.valid);
}

}  // namespace
