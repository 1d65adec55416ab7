#pragma once

// Checks of a base cell that do not keep it from loading but must not pass
// unsaid: the producer's faults an ENC check finds in the file itself. Each
// finding is one line of text naming the file; the cell loads with them as
// warnings, and the mariner's setting for import errors decides what then
// becomes of it.
//
// - each data record's directory: every field lies in the field area, ends
//   with the field terminator and overlaps no other field;
// - the file name: eight upper-case letters, digits or underscores and the
//   extension "000";
// - the product profile (DSID PROF) of a base cell is 1 (ENC new);
// - the coordinate unit (DSPM COUN) is 1 (latitude and longitude);
// - each feature's identifier (FOID) has FIDN and FIDS other than 0 and is
//   used by no other feature of the cell.

#include <optional>
#include <string>
#include <vector>

#include "platform/chartkernel/s57_records.h"

namespace chartkernel {

// The findings for a base cell's bytes (of a file whose records were checked
// for length and terminator already); `path` names the file. The checks read
// the first records, where the data set's identification lies: given
// `identification`, it is set when they find it there (so that the file's
// records are not read once more for it). `opened`: the bytes' field
// definitions read already (CheckIso8211Bytes), not parsed once more.
std::vector<std::string> CheckS57BaseCell(const std::string& path, const std::vector<char>& bytes,
                                          std::optional<S57Identification>* identification = nullptr,
                                          iso8211::DDFModule* opened = nullptr);

}  // namespace chartkernel
