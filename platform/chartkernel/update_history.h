#pragma once

// The history of a cell's updates: what each update file changed, told
// apart by the objects' S-57 feature identifiers (AGEN, FIDN, FIDS). The
// objects an update touches come from its own records (UpdateTrace); only
// those are read in their earlier states, from a copy of the base cell cut
// down to them (in one read, unless two updates touch one object; for a
// small cell, from copies of their records read with the cell itself), so
// the history costs little beside the read of the cell.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_result.h"
#include "platform/chartkernel/s57_records.h"
#include "platform/chartkernel/update_trace.h"

namespace chartkernel {

// The update `number` between two states of a cell, issued on `issueDate`
// (yyyymmdd). `lastChanged` maps an object to the update that changed it
// last; it is read for the earlier update numbers and then brought forward.
// Objects without a feature identifier cannot be followed and are left out.
CellUpdate DiffCellStates(const CellData& before, const CellData& after, int32_t number, int32_t issueDate,
                          std::map<GUID, int32_t>* lastChanged);

// A base cell and the update files applied to it, in sequence.
struct CellFiles {
    std::string base;
    S57Identification baseId;
    std::vector<std::string> updates;
    std::vector<S57Identification> updateIds;
};

// The history of the updates of `files`, which `trace` followed (it may
// have followed more): `final` is the cell with all of them applied.
HRESULT ReadUpdateHistory(const CellFiles& files, const UpdateTrace& trace, const CellData& final,
                          std::vector<CellUpdate>* out, std::string* error);

// The same in two steps: the earlier states of the objects the updates
// touched (read without the final cell, so beside its read), then the
// history from them and the final cell.
HRESULT ReadEarlierStates(const CellFiles& files, const UpdateTrace& trace, std::vector<CellData>* states,
                          std::string* error);
// Whether every earlier state the history needs is the base cell's (no
// object is touched by two of the updates): then they are all read from
// copies of the base records of the objects the updates touched (their
// union, `objects`), and the states are {those objects, then none}.
bool EarlierStatesAllInBase(const CellFiles& files, const UpdateTrace& trace, std::set<GUID>* objects);
std::vector<CellData> EarlierStatesFromBase(const CellFiles& files, CellData base);

HRESULT HistoryFromStates(const CellFiles& files, const UpdateTrace& trace, const CellData& final,
                          const std::vector<CellData>& states, std::vector<CellUpdate>* out);

}  // namespace chartkernel
