#pragma once

// The exchange-set catalogue CATALOG.031: one catalogue directory record
// per file of the exchange set.

#include <string>
#include <vector>

namespace s57demo {

struct CatalogEntry {
    std::string file;            // relative to the catalogue's folder, '\' between folders
    std::string implementation;  // "ASC", "BIN", "TXT"
    bool hasCoverage = false;
    double south = 0.0, west = 0.0, north = 0.0, east = 0.0;
    std::string crc;  // eight hexadecimal digits, empty for the catalogue itself
    std::string comment;
};

// Writes the entries in order; false with the reason in *error.
bool writeCatalog(const std::string& path, const std::vector<CatalogEntry>& entries, std::string* error);

// CRC-32 of a file as the catalogue lists it; empty when it cannot be read.
std::string fileCrc(const std::string& path);

}  // namespace s57demo
