#pragma once

// Character-class and range tests on one field of a sentence. Each looks at
// the characters [from, to) of the field (clamped to its length) and returns
// true when the field is AT FAULT. An empty range is never at fault for the
// character classes; a value of only "-" or "." reads as 0.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nmea {

bool NotInteger(std::string_view field, std::size_t from, std::size_t to, bool signAllowed);
bool IntegerOutOfRange(std::string_view field, std::size_t from, std::size_t to, int64_t min, int64_t max);
bool NotDecimal(std::string_view field, std::size_t from, std::size_t to, bool signAllowed);
// Range is low inclusive to limit exclusive.
bool DecimalOutOfRange(std::string_view field, std::size_t from, std::size_t to, double low, double limit);
bool NotHex(std::string_view field, std::size_t from, std::size_t to);
bool NotUpper(std::string_view field, std::size_t from, std::size_t to);
bool NotUpperAlnum(std::string_view field, std::size_t from, std::size_t to);
bool NotAlnum(std::string_view field, std::size_t from, std::size_t to);
// AIS six-bit armouring: '0'..'W' and '`'..'w'. Fault also when count is 0
// or longer than the field.
bool NotSixBit(std::string_view field, std::size_t count);

// Value readers for fields that passed the tests above. Integers saturate
// far beyond any limit of the sentence rules instead of overflowing.
int64_t IntegerValue(std::string_view field, std::size_t from, std::size_t to);
int64_t HexValue(std::string_view field);
double DecimalValue(std::string_view field, std::size_t from, std::size_t to);

// Composite field forms.
bool NotTime(std::string_view field);       // hhmmss[.ss]
bool NotLatitude(std::string_view field);   // ddmm[.mm]
bool NotLongitude(std::string_view field);  // dddmm[.mm]

}  // namespace nmea
