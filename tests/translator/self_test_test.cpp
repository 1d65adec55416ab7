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

TEST(SelfTestManual, LinesRunThroughTheLiveManager) {
    nmea_manager m;
    m.rules.push_back(trtest::Rule(",,,,,1"));
    m.StartRejectCapture();
    self_test t(m);
    std::vector<std::string> out;
    t.RunManualInput("\\s:GP0001,n:1*hh\\$HEHDT,274.07,T*hh\r\n$HEHDT,274.07,T*hh\n", out);
    EXPECT_TRUE(Has(out, "Accepted:"));
    EXPECT_TRUE(Has(out, trtest::Sentence("$HEHDT,274.07,T")));
    EXPECT_TRUE(Has(out, "Rejected, Tag framing error:"));
    EXPECT_TRUE(Has(out, trtest::Sentence("$HEHDT,274.07,T")));
    nmea_counters c;
    m.GetCounters(0, c);
    EXPECT_EQ(c.forwarded, 1);
}

}  // namespace
