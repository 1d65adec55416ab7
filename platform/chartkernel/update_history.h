#pragma once

// The history of a cell's updates: what each update file changed, found by
// reading the cell as it stood before and after that update and comparing
// the objects by their S-57 feature identifiers (AGEN, FIDN, FIDS).

#include <map>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_result.h"

namespace chartkernel {

// The update `number` between two states of a cell, issued on `issueDate`
// (yyyymmdd). `lastChanged` maps an object to the update that changed it
// last; it is read for the earlier update numbers and then brought forward.
// Objects without a feature identifier cannot be followed and are left out.
CellUpdate DiffCellStates(const CellData& before, const CellData& after, int32_t number, int32_t issueDate,
                          std::map<GUID, int32_t>* lastChanged);

// The updates of a base cell whose update files lie beside it: each state is
// read from a temporary folder holding the base cell and the updates up to
// it. S_OK with an empty list when there are no updates.
HRESULT ReadUpdateHistory(const std::string& baseCellPath, std::vector<CellUpdate>* out, std::string* error);

}  // namespace chartkernel
