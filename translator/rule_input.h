#pragma once

// The values of the rule editor's rule page, checked and turned into a rule
// without a window, so the checks can be tested on their own.

#include <cstddef>
#include <string>

#include "translator/nmea_rule.h"

namespace translator {

struct rule_input {
    bool use_group = false, use_talker = false, use_formatter = false;
    bool use_source = false, use_destination = false;
    int32_t group = kAnyGroup;  // object of the chosen list entry (999 = empty entry)
    int32_t talker = kAnyTalker;
    int32_t formatter = kAnyFormatter;
    std::string source_text;  // edit texts as shown (may carry a leading blank)
    std::string destination_text;
    int32_t output = -1;  // -1 = no output chosen
};

// The save button's rule: an output is chosen, every ticked list is off its
// empty entry, a ticked source or destination is two capital letters and four
// digits, and at least one criterion is ticked.
bool RuleInputValid(const rule_input& in);

// The rule the page describes; unticked criteria match anything.
nmea_rule RuleFromInput(const rule_input& in);

// Where a new rule goes: appended to an empty list, else right after the
// last selected row (selection_bottom, -1 when nothing is selected).
size_t NewRulePosition(size_t rule_count, int selection_bottom);

}  // namespace translator
