#pragma once

// The exchange-set catalogue CATALOG.031: one catalogue directory record
// per file of the exchange set.

#include <string>
#include <vector>

#include "platform/iso8211/catalogue_file.h"

namespace s57demo {

using CatalogEntry = iso8211::CatalogueEntry;

// Writes the entries in order; false with the reason in *error.
bool writeCatalog(const std::string& path, const std::vector<CatalogEntry>& entries, std::string* error);

// CRC-32 of a file as the catalogue lists it; empty when it cannot be read.
std::string fileCrc(const std::string& path);

// An exchange set in `encRoot` (its ENC_ROOT folder) listing base cells of
// the names given that hold bytes of no S-57 cell: an import reports each
// as not loaded. False with the reason in *error.
bool writeUnreadableCells(const std::string& encRoot, const std::vector<std::string>& cells, std::string* error);

}  // namespace s57demo
