#pragma once

// A copy of an S-57 cell moved across the globe under another name, for
// benches that need many cells: every coordinate of its vector records
// (SG2D, SG3D) is shifted, the data set name (DSID DSNM) takes the new
// name, and nothing else changes, so the copy keeps the source's content,
// density and structure byte for byte.

#include <string>

namespace s57demo {

// Writes `source` (a base cell) moved by the given degrees to `target`,
// named `cellName` (as long as the source's own name). False with the
// reason in *error.
bool WriteShiftedCopy(const std::string& source, const std::string& target, const std::string& cellName,
                      double dLat, double dLon, std::string* error);

}  // namespace s57demo
