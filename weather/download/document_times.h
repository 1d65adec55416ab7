#pragma once

// Date-times in the weather documents. In memory a date-time counts days
// since 30 December 1899 (-1.0: not set). The first dialect writes it as an
// automation date of whole seconds; the second as the text
// "yyyy-mm-ddThh:nn:ssZ".

#include <string>

namespace weatherdl {

inline constexpr double kNoTime = -1.0;

// The automation date of a date-time: broken into calendar fields and
// encoded again, so the milliseconds are dropped. False for a value the
// calendar cannot hold.
bool ToAutomationDate(double dateTime, double* oleDate);
// The date-time of an automation date, rounded to whole seconds.
bool FromAutomationDate(double oleDate, double* dateTime);

// "2008-01-31T12:00:00Z"; fractions of a second are dropped. Empty for a
// value the calendar cannot hold.
std::string RequestTimeText(double dateTime);
// The reverse, for texts of at least 19 characters "yyyy-mm-ddThh:nn:ss";
// the separators and anything after the nineteenth character are not
// examined. A field that is not a number takes a default (day 31, month 12,
// year 1899, 23:59:58); an invalid date or time, or a shorter text, gives
// -1.0. No time-zone conversion is made.
double ParseRequestTime(const std::string& text);

// The time of a file name that begins "yyyy-mm-dd_hh-nn-ss": -1.0 when a
// part is no number or the date or time is not valid.
double FileNameTime(const std::string& name);

}  // namespace weatherdl
