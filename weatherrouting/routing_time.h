#pragma once

// Times and texts of the routing service's documents. Date-time values are
// day counts from 30 December 1899 with the time of day as the fraction.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace SWRouting {

// A field combination that is no valid date or time.
class RoutingTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The date-time of a calendar day and time of day; throws RoutingTimeError
// for a day or time that does not exist.
double EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
// The same without throwing: nothing for a day or time that does not exist.
std::optional<double> TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second);
// Calendar fields of a date-time (seconds rounded to the nearest).
void DecodeDateTime(double dateTime, int* year, int* month, int* day, int* hour, int* minute, int* second);

// The service's time "yyyy-mm-ddThh:nn:ss": fields by position, each field
// that is not a number takes its default (1899, 12, 30, 12, 0, 0). Shorter
// texts give 0. A zone designator after the seconds ("Z", "+hh:mm", "-hhmm",
// "+hh", fractional seconds before it allowed) converts the time to UTC;
// a time without one stays as written. Throws RoutingTimeError for a date
// or time that does not exist.
double ParseRoutingTime(const std::string& text);
// The same without throwing: nothing for a date or time that does not exist.
std::optional<double> TryParseRoutingTime(const std::string& text);

// "yyyy-mm-ddThh:nn:ss" of a date-time, as requests write their times.
std::string FormatRoutingTime(double dateTime);

// "2 days, 3.0 hours", "2 days", "5.0 hours", "" for no time, "Unknown"
// when to lies before from.
std::string FormatRoutingDuration(double from, double to);

// A date-time as an OLE date: the same day count for the dates the routing
// meets (the two differ only in how negative values carry the time).
double DateTimeToVariantTime(double dateTime);
double VariantTimeToDateTime(double oleDate);

// The whole text file, UTF-16 of either byte order converted to 8-bit text.
bool ReadTextFileAnyEncoding(const std::filesystem::path& file, std::string* text);

// "dddddd t": the workstation's long date, a blank, its short time.
std::string FormatLongDateTime(double dateTime);
// "d/mmm t": day, "/", short month name, a blank, short time.
std::string FormatDayMonthTime(double dateTime);

// Now as a UTC date-time.
double NowUtcDateTime();

}  // namespace SWRouting
