#pragma once

// The S-57 object catalogue: object classes and attributes with their codes,
// acronyms, names and attribute types. Read once from GDAL's S-57 tables;
// a small built-in table stands in when those are missing.

#include <cstdint>
#include <string>
#include <vector>

namespace chartkernel {

struct S57ClassEntry {
    int32_t code = 0;
    std::string acronym;
    std::string name;
};

struct S57AttributeEntry {
    int32_t code = 0;
    std::string acronym;
    std::string name;
    char type = 'S';  // E enumerated, L list, F float, I integer, A code string, S free text
};

class S57Catalogue {
public:
    // The process-wide catalogue (loaded on first use, thread-safe).
    static const S57Catalogue& Instance();

    const std::vector<S57ClassEntry>& Classes() const { return classes_; }
    const std::vector<S57AttributeEntry>& Attributes() const { return attributes_; }
    const S57ClassEntry* ClassByCode(int32_t code) const;
    const S57ClassEntry* ClassByAcronym(const std::string& acronym) const;
    const S57AttributeEntry* AttributeByCode(int32_t code) const;
    // Acronyms compare exactly (S-57 acronyms are upper case; national ones lower).
    const S57AttributeEntry* AttributeByAcronym(const std::string& acronym) const;

private:
    S57Catalogue();
    std::vector<S57ClassEntry> classes_;         // by code
    std::vector<S57AttributeEntry> attributes_;  // by code
};

// The path of one of GDAL's data tables (s57agencies.csv ...); empty when
// it cannot be found.
std::string FindGdalTable(const char* file);

// Splits one CSV line (double quotes group, "" is a quote).
std::vector<std::string> SplitCsvLine(const std::string& line);

}  // namespace chartkernel
