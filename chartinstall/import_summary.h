#pragma once

// The summary a chart load writes after finalization: the cells loaded,
// grouped by issuing authority, the cells the database no longer holds,
// the cell files loaded with warnings and the cells not loaded.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "S63Loader/exchange_set_records.h"

namespace chartinstall {

using CellStateMap = std::map<std::string, s63loader::S57_VerifyData>;

struct SummaryInput {
    // The database's cells after the load; empty when not read.
    const CellStateMap* cells = nullptr;
    // Whether the database state was read: when it was not, loaded cells
    // missing from `cells` are listed as loaded with an unknown state, not
    // as withdrawn.
    bool stateRead = true;
    const std::vector<std::string>* loaded = nullptr;
    const std::vector<std::string>* notLoaded = nullptr;
    // Loaded with warnings (or errors) the log tells; listed on their own.
    const std::vector<std::string>* warned = nullptr;
    std::function<std::string(uint32_t)> agencyName;
};

std::vector<std::string> BuildImportSummary(const SummaryInput& input);

// The import error report of one file, as the mariner reads it: "Chart: "
// and the cell's file name (`cellFile`, else the display name), then the
// kernel's lines without its "Chart:" and "Loading chart" lines; for a
// Norwegian cell (display name "NO...") the two insignificant warnings are
// left out and counted.
std::string ImportErrorReportText(const std::string& kernelText, const std::string& displayName,
                                  const std::string& cellFile);

// "dd.mm.yyyy" of a date (days since 30 December 1899).
std::string SummaryDateText(double date);

}  // namespace chartinstall
