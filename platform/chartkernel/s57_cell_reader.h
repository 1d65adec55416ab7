#pragma once

// Reading an S-57 cell into the in-memory form, through GDAL's S57 driver
// with the cell's updates applied. The ISO 8211 record structure of the base
// cell and of each update is checked first, so that a truncated or damaged
// file is refused with a clear error instead of yielding part of a chart.

#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_result.h"

namespace chartkernel {

// Every record length is five digits, at least a leader long, ends with the
// field terminator and the records fill the file exactly.
HRESULT CheckIso8211File(const std::string& path, std::string* error);

// The update files next to a base cell (NAME.001, NAME.002 ... in sequence,
// stopping at the first gap).
std::vector<std::string> FindUpdateFiles(const std::string& baseCellPath);

// S_OK; KERNEL_E_BADCELL (with the reason) for a cell that cannot be used.
HRESULT ReadS57Cell(const std::string& baseCellPath, CellData* out, std::string* error);

}  // namespace chartkernel
