#pragma once

// Pieces of the LST object files: one proprietary sentence per line
// ("$PODNR", "$PODNT", "$PODNS", "$PODNP", "$PODNI", "$PODNAD"), commas
// between fields, no checksum, CR LF line ends, 8-bit text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace userobjects {

// "ddmm.mmm,N,dddmm.mmm,E" of a chart position. The hemisphere is S (W)
// for values of 0 or less.
std::string LstPosition(int32_t lonChart, int32_t latChart);

// A latitude ("ddmm.mmm") or longitude ("dddmm.mmm") field with its
// hemisphere letter in store units: minutes read in single precision, plus
// 5 with rounding (the "$PODNP" reading), truncated, negated for S and W.
// False for a field that is not a number or a hemisphere letter that does not
// fit.
bool ParseLstCoordinate(std::string_view field, std::string_view hemisphere, bool isLongitude, bool rounding,
                        int32_t* out);

// Lines are read up to this many characters.
constexpr std::size_t kLstLineMax = 126;

// The three DOS capitals Æ, Ø, Å as Windows letters from the 14th
// character of a line on.
void MapDosLetters(std::string* line);

// A name that begins with "ddmmyy hhmm " gives the object time (local time)
// and loses the 12 characters; otherwise the name stays and fallbackTime is
// taken. Answers the time.
int64_t TakeNameTime(std::string* name, int64_t fallbackTime);

// Symbol number of a "$PODNS" kind below 20 or above 30.
int SymbolNumberOfKind(int kind);

// Colour of a colour index 0..13 (file and serial tables differ at 10).
int LstColour(int index, bool serial);

// Splits a line at commas (empty fields kept).
std::vector<std::string> SplitFields(std::string_view line);

}  // namespace userobjects
