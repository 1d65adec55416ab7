#pragma once

// The AIS target list: one row per AIS ship or aid to navigation of the
// target table, nearest first, with the values the mariner compares at a
// glance. Plain texts in the program's 8-bit code page (degree sign 0xB0).

#include <span>
#include <string>
#include <vector>

#include "shell/target_types.h"

namespace targets {

struct AisListRow {
    int slot = -1;
    float range = 0;  // NM, for the order
    // Name, MMSI, range, bearing, CPA, TCPA, SOG, COG.
    std::vector<std::string> texts;
};

// The column captions of the rows' texts.
const std::vector<std::string>& AisListColumns();

// The AIS targets (kinds 4, 5 and 7) of the table, nearest first; a value
// not available shows "---".
std::vector<AisListRow> AisListRows(std::span<const shell::Arpa_typ> table);

}  // namespace targets
