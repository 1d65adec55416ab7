#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_dir.h"
#include "translator/nmea_manager.h"
#include "translator/self_test.h"
#include "translator_lines.h"

using namespace translator;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

std::string Find(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) return l;
    return "";
}

TEST(SelfTestScript, LineTestsReportEachResultAndTheSummary) {
    nmea_manager m;
    m.allow_missing_g_tags = false;
    self_test t(m);
    std::vector<std::string> out;
    t.RunScript(TRANSLATOR_TEST_DATA "/line_checks.json", out);
    EXPECT_EQ(t.Successful(), 5);
    EXPECT_EQ(t.Failed(), 1);
    EXPECT_TRUE(Has(out, "Line checks of the translator"));
    EXPECT_TRUE(Has(out, "Section 1: Generated TAG blocks"));
    EXPECT_TRUE(Has(out, self_test::kHeader));
    EXPECT_TRUE(Has(out, "Successful tests: 5"));
    EXPECT_TRUE(Has(out, "Failed tests:     1"));
    EXPECT_TRUE(Has(out, "List of failed tests:"));
    EXPECT_TRUE(Has(out, "No tests defined in section"));

    const std::string first = Find(out, " 1.01 ");
    EXPECT_NE(first.find("[pass] (Accepted)"), std::string::npos) << first;
    EXPECT_NE(first.find("\\s:GP0001,n:1*"), std::string::npos) << "generated TAG block: " << first;
    EXPECT_NE(first.find("(valid data): \\s:GP0001,n:1*"), std::string::npos) << first;
    EXPECT_NE(Find(out, " 2.01 ").find("(Rejected, Tag content error)"), std::string::npos);
    EXPECT_NE(Find(out, " 2.02 ").find("(Rejected, Tag checksum error)"), std::string::npos);
    EXPECT_NE(Find(out, " 2.03 ").find("[pass] (Rejected, other destination)"), std::string::npos);
    EXPECT_NE(Find(out, " 2.04 ").find("[FAIL] (Accepted)"), std::string::npos);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind(" 2.04 ", 0) == 0; }), 2)
        << "a failed test is listed again at the end";

    nmea_counters c;
    m.GetCounters(-1, c);
    EXPECT_EQ(nmea_manager::ReasonOfCounters(c), 99) << "script tests change no counter";
    EXPECT_FALSE(m.HasOutput(0));
}

TEST(SelfTestScript, SentenceTestsCheckOnlyTheSentence) {
    nmea_manager m;
    self_test t(m);
    std::vector<std::string> out;
    t.RunScript(TRANSLATOR_TEST_DATA "/sentence_checks.json", out);
    EXPECT_EQ(t.Successful(), 2);
    EXPECT_EQ(t.Failed(), 0);
    EXPECT_NE(Find(out, " 1.02 ").find("(Rejected, NMEA checksum error)"), std::string::npos);
}

TEST(SelfTestScript, FileAndStructureFaults) {
    testsupport::TempDir dir;
    nmea_manager m;
    self_test t(m);
    struct Case {
        const char* json;
        const char* line;
    };
    const Case cases[] = {
        {"{ not json", "Test script is not valid JSON"},
        {R"({"caption": "x", "test_type": 1})", "No test sections defined in test script"},
        {R"({"caption": "x", "test_type": 3, "sections": [{"caption": "s", "tests": [{"caption": "t"}]}]})",
         "Successful tests: 0"},
        {R"({"caption": "x", "test_type": 2, "sections": 5})", "No test sections defined in test script"},
        {R"({"caption": ["x"], "test_type": 2, "sections": [{}]})", "Exception while running test script: "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        t.RunScript(dir.write("s.json", c.json).string(), out);
        EXPECT_FALSE(Find(out, c.line).empty()) << c.json;
    }
    std::vector<std::string> out;
    t.RunScript(dir.file("missing.json").string(), out);
    EXPECT_TRUE(Has(out, "Failed to open test script"));
}

TEST(SelfTestManual, LinesRunApartFromTheLiveManagerWithItsRules) {
    nmea_manager live;
    live.rules.push_back(trtest::Rule(",,,,,1"));
    // Live traffic waits for the ECDIS on output 0.
    std::string received =
        trtest::Line("s:GP0002,n:7", "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") + "\r\n";
    live.ProcessLines(0, 60001, received.data());
    ASSERT_TRUE(live.HasOutput(0));
    nmea_counters before;
    live.GetCounters(0, before);

    self_test t(live);
    t.Manager().StartRejectCapture();
    std::vector<std::string> out;
    t.RunManualInput("\\s:GP0001,n:1*hh\\$HEHDT,274.07,T*hh\r\n$HEHDT,274.07,T*hh\n", out);
    EXPECT_TRUE(Has(out, "Accepted:"));
    EXPECT_TRUE(Has(out, trtest::Sentence("$HEHDT,274.07,T")));
    EXPECT_TRUE(Has(out, "Rejected, Tag framing error:"));
    for (const std::string& l : out)
        EXPECT_EQ(l.find("GPGGA"), std::string::npos) << "the live traffic is not the test's";
    nmea_counters c;
    t.Manager().GetCounters(0, c);
    EXPECT_EQ(c.forwarded, 1);

    // The live manager: its queue whole, no test line in it, its counts unchanged.
    nmea_counters after;
    live.GetCounters(0, after);
    EXPECT_EQ(after.forwarded, before.forwarded);
    EXPECT_EQ(after.tag_framing_error, before.tag_framing_error);
    char buffer[4097];
    int32_t size = 4096;
    ASSERT_TRUE(live.ReadOutput(0, buffer, size));
    const std::string queued(buffer, static_cast<size_t>(size));
    EXPECT_NE(queued.find("$GPGGA"), std::string::npos);
    EXPECT_EQ(queued.find("HEHDT"), std::string::npos);

    // The live rules as they are at the next run: now to output 2 only.
    live.rules = {trtest::Rule(",,,,,2")};
    out.clear();
    t.RunManualInput("\\s:GP0001,n:2*hh\\$HEHDT,274.07,T*hh\n", out);
    EXPECT_FALSE(Has(out, "Accepted:"));
    EXPECT_FALSE(live.HasOutput(1));
}

}  // namespace
