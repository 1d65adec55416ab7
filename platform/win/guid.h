#pragma once

// New globally unique identifiers, in the usual text form with braces and
// upper-case digits: "{8C3F1D2A-5B6E-4F70-9A81-0C2D3E4F5A6B}".

#include <string>

namespace win {

// A random (version 4) identifier; false when the system gives no random
// bytes.
bool NewGuidText(std::string* text);

}  // namespace win
