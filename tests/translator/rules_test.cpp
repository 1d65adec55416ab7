#include <gtest/gtest.h>

#include <cstring>

#include "translator/nmea_manager.h"
#include "translator_lines.h"

using nmea::LookupFormatter;
using nmea::LookupTalker;

using namespace translator;

using namespace trtest;
using net450test::kGga;
using net450test::kHdt;

namespace {

TEST(RuleText, RoundTripsEveryField) {
    nmea_rule r;
    r.talker = LookupTalker("GP");
    r.formatter = LookupFormatter("GGA");
    r.output = 2;
    const std::string text = RuleToText(r);
    EXPECT_EQ(text, Sentence("$PODNNRL,,,,GP,GGA,3"));

    std::vector<nmea_rule> rules;
    for (int32_t g : {999, 60001, 60016})
        for (int32_t t : {999, 1, 65, 888})
            for (int32_t f : {999, 1, 115})
                for (int out : {0, 7}) {
                    nmea_rule x;
                    x.group = g;
                    x.talker = t;
                    x.formatter = t == 888 ? 999 : f;
                    x.output = out;
                    if (out == 7) {
                        std::strcpy(x.source, "GP0001");
                        x.has_source = true;
                        std::strcpy(x.destination, "EI1234");
                        x.has_destination = true;
                    }
                    rules.push_back(x);
                }
    for (const nmea_rule& x : rules) {
        nmea_rule back;
        back.output = 5;
        ASSERT_TRUE(RuleFromText(back, RuleToText(x))) << RuleToText(x);
        EXPECT_EQ(back, x) << RuleToText(x);
    }
}

TEST(RuleText, ParsingAcceptsAndRejects) {
    struct Case {
        std::string text;
        bool valid;
        int output;
    };
    const Case cases[] = {
        {Sentence("$PODNNRL,,,,,,1"), true, 0},
        {Sentence("$PODNNRL,,,,,,8"), true, 7},
        {Sentence("$PODNNRL,,,,,,0"), false, 0},
        {Sentence("$PODNNRL,,,,,,9"), false, 0},
        {Sentence("$PODNNRL,,,,,,A"), false, 0},
        {Sentence("$PODNNRL,,,,,,1x"), false, 0},
        {Sentence("$PODNNRL,,,,P,XYZ,2"), true, 1},
        {Sentence("$PODNNRL,,gp0001,,,,1"), false, 0},
        {Sentence("$PODNNRL,,GP001,,,,1"), false, 0},
        {Sentence("$PODNNRL,,,,,,1,extra"), true, 0},
        {Sentence("$PODNNRL,,,,,1"), false, 0},
        {Sentence("$PODNNRL,navd,,,,,1"), false, 0},
        {Sentence("$PODNNRL,NAVD,,,XX,,1"), false, 0},
        {Sentence("$PODNNRL,NAVD,,,GP,XXX,1"), false, 0},
        {Sentence("$PODNNRX,,,,,,1"), false, 0},
        {"$PODNNRL,,,,,,1*00", false, 0},
        {"$PODNNRL,,,,,,1", false, 0},
        {Sentence("$PODNNRL,,,,,,1," + std::string(80, 'x')), false, 0},
    };
    for (const Case& c : cases) {
        nmea_rule r;
        r.output = 42;
        EXPECT_EQ(RuleFromText(r, c.text), c.valid) << c.text;
        EXPECT_EQ(r.output, c.valid ? c.output : 42) << "a rejected text leaves the rule alone: " << c.text;
    }
    // Lower-case hexadecimal digits are refused even with the right value.
    nmea_rule r;
    int lowered = 0;
    for (int out = 1; out <= 8; ++out) {
        std::string s = Sentence("$PODNNRL,,,,,," + std::to_string(out));
        const std::string upper = s;
        for (size_t i = s.size() - 2; i < s.size(); ++i)
            if (s[i] >= 'A' && s[i] <= 'F') s[i] = static_cast<char>(s[i] + 32);
        if (s == upper) continue;
        ++lowered;
        EXPECT_TRUE(RuleFromText(r, upper));
        EXPECT_FALSE(RuleFromText(r, s)) << s;
    }
    EXPECT_GT(lowered, 0);

    ASSERT_TRUE(RuleFromText(r, Sentence("$PODNNRL,,,,P,XYZ,2")));
    EXPECT_EQ(r.talker, 888);
    EXPECT_EQ(r.formatter, 999);
}

TEST(RuleMatching, AllMatchingRulesInOrderEachOutputOnce) {
    nmea_manager m;
    m.rules = {Rule("NAVD,,,,,3"), Rule(",GP0001,,GP,GGA,1"), Rule(",,,,GGA,3"), Rule(",,GP0001,,,5"),
               Rule("MISC,,,,,8")};
    m.input_ports[0] = 60004;
    FeedLines(m, {Line("s:GP0001,n:1", kGga), Line("s:HE0001,n:2", kHdt)});
    EXPECT_EQ(Drain(m, 0), Sentence(kGga) + "\r\n");
    EXPECT_EQ(Drain(m, 2), Sentence(kGga) + "\r\n" + Sentence(kHdt) + "\r\n") << "twice named, queued once";
    EXPECT_FALSE(m.HasOutput(4)) << "a line without d: never matches a destination rule";
    EXPECT_FALSE(m.HasOutput(7)) << "other group";

    m.StartScan();
    FeedLines(m, {Line("s:GP0001,n:3", kGga), Line("s:XX0001,n:4", net450test::kTxt)});
    std::vector<nmea_message_out> scan;
    m.GetScan(scan);
    ASSERT_EQ(scan.size(), 2u);
    EXPECT_STREQ(scan[0].text, Sentence(kGga).c_str()) << "60004GP0001GPGGA sorts first";
    EXPECT_EQ(scan[0].outputs.count, 2);
    EXPECT_EQ(scan[1].outputs.count, 1) << "group rule only";
}

TEST(RuleList, MoveAndEraseBlocks) {
    nmea_manager m;
    for (int i = 1; i <= 5; ++i) m.rules.push_back(Rule(",,,,," + std::to_string(i)));
    auto order = [&] {
        std::string s;
        for (const nmea_rule& r : m.rules) s += std::to_string(r.output + 1);
        return s;
    };
    m.MoveRules(1, 2, 0);  // up
    EXPECT_EQ(order(), "23145");
    m.MoveRules(0, 2, 3);  // down
    EXPECT_EQ(order(), "12345");
    m.MoveRules(1, 3, 2);  // target inside the block
    EXPECT_EQ(order(), "12345");
    m.MoveRules(4, 2, 0);  // block runs past the end
    EXPECT_EQ(order(), "12345");
    m.MoveRules(0, 1, 6);
    EXPECT_EQ(order(), "12345");
    m.EraseRules(1, 2);
    EXPECT_EQ(order(), "145");
    m.EraseRules(2, 2);
    EXPECT_EQ(order(), "145");
}

TEST(MultiSentenceFormatters, AreTheListedTableEntries) {
    const char* const names[] = {"ABM", "ACA", "ACS", "BBM", "CBR", "DOR", "FIR", "LR1", "LR2", "LR3", "LRF",
                                 "LRI", "MEB", "NRX", "TTD", "TUT", "TXT", "VDM", "VER", "ALC", "ALF"};
    const int indices[] = {3, 4, 6, 12, 18, 22, 29, 50, 51, 52, 53, 54, 55, 63, 84, 86, 87, 90, 93, 111, 112};
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(LookupFormatter(names[i]), indices[i]) << names[i];
}

}  // namespace
