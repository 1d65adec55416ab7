#pragma once

// The fields of the input sentences that reach the bridge tools, read from
// the input dispatcher's converted line (commas turned into blanks, empty
// fields into "0"): the "$PRTNS" line records of the DezEza lines. A line
// that does not scan completely is refused, never completed from defaults.
// The "$POLOP" bearings are read by the target input's validating parser.

#include <string>

#include "bridge/dezeza_lines.h"

namespace bridge {

// One "L" (named line) or "A" (current line) record into the manager; false
// when the line is no complete record.
bool ApplyPrtnsLineRecord(const char* line, DezEzaManager& manager);

}  // namespace bridge
