#pragma once

// The chart kernel's own updates of a chart database: a base cell imported
// again with the S-57 update files beside it (*.001, *.002 ...), each applied
// in order; an update that does not fit is refused with those after it and
// the cell stays at the update before. The result names what was applied.

#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"

namespace manualupdate {

struct KernelUpdateResult {
    bool applied = false;  // the cell was imported (perhaps short of some updates)
    bool complete = false;  // every update file was applied
    std::string message;
    std::vector<std::string> log;  // the import log lines
};

KernelUpdateResult ApplyCellUpdates(chartkernel::IGeoDatabase* database, const std::string& baseCellPath);

// The window's caption with the address update orders go to (a default when none is set).
std::string KernelUpdatesCaption(const std::string& email);

}  // namespace manualupdate
