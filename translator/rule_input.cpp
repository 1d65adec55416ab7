#include "translator/rule_input.h"

#include <algorithm>
#include <cstring>

#include "shell/common/text_trim.h"

namespace translator {

bool RuleInputValid(const rule_input& in) {
    if (in.output < 0) return false;
    if (in.use_group && in.group == kAnyGroup) return false;
    if (in.use_talker && in.talker == kAnyTalker) return false;
    if (in.use_formatter && in.formatter == kAnyFormatter) return false;
    if (in.use_source && !IsStationIdentifier(shell::common::TrimBlanks(in.source_text))) return false;
    if (in.use_destination && !IsStationIdentifier(shell::common::TrimBlanks(in.destination_text))) return false;
    return in.use_group || in.use_talker || in.use_formatter || in.use_source || in.use_destination;
}

nmea_rule RuleFromInput(const rule_input& in) {
    nmea_rule r;
    r.output = std::max(0, in.output);
    if (in.use_group) r.group = in.group;
    if (in.use_talker) r.talker = in.talker;
    if (in.use_formatter) r.formatter = in.formatter;
    if (in.use_source) {
        const std::string s = shell::common::TrimBlanks(in.source_text).substr(0, sizeof r.source - 1);
        std::memcpy(r.source, s.data(), s.size());
        r.has_source = true;
    }
    if (in.use_destination) {
        const std::string s = shell::common::TrimBlanks(in.destination_text).substr(0, sizeof r.destination - 1);
        std::memcpy(r.destination, s.data(), s.size());
        r.has_destination = true;
    }
    return r;
}

size_t NewRulePosition(size_t rule_count, int selection_bottom) {
    if (rule_count == 0 || selection_bottom < 0) return rule_count;
    return std::min(rule_count, static_cast<size_t>(selection_bottom) + 1);
}

}  // namespace translator
