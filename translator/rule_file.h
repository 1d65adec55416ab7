#pragma once

// Rule files (.nrl): one "$PODNNRL" rule sentence per line, CR LF ended,
// exactly as the settings file stores each rule.

#include <filesystem>
#include <string>
#include <vector>

#include "translator/nmea_rule.h"

namespace translator {

struct rule_import_result {
    int imported = 0;
    int invalid = 0;
    bool failed = false;  // the file could not be read
    std::string status;   // the status-line text of the outcome
};

// Appends every valid rule of the file to rules; nothing is replaced.
rule_import_result ImportRuleFile(const std::filesystem::path& file, std::vector<nmea_rule>& rules);
// Writes the rules; status gets the status-line text. False when writing failed.
bool ExportRuleFile(const std::filesystem::path& file, const std::vector<nmea_rule>& rules, std::string& status);

}  // namespace translator
