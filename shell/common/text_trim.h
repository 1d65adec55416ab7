#pragma once

// Trimming of field and settings texts.

#include <string>
#include <string_view>

namespace shell::common {

// Without leading and trailing blanks (' ' only: tabs in a field are data).
std::string TrimBlanks(std::string_view s);
// Without leading and trailing white space of any kind.
std::string TrimWhiteSpace(std::string_view s);

}  // namespace shell::common
