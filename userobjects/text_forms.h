#pragma once

// Texts of the user-object files and lists.

#include <cstdint>
#include <string>

namespace userobjects {

// A store position (degrees x 600,000) as the point lists print it:
// " 59°12.345'N" and "010°07.500'E" (the position text without the blank
// after the degree sign and the one before the hemisphere letter).
std::string CompactLatLon(int32_t value, bool isLongitude);

// Local date and time of seconds since 1970 in the long date format and the
// short time: "Friday, 17 May 2024  09:30".
std::string LongDateTimeText(int64_t seconds);
// Long date only: "Friday, 17 May 2024".
std::string LongDateText(int64_t seconds);

// Local calendar parts of seconds since 1970; false when the C library
// cannot convert them.
bool LocalParts(int64_t seconds, int* year, int* month, int* day, int* hour, int* minute);

}  // namespace userobjects
