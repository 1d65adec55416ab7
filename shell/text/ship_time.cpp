#include "shell/text/ship_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace shell::text {

int16_t shipTimeZone = 0;

namespace {

constexpr std::chrono::sys_days kDateTimeZero =
    std::chrono::sys_days{std::chrono::year{1899} / std::chrono::December / 30};
constexpr int64_t kMillisecondsPerDay = 86400000;
// Day numbers of 1 January 0001 and 31 December 9999.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

bool InRange(double dateTime) { return std::isfinite(dateTime) && dateTime >= kFirstDay && dateTime < kLastDay + 1.0; }

// Whole days and milliseconds of the day, rounded as the date-time type does.
void SplitDays(double dateTime, int64_t& dayNumber, int64_t& milliseconds) {
    const double whole = std::floor(dateTime);
    dayNumber = static_cast<int64_t>(whole);
    milliseconds = std::llround((dateTime - whole) * double(kMillisecondsPerDay));
    if (milliseconds >= kMillisecondsPerDay) {
        ++dayNumber;
        milliseconds -= kMillisecondsPerDay;
    }
}

// Seconds the local clock is ahead of standard time at an instant (daylight
// saving).
int64_t DaylightShiftSeconds(std::time_t at) {
    tzset();
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr || local.tm_isdst <= 0) return 0;
    return int64_t(local.tm_gmtoff) + int64_t(timezone);
}

int64_t DaylightShiftSeconds() { return DaylightShiftSeconds(std::time(nullptr)); }

}  // namespace

bool EncodeDateTime(const DateTimeParts& parts, double& dateTime) {
    const std::chrono::year_month_day date{std::chrono::year{parts.year}, std::chrono::month(unsigned(parts.month)),
                                           std::chrono::day(unsigned(parts.day))};
    if (parts.year < 1 || parts.year > 9999 || !date.ok() || parts.hour < 0 || parts.hour > 23 || parts.minute < 0 ||
        parts.minute > 59 || parts.second < 0 || parts.second > 59 || parts.millisecond < 0 || parts.millisecond > 999)
        return false;
    const int64_t dayNumber = (std::chrono::sys_days{date} - kDateTimeZero).count();
    const int64_t milliseconds =
        ((int64_t(parts.hour) * 60 + parts.minute) * 60 + parts.second) * 1000 + parts.millisecond;
    dateTime = double(dayNumber) + double(milliseconds) / double(kMillisecondsPerDay);
    return true;
}

bool DecodeDateTime(double dateTime, DateTimeParts& parts) {
    if (!InRange(dateTime)) return false;
    int64_t dayNumber = 0, milliseconds = 0;
    SplitDays(dateTime, dayNumber, milliseconds);
    const std::chrono::year_month_day date{kDateTimeZero + std::chrono::days{dayNumber}};
    parts.year = int(date.year());
    parts.month = int(unsigned(date.month()));
    parts.day = int(unsigned(date.day()));
    parts.hour = int(milliseconds / 3600000);
    parts.minute = int(milliseconds / 60000 % 60);
    parts.second = int(milliseconds / 1000 % 60);
    parts.millisecond = int(milliseconds % 1000);
    return true;
}

double NowDateTime() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    int64_t offset = 0;
    if (localtime_r(&seconds, &local) != nullptr) offset = local.tm_gmtoff;
    const double localSeconds = double(int64_t(now.tv_sec) + offset) + double(now.tv_nsec) * 1e-9;
    return localSeconds / 86400.0 + kUnixEpochDateTime;
}

double UtcNow() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    return UtcAt(double(now.tv_sec) + double(now.tv_nsec) * 1e-9);
}

double UtcAt(double unixSeconds) {
    // The zone description is the standard-time bias: the daylight saving
    // shift in force comes off the local clock before the zone is added.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm local{};
    int64_t offset = 0;
    if (localtime_r(&seconds, &local) != nullptr) offset = local.tm_gmtoff;
    offset -= DaylightShiftSeconds(seconds);
    return (unixSeconds + double(offset)) / 86400.0 + kUnixEpochDateTime + double(shipTimeZone) * 10.0 / 1440.0;
}

int64_t DateToTimeT(double& dateTime) {
    if (!(dateTime >= 0.0 && dateTime <= 100000.0)) dateTime = 0.0;
    DateTimeParts parts;
    DecodeDateTime(dateTime, parts);
    std::tm local{};
    local.tm_year = parts.year - 1900;
    local.tm_mon = parts.month - 1;
    local.tm_mday = parts.day;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 1;
    local.tm_isdst = 0;
    return int64_t(std::mktime(&local));
}

int64_t DateTimeToUnix(double dateTime, bool isUtc) {
    if (!InRange(dateTime)) return 0;
    int64_t dayNumber = 0, milliseconds = 0;
    SplitDays(dateTime, dayNumber, milliseconds);
    int64_t seconds = (dayNumber - int64_t(kUnixEpochDateTime)) * 86400 + milliseconds / 1000;
    if (!isUtc) {
        seconds -= DaylightShiftSeconds();
        seconds += int64_t(shipTimeZone) * 600;
    }
    return seconds;
}

double UnixToDateTime(int64_t seconds) { return double(seconds) / 86400.0 + kUnixEpochDateTime; }

bool SetTimeZoneBias(int32_t biasMinutes) {
    // POSIX offsets run from -24:59 to +24:59 hours.
    if (biasMinutes <= -25 * 60 || biasMinutes >= 25 * 60) return false;
    tzset();
    if (int64_t(timezone) == int64_t(biasMinutes) * 60) return true;
    // A POSIX offset has the sign of the bias: positive west of Greenwich.
    const int magnitude = biasMinutes < 0 ? -biasMinutes : biasMinutes;
    char zone[32];
    std::snprintf(zone, sizeof zone, "SHP%c%02d:%02d", biasMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    if (setenv("TZ", zone, 1) != 0) return false;
    tzset();
    return int64_t(timezone) == int64_t(biasMinutes) * 60;
}

void KeepTimeZoneInEnvironment() { setenv("TZ", ":/etc/localtime", 0); }

int32_t SystemTimeZoneBias() {
    tzset();
    return static_cast<int32_t>(timezone / 60);
}

}  // namespace shell::text
