#pragma once

// What the target dialog shows of one slot of the target table: a caption
// and labelled rows (identity, position, motion, range and bearing from the
// own ship, CPA and TCPA, voyage data). Plain texts in the program's 8-bit
// code page (the degree sign is byte 0xB0).

#include <string>
#include <vector>

#include "shell/target_types.h"

namespace targets {

struct TargetInfoRow {
    std::string label, value;
};

// "Own ship", "AIS target", "AIS aid to navigation", "Radar 1 target 12", ...
std::string TargetCaption(const shell::Arpa_typ& t, int slot);
// The rows in display order; a value not available shows "---".
std::vector<TargetInfoRow> TargetInfoRows(const shell::Arpa_typ& t, int slot);
// The text of an AIS navigational status 0 to 15 (empty for others).
std::string NavStatusText(int status);

}  // namespace targets
