#pragma once

// 8-bit texts of the Windows code page 1252 (the chart installer's paths
// and names) widened for the SDK: every byte becomes the character it
// stands for, so a path with "ø" or "€" reaches the SDK intact instead of
// turning into 0xFF.. characters.

#include <string>

namespace chartsdk {

std::u16string WidenCp1252(const std::string& text);
// Back to code page 1252; characters it lacks become '?'.
std::string NarrowCp1252(const std::u16string& text);

}  // namespace chartsdk
