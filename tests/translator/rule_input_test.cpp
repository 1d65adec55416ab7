// The rule page's checks and the rule it builds.
#include <gtest/gtest.h>

#include "translator/rule_input.h"

using namespace translator;

namespace {

rule_input Base() {
    rule_input in;
    in.output = 2;
    in.use_talker = true;
    in.talker = 5;
    return in;
}

TEST(RuleInput, SaveButtonRules) {
    struct Case {
        const char* name;
        void (*change)(rule_input&);
        bool valid;
    };
    const Case cases[] = {
        {"talker and output", [](rule_input&) {}, true},
        {"no output chosen", [](rule_input& in) { in.output = -1; }, false},
        {"nothing ticked", [](rule_input& in) { in.use_talker = false; }, false},
        {"ticked list on its empty entry", [](rule_input& in) { in.talker = kAnyTalker; }, false},
        {"ticked group on its empty entry", [](rule_input& in) { in.use_group = true; }, false},
        {"source with leading blank",
         [](rule_input& in) {
             in.use_source = true;
             in.source_text = " GP0001";
         },
         true},
        {"source lower case",
         [](rule_input& in) {
             in.use_source = true;
             in.source_text = "gp0001";
         },
         false},
        {"source five characters",
         [](rule_input& in) {
             in.use_source = true;
             in.source_text = "GP001";
         },
         false},
        {"destination only",
         [](rule_input& in) {
             in.use_talker = false;
             in.use_destination = true;
             in.destination_text = "EI0001";
         },
         true},
        {"destination with letters where digits go",
         [](rule_input& in) {
             in.use_destination = true;
             in.destination_text = "EI00A1";
         },
         false},
        {"unticked bad source is ignored", [](rule_input& in) { in.source_text = "junk"; }, true},
    };
    for (const Case& c : cases) {
        rule_input in = Base();
        c.change(in);
        EXPECT_EQ(RuleInputValid(in), c.valid) << c.name;
    }
}

TEST(RuleInput, RuleTakesOnlyTickedCriteria) {
    rule_input in = Base();
    in.group = 60004;  // chosen but not ticked
    in.use_source = true;
    in.source_text = " II0002";
    const nmea_rule r = RuleFromInput(in);
    EXPECT_EQ(r.group, kAnyGroup);
    EXPECT_EQ(r.talker, 5);
    EXPECT_EQ(r.formatter, kAnyFormatter);
    EXPECT_TRUE(r.has_source);
    EXPECT_STREQ(r.source, "II0002");
    EXPECT_FALSE(r.has_destination);
    EXPECT_EQ(r.output, 2);
}

TEST(RuleInput, NewRuleGoesAfterTheSelection) {
    EXPECT_EQ(NewRulePosition(0, -1), 0u);
    EXPECT_EQ(NewRulePosition(0, 3), 0u);
    EXPECT_EQ(NewRulePosition(4, -1), 4u);
    EXPECT_EQ(NewRulePosition(4, 1), 2u);
    EXPECT_EQ(NewRulePosition(4, 3), 4u);
    EXPECT_EQ(NewRulePosition(4, 9), 4u);
}

}  // namespace
