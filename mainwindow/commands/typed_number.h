#pragma once

// The numeric edit rule of the main window's edits.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace commands {

// A number typed into an edit: the units named go, then the blanks around;
// empty, a leading separator or a trailing comma is not complete yet (no
// value); either separator is the decimal point, on every locale. Not a
// number, or not finite: no value.
std::optional<double> ReadTypedNumber(std::string text, std::initializer_list<std::string_view> units = {});

}  // namespace commands
