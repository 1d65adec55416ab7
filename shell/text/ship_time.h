#pragma once

// The program's date-time values and the ship's time.
//
// A date-time is a count of days since 30 December 1899 with the time of day
// as the fraction (25569.0 is 1 January 1970 00:00). The ship's zone
// description shipTimeZone, in steps of 10 minutes, gives
// UTC = local time + shipTimeZone * 10 minutes.

#include <cstdint>

namespace shell::text {

// Key "time_zone" of section "MenuSetup" of the main settings file.
extern int16_t shipTimeZone;

// The date-time of 1 January 1970 00:00.
constexpr double kUnixEpochDateTime = 25569.0;

// Calendar parts of a date-time.
struct DateTimeParts {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Days from a calendar date and time of day. Invalid dates give false.
bool EncodeDateTime(const DateTimeParts& parts, double& dateTime);
// A date-time split into its parts, the time of day rounded to the
// millisecond. False for a value that is not a number or lies beyond the
// years 1 to 9999.
bool DecodeDateTime(double dateTime, DateTimeParts& parts);

// The computer clock as a date-time (local time of the process).
double NowDateTime();
// The current UTC: the computer clock in local standard time (any daylight
// saving shift taken away) plus the ship's zone description.
double UtcNow();
// The same at the instant of Unix seconds unixSeconds.
double UtcAt(double unixSeconds);

// The C time of 00:00:01 local time (daylight saving time not in force) on
// the date of dateTime. A value below 0 or above 100000 is set to 0 first,
// in the caller's variable as well. -1 when the C library rejects the date.
int64_t DateToTimeT(double& dateTime);

// Seconds since 1 January 1970 of a date-time, in 64 bits so dates after
// 2038 stay right. Unless isUtc, dateTime is ship's local time: the daylight
// saving shift in force is taken away and the ship's zone added. A value that
// is not a number or lies beyond the years 1 to 9999 gives 0.
int64_t DateTimeToUnix(double dateTime, bool isUtc);

// The date-time of Unix seconds (UTC).
double UnixToDateTime(int64_t seconds);

// Sets the time-zone bias of this process (UTC = local + bias minutes), so
// that the computer clock reads ship's local time. True when the bias is in
// force afterwards; a bias already in force is not written again. Main
// thread only: it changes the process environment; other threads may read
// the time meanwhile once KeepTimeZoneInEnvironment ran.
bool SetTimeZoneBias(int32_t biasMinutes);

// Gives the process environment its own time-zone entry, the zone the
// system gives (":/etc/localtime" when TZ is not set). A zone change then
// only swaps that entry's text, which the C library keeps; without it the
// first change adds an entry and moves the whole environment while other
// threads read it for the local time. Call at the start of main, before any
// other thread runs.
void KeepTimeZoneInEnvironment();

// The computer's time-zone bias in minutes (UTC = local standard time +
// bias): negative east of Greenwich.
int32_t SystemTimeZoneBias();

}  // namespace shell::text
