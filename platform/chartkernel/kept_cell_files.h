#pragma once

// The source files a database keeps of a cell (ENC/<cell>/: the base cell
// and the updates applied), told by the base cell's identification and the
// updates' numbers: what an update to come is applied onto, so it must be
// the cell the catalogue names.

#include <string>

#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {

struct KeptCellFiles {
    bool readable = false;
    std::string why;   // when not readable
    int edition = -1;  // the base cell's
    int update = -1;   // the last update held (the base cell's own number when none)
};

// `whole`: every file's records are checked to fill it (a copy a crash cut
// short is told); else only the base cell's identification is read.
KeptCellFiles ReadKeptCellFiles(const std::string& folder, const std::string& cellName, bool whole);
bool KeptFilesMatch(const KeptCellFiles& kept, const DataSetInfo& info);
// "edition 2 update 1", or why they cannot be read.
std::string KeptFilesText(const KeptCellFiles& kept);

}  // namespace chartkernel
