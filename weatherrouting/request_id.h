#pragma once

// Request ids name the files of the exchange directory and of the
// "Routing" folder; only a plain identifier may do that.

#include <string>
#include <string_view>

namespace SWRouting {

// Letters, digits, '-', '_' and the braces of a GUID; 1 to 80 characters.
// Nothing that could leave a folder or name a device.
bool IsPlainRequestId(std::string_view id);

// A text fit for one field of an LST sentence: line breaks become blanks,
// commas are dropped.
std::string LstFieldText(std::string_view text);

// The text in lower case (ASCII letters).
std::string LowerText(std::string text);
// Removes every occurrence of `what` (lower case) from the text, letter case ignored.
void EraseAllNoCase(std::string* text, const std::string& what);

}  // namespace SWRouting
