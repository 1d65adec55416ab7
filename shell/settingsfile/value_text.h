#pragma once

// Value forms of the settings files that the INI class does not know:
// date-times and flag texts.

#include <cstddef>
#include <optional>
#include <string>

#include "shell/settingsfile/field_ref.h"

namespace settingsfile {

// A date-time (days since 1899-12-30, time of day as fraction) as
// "yyyy-mm-dd hh:mm:ss".
std::string DateTimeToText(double dateTime);
// Reads "yyyy-mm-dd[ hh:mm[:ss]]", "dd.mm.yyyy[ hh:mm[:ss]]" or a plain day
// count; nothing for any other text or an impossible date.
std::optional<double> DateTimeFromText(const std::string& text);

// Flags as a text of '1' and '0', character i for flag i.
std::string FlagsToText(const FieldRef& flags);
// A flag is true only when its character is '1'; missing characters count as
// '0', characters beyond the last flag are ignored.
void FlagsFromText(const std::string& text, const FieldRef& flags);

}  // namespace settingsfile
