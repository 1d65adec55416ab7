#pragma once

// The value forms of RTZ attribute texts. The Is... tests answer true for a
// good text; the Check... tests, like the sentence field checks they stand
// on, answer true for a BAD one. Positions are 0-based, ends exclusive.

#include <string_view>

namespace rtz {

bool IsRTZSignedInt(std::string_view text);
bool IsRTZUnsignedInt(std::string_view text);
bool IsRTZSignedDecimal(std::string_view text);
bool IsRTZUnsignedDecimal(std::string_view text);
bool IsRTZDecimalInRange(std::string_view text, double lower, double upper, bool lowerInclusive, bool upperInclusive);
bool IsRTZTime(std::string_view text);      // hh:mm:ss[.fraction]
bool IsRTZStay(std::string_view text);      // dd.hh:mm, '.' or ':' either place
bool IsRTZDateTime(std::string_view text);  // YYYY-MM-DDThh:mm:ss[.f][Z|+hh:mm|-hh:mm]

bool RTZCheckIntRange(std::string_view text, size_t from, size_t to, long lower, long upper, bool lowerInclusive,
                      bool upperInclusive);
bool RTZCheckDecimalRange(std::string_view text, size_t from, size_t to, double lower, double upper,
                          bool lowerInclusive, bool upperInclusive);
bool RTZCheckTime(std::string_view text);
bool RTZCheckStay(std::string_view text);
bool RTZCheckDateTime(std::string_view text);

// Days since 1899-12-30 with the time of day as the fraction; 0 when the
// text is shorter than 19 characters, a field is not an integer, or the date
// or time does not exist.
double ParseRTZDateTime(std::string_view text);

// The integer of text[from, to), 0 when it fails the digit test.
long ParseRTZIntField(std::string_view text, size_t from, size_t to);

}  // namespace rtz
