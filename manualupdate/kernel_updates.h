#pragma once

// The chart kernel's own updates of a chart database: a base cell imported
// again with the S-57 update files beside it (*.001, *.002 ...), each applied
// in order; an update that does not fit is refused with those after it and
// the cell stays at the update before. The result names what was applied.

#include <functional>
#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"

namespace manualupdate {

struct KernelUpdateResult {
    bool applied = false;  // the cell was imported (perhaps short of some updates)
    bool complete = false;  // every update file was applied
    std::string message;
    std::vector<std::string> log;  // the import log lines
    // The objects the applied updates inserted or changed (deleted ones are
    // gone from the chart): their identifiers as text and class acronyms.
    struct Changed {
        std::string id;
        std::string acronym;
        int32_t update = 0;
    };
    std::vector<Changed> changed;
};

// What the updates tell while they are applied; the window answers.
struct KernelUpdateEvents {
    // A state of the work with its message and the cell: 1 reading the
    // updates, 2 an update the cell does not take (the question: 0 continue
    // with the cell at the update before, 1 skip the cell, 2 stop), 4 done.
    // Only state 2 asks; the others only report.
    std::function<int32_t(int32_t state, const std::string& message, const std::string& dataset)> progress;
    // Code 0: the database took the cell (reload it); code 1: the remark on
    // the result (empty when there is none).
    std::function<void(int32_t code, const std::string& text)> notify;
};

inline constexpr int32_t kUpdatesReading = 1, kUpdatesQuestion = 2, kUpdatesDone = 4;

KernelUpdateResult ApplyCellUpdates(chartkernel::IGeoDatabase* database, const std::string& baseCellPath,
                                    const KernelUpdateEvents& events = {});

// The window's caption with the address update orders go to (a default when none is set).
std::string KernelUpdatesCaption(const std::string& email);

}  // namespace manualupdate
