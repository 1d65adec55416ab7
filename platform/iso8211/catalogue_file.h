#pragma once

// Writing an exchange-set catalogue (CATALOG.031): one catalogue directory
// record (CATD) per file of the set.

#include <string>
#include <vector>

namespace iso8211 {

struct CatalogueEntry {
    std::string file;            // relative to the catalogue's folder, '\' between folders
    std::string implementation;  // "ASC", "BIN", "TXT"
    bool hasCoverage = false;
    double south = 0.0, west = 0.0, north = 0.0, east = 0.0;
    std::string crc;  // eight hexadecimal digits, empty for the catalogue itself
    std::string comment;
    int recordIdentifier = -1;  // the "0001" value; -1: the record's number (RCID)
};

// Writes the entries in order, RCID counting from 1; false with the reason
// in *error.
bool WriteCatalogue(const std::string& path, const std::vector<CatalogueEntry>& entries, std::string* error);

}  // namespace iso8211
