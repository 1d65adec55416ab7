#pragma once

// The chart's symbol sets as the settings store them, and the presentation
// a chart view draws each with.

#include <string>

namespace pelvo3 {

// 0 S-52, 1 INT 1, as the settings store it.
constexpr int kSymbolsS52 = 0;
constexpr int kSymbolsInt1 = 1;

// The presentation name of a symbol set.
inline std::string SymbolSetPresentation(int mode) { return mode == kSymbolsInt1 ? "Z-Ivi" : "S52"; }

}  // namespace pelvo3
