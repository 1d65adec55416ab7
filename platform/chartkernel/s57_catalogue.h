#pragma once

// The S-57 object catalogue: object classes and attributes with their codes,
// acronyms, names and attribute types, and the texts of listed values. Read
// once from GDAL's S-57 tables; a small built-in table stands in when those
// are missing. The classes other products add to S-57 (the AIO notices and
// their ENCAFF attribute) are always there.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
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
    // The listed values of an enumerated or list attribute with their texts,
    // by value; empty when the tables give none.
    std::vector<std::pair<int32_t, std::string>> ListedValues(int32_t attribute) const;

private:
    S57Catalogue();
    std::vector<S57ClassEntry> classes_;         // by code
    std::vector<S57AttributeEntry> attributes_;  // by code
    // Where each acronym is first found in the tables above (a cell's every
    // layer and field is looked up by acronym).
    std::unordered_map<std::string, size_t> classAt_, attributeAt_;
    struct Listed {
        int32_t attribute = 0, value = 0;
        std::string text;
    };
    std::vector<Listed> listed_;  // by attribute, then value
};

// Points GDAL's S-57 driver (S57_CSV) at GDAL's own tables with the product
// classes added, so that their features keep their attributes. GDAL reads
// its tables once, at the first cell it opens: call this before (the cell
// reader does). Nothing when S57_CSV is set already or GDAL's tables are
// missing. Idempotent and thread-safe.
void PrepareGdalS57Tables();

// The path of one of GDAL's data tables (s57agencies.csv ...); empty when
// it cannot be found.
std::string FindGdalTable(const char* file);

// Splits one CSV line (double quotes group, "" is a quote).
std::vector<std::string> SplitCsvLine(const std::string& line);

}  // namespace chartkernel
