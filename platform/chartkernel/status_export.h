#pragma once

// The installed databases' status file ("DBstatus.dix"): what the chart
// area holds, database by database, cell by cell, as the catalogues hold
// it. Plain UTF-8 text, one record a line, "\n" line ends:
//
//   DBSTATUS 1
//   Chart area: <folder>
//   Databases: <count>
//                                  (an empty line, then per database:)
//   Database: <name>
//   Cells: <count>                 ("Cells: unreadable (<reason>)" when its
//                                   catalogue cannot be read; no cell lines)
//   Cell;Edition;Update;Issue date;Update date;Usage band;Scale;Producer;Status
//   AA5PELV1;1;1;20261101;20261210;5;12000;550;usable
//
// Databases by name, cells by cell name. Dates are yyyymmdd as the cells
// carry them (0: none), the producer is the agency code, the status
// "usable" or "unusable" (the kernel's status word is not 0). The file is
// written whole beside an earlier one and only then replaces it
// (win::ReplaceFileContents).

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/chartkernel/kernel_result.h"

namespace chartkernel {

// Writes the status of the databases `names` (folders of `chartArea`) to
// `file`. S_OK; S_FALSE when a database's catalogue could not be read (it
// is named in the file as unreadable); KERNEL_E_IO when the file cannot be
// written (an earlier file stays); E_ABORT when `stop` was set meanwhile.
HRESULT WriteDatabaseStatusFile(const std::filesystem::path& chartArea, const std::vector<std::string>& names,
                                const std::filesystem::path& file, const std::atomic<bool>* stop,
                                std::string* error);

}  // namespace chartkernel
