#pragma once

// A notice to the mariner that stays on top but never holds the program:
// it goes on while the mariner reads it. It is logged too.

#include <string>

namespace pelvo3 {

void ShowNotice(const std::string& caption, const std::string& text);

}  // namespace pelvo3
