#pragma once

// Date-times as the services exchange them: doubles counting days since
// 30 December 1899, the fraction being the time of day (an OLE Automation
// date). Before that day the whole part is still the day and the fraction
// still counts forwards from its midnight: -1.25 is 29 December 1899, 06:00.

namespace win {

// A calendar date and time, as the system hands one over.
struct SystemTime {
    int year = 0;
    int month = 0;
    int dayOfWeek = 0;  // 0 Sunday
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

// The calendar date and time of an OLE date, rounded to whole seconds.
// False outside 1 January 100 .. 31 December 9999 and for values that are
// not finite.
bool VariantTimeToSystemTime(double oleDate, SystemTime* out);
// The OLE date of the fields; milliseconds are not kept. False for fields
// that name no valid date or time.
bool SystemTimeToVariantTime(const SystemTime& time, double* out);

// Fields to a date-time, milliseconds kept; false for an invalid date or time.
bool EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliseconds, double* out);
// A date-time to fields, milliseconds rounded; false where
// VariantTimeToSystemTime fails.
bool DecodeDateTime(double dateTime, SystemTime* out);

// The current local time and the current UTC time as date-times.
double NowLocalDateTime();
double NowUtcDateTime();

}  // namespace win
