#pragma once

// What an interrupted import or removal leaves in a database's folder, found
// when it is opened: a cell's kept source files under ENC/ beside those in
// their place (<cell>.new, and <cell>.old or <cell>.new.old of a swap made
// through a third name), or kept files of no catalogued cell; a stored form
// cut short (cells/*.tmp) or one no catalogue row names; the import log
// (<cell>.LLL) of a cell no row names. Of the kept folders of a cell, the
// one that holds the edition and updates of the cell's catalogue entry takes
// ENC/<cell> and the others go; what no row names goes. What cannot be
// judged (an entry that cannot be read, no folder that matches, none
// readable) is left as found and told.

#include <string>
#include <vector>

#include "platform/chartkernel/chart_catalogue.h"

namespace chartkernel {

struct LeftoverReport {
    std::vector<std::string> repaired;  // a line each
    std::vector<std::string> left;      // left as found, a line each with why
};

// `rowCells`, `rowForms`: the cell names and form files of every catalogue
// row (those whose entry could not be read too). `write`: false on
// read-only media, where what would be repaired is told as left.
LeftoverReport RepairLeftovers(const std::string& folder, const std::vector<CatalogueEntry>& entries,
                               const std::vector<std::string>& rowCells, const std::vector<std::string>& rowForms,
                               bool write);

}  // namespace chartkernel
