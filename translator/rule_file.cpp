#include "translator/rule_file.h"

#include <fstream>

namespace translator {

namespace {
// A rule line is at most 82 characters; a file far beyond any real rule
// list is not a rule file.
constexpr std::uintmax_t kMaxRuleFileBytes = 4u << 20;
}  // namespace

rule_import_result ImportRuleFile(const std::filesystem::path& file, std::vector<nmea_rule>& rules) {
    rule_import_result r;
    const std::string name = file.filename().string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in || size > kMaxRuleFileBytes) {
        r.failed = true;
        r.status = "Error TTE-NRL-102: EFOpenError";
        return r;
    }
    int lines = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines (a last line end, spacing) are not rules and not faults.
        if (line.empty()) continue;
        ++lines;
        nmea_rule rule;
        rule.output = -1;
        if (RuleFromText(rule, line)) {
            rules.push_back(rule);
            ++r.imported;
        } else {
            ++r.invalid;
        }
    }
    if (lines == 0)
        r.status = "No valid rules found in " + name;
    else if (r.invalid == 0)
        r.status = std::to_string(r.imported) + " rules imported successfully";
    else
        r.status = std::to_string(r.invalid) + " invalid rules found in " + name + " (" + std::to_string(r.imported) +
                   " rules imported successfully)";
    return r;
}

bool ExportRuleFile(const std::filesystem::path& file, const std::vector<nmea_rule>& rules, std::string& status) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const nmea_rule& rule : rules) out << RuleToText(rule) << "\r\n";
    out.flush();
    if (!out) {
        status = "Error TTE-NRL-100: EFCreateError";
        return false;
    }
    status = std::to_string(rules.size()) + " rules exported to " + file.filename().string();
    return true;
}

}  // namespace translator
