#pragma once

// The fixed text forms of positions, times to go and ranges that every window,
// report and sentence composer shows. Texts are 8-bit; the degree sign is the
// code-page byte 0xB0.
//
// The functions that fill a caller's buffer write at most size bytes
// including the terminating NUL and return the length of the text (as
// snprintf, so a result >= size means the text was cut).

#include <cstddef>
#include <cstdint>
#include <string>

namespace shell::text {

// A position in 1/600,000 degree as « 58° 32.345' S» (latitude) or
// «010° 00.000' E» (longitude). Thousandths of a minute are truncated.
int FormatLatLon(int32_t value, char* out, std::size_t size, bool isLongitude);
std::string FormatLatLon(int32_t value, bool isLongitude);

// The position fields of an NMEA sentence from chart units:
// «5930.000,N,01015.000,E». Minutes that round to 60.000 carry into the
// degrees.
int FormatNmeaLatLon(int32_t lon, int32_t lat, char* out, std::size_t size);
std::string FormatNmeaLatLon(int32_t lon, int32_t lat);

// The text shown when the speed is not above 0 (or the time is not a number):
// fourteen dots and a blank.
constexpr const char* kUnknownTimeToGo = ".............. ";

// Time to go for a distance (NM) at a speed (kn): «30 min 00 s»,
// «2 hr 30 min», «1 d 6 hr 00 mi», or with shortDays «1 d 6 hr».
void FormatTimeToGo(float distance, float speed, char* out, std::size_t size, bool shortDays);
std::string FormatTimeToGo(float distance, float speed, bool shortDays);

// The same as a clock: «00:30:00 », «02:30:00 », «1d 06:00 ».
void FormatTimeToGoClock(float distance, float speed, char* out, std::size_t size);
std::string FormatTimeToGoClock(float distance, float speed);

// A range in NM into sharedTextBuffer, without unit. Returns true when the
// text is metric; then *km tells kilometres (true) from metres (false). A
// non-metric result leaves *km alone. km may be null.
bool FormatRange(bool forceMetric, bool* km, double range);

// A chart database label «World [2]» back to the database name «World»: a
// "[" at the third character or later and the character before it are cut.
std::string StripBracketSuffix(const std::string& text);

}  // namespace shell::text
