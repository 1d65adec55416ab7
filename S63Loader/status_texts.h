#pragma once

// The texts of the import status codes that every exchange-set operation
// returns, and the data servers of the S-63 scheme that the system knows.

#include <cstdint>
#include <string>

namespace s63loader {

// The text a window or log shows for a status code; "Unknown" for a code
// without one.
const char* S63StatusText(int32_t status);

int DataServerCount();
// Empty for an index outside the table.
std::string DataServerCode(int index);
std::string DataServerName(int index);
// Index of the entry with exactly this code, -1 when none (or empty).
int FindDataServer(const std::string& code);

}  // namespace s63loader
