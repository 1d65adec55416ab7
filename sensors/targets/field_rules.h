#pragma once

// Field rules shared by the validating parsers. Each answers true when the
// field is AT FAULT; an empty field passes unless the rule says "Required".

#include <string_view>

namespace targets::rules {

// Digits with at most one '.', at least one digit; a leading '-' when signed.
bool NotNumber(std::string_view f, bool signAllowed);
// A number with low <= value < limit.
bool NotRealIn(std::string_view f, double low, double limit);
// Only digits, 1..maxDigits of them, value within low..high.
bool NotIntIn(std::string_view f, int maxDigits, long low, long high);
// Exactly n digits.
bool NotDigits(std::string_view f, std::size_t n);
// One character of the set.
bool NotOneOf(std::string_view f, const char* set);
// hhmmss[.s]: hour 0..23, minute 0..59, seconds 0 <= s < 60.
bool NotTimeOfDay(std::string_view f);

double Number(std::string_view f);
long Integer(std::string_view f);
// Factor from the unit letter to knots or nautical miles.
double UnitFactor(char unit);

}  // namespace targets::rules
