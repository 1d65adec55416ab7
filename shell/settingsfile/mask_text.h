#pragma once

// The hexadecimal text of 32 selection flags, as the NAVTEX area and type
// selections are stored in the settings file.

#include <string>

#include "shell/settingsfile/field_ref.h"

namespace settingsfile {

// Flags 0..25 are first set, 26..31 keep their values; then each character,
// from the last one backwards, sets four flags (the last character flags
// 0..3). Characters beyond flag 31 are ignored; a character other than 0-9
// and A-F leaves its four flags as they are.
void MaskTextToFlags(const std::string& text, const FieldRef& flags);
// Eight upper-case hexadecimal digits, flags 0..3 in the last digit.
std::string FlagsToMaskText(const FieldRef& flags);

}  // namespace settingsfile
