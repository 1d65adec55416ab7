// Any bytes as a rule file (.nrl) and as rule sentences: every rule read
// writes back to a text that reads as the same rule, and a rule list
// exported and imported again is the same list.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "translator/nmea_rule.h"
#include "translator/rule_file.h"

using fuzzfiles::Require;
using translator::nmea_rule;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        nmea_rule rule;
        if (translator::RuleFromText(rule, text.substr(at, end - at))) {
            Require(rule.output >= 0 && rule.output < translator::kOutputCount);
            nmea_rule back;
            Require(translator::RuleFromText(back, translator::RuleToText(rule)));
            Require(back == rule);
        }
        at = end + 1;
    }

    const auto file = fuzzfiles::WriteScratch("rules.nrl", data, size);
    std::vector<nmea_rule> rules;
    const translator::rule_import_result imported = translator::ImportRuleFile(file, rules);
    Require(!imported.failed && static_cast<size_t>(imported.imported) == rules.size());
    Require(!imported.status.empty());
    std::string status;
    const auto again = fuzzfiles::ScratchFolder() / "again.nrl";
    Require(translator::ExportRuleFile(again, rules, status));
    std::vector<nmea_rule> back;
    const translator::rule_import_result reread = translator::ImportRuleFile(again, back);
    Require(reread.invalid == 0 && back == rules);
    return 0;
}
