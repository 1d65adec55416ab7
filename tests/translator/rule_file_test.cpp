#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "translator/counts_rates.h"
#include "translator/rule_file.h"
#include "translator_lines.h"

using namespace translator;

namespace {

TEST(RuleFile, ImportAppendsValidLinesAndCountsInvalidOnes) {
    testsupport::TempDir dir;
    const auto file = dir.write(
        "rules.nrl", trtest::Sentence("$PODNNRL,NAVD,,,GP,GGA,2") + "\r\n" + trtest::Sentence("$PODNNRL,,,,,,1") +
                         "\r\n" + "just some text\r\n\r\n" + trtest::Sentence("$PODNNRL,,GP0001,,,,8") + "\r\n");
    std::vector<nmea_rule> rules(1);
    const rule_import_result r = ImportRuleFile(file, rules);
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(r.invalid, 1);
    EXPECT_EQ(r.status, "1 invalid rules found in rules.nrl (3 rules imported successfully)");
    ASSERT_EQ(rules.size(), 4u) << "appended after the existing rule";
    EXPECT_EQ(rules[1].group, 60004);
    EXPECT_EQ(rules[3].output, 7);

    std::string status;
    ASSERT_TRUE(ExportRuleFile(dir.file("out.nrl"), {rules.begin() + 1, rules.end()}, status));
    EXPECT_EQ(status, "3 rules exported to out.nrl");
    std::vector<nmea_rule> back;
    EXPECT_EQ(ImportRuleFile(dir.file("out.nrl"), back).status, "3 rules imported successfully");
    EXPECT_EQ(back, std::vector<nmea_rule>(rules.begin() + 1, rules.end()));

    EXPECT_EQ(ImportRuleFile(dir.write("empty.nrl", ""), back).status, "No valid rules found in empty.nrl");
    EXPECT_TRUE(ImportRuleFile(dir.file("missing.nrl"), back).failed);
    EXPECT_FALSE(ExportRuleFile(dir.file("no/such/dir/x.nrl"), back, status));
}

TEST(CountsRates, AverageOfTheLastTenRefreshes) {
    counts_rates r;
    r.Update(0, 0);
    EXPECT_EQ(r.ForwardedText(), "") << "no difference yet";
    r.Update(10, 100);
    EXPECT_EQ(r.IgnoredText(), "10");
    r.Update(30, 300);
    EXPECT_EQ(r.ForwardedText(), "150");
    r.Update(0, 0);  // reset by another window: skipped
    EXPECT_EQ(r.ForwardedText(), "150");
    for (int i = 1; i <= 12; ++i) r.Update(0, static_cast<uint32_t>(i * 5));
    EXPECT_EQ(r.ForwardedText(), "5") << "only ten refreshes count";
    r.Reset();
    EXPECT_EQ(r.IgnoredText(), "");
}

}  // namespace
