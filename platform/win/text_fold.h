#pragma once

// Case folding for the 8-bit (code page 1252) names of profile files and the
// registry store: ASCII letters and the accented letters of the code page
// compare without regard to case, every other byte as it is.

#include <string>
#include <string_view>

namespace win {

// Upper-case form of one code page 1252 byte.
char FoldChar(char c);
std::string FoldCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace win
