#include "platform/win/ole_date.h"

#include "platform/win/civil_date.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <sys/time.h>

namespace win {

namespace {

constexpr int64_t kMsPerDay = 86400000;
// 1 January 100 and the day after 31 December 9999, as OLE days.
constexpr double kFirstDay = -657434.0;
constexpr double kEndDay = 2958466.0;

const int64_t kOleEpoch = win::DaysFromCivil(1899, 12, 30);

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

// Splits into the OLE day and the milliseconds of that day, the
// milliseconds rounded to a multiple of unit.
bool Split(double v, int64_t unit, int64_t* day, int64_t* ms) {
    if (!std::isfinite(v) || v <= kFirstDay - 1.0 || v >= kEndDay) return false;
    const double whole = std::trunc(v);
    int64_t d = static_cast<int64_t>(whole);
    int64_t t = std::llround(std::fabs(v - whole) * static_cast<double>(kMsPerDay) / static_cast<double>(unit)) * unit;
    if (t >= kMsPerDay) {
        t -= kMsPerDay;
        ++d;
    }
    if (static_cast<double>(d) < kFirstDay || static_cast<double>(d) >= kEndDay) return false;
    *day = d;
    *ms = t;
    return true;
}

void Fill(int64_t day, int64_t ms, SystemTime* out) {
    SystemTime t;
    const int64_t unixDay = day + kOleEpoch;
    win::CivilFromDays(unixDay, &t.year, &t.month, &t.day);
    t.dayOfWeek = static_cast<int>(((unixDay % 7) + 7 + 4) % 7);  // 1 January 1970 was a Thursday
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.milliseconds = static_cast<int>(ms % 1000);
    *out = t;
}

double FromFields(const SystemTime& t, int ms) {
    const int64_t day = win::DaysFromCivil(t.year, t.month, t.day) - kOleEpoch;
    const double fraction =
        static_cast<double>((t.hour * 3600 + t.minute * 60 + t.second) * 1000 + ms) / static_cast<double>(kMsPerDay);
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

bool ValidFields(const SystemTime& t) {
    return t.year >= 100 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
           t.second >= 0 && t.second < 60;
}

double FromTm(const std::tm& tm, long usec) {
    SystemTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec < 60 ? tm.tm_sec : 59;  // a leap second
    return FromFields(t, static_cast<int>(usec / 1000));
}

}  // namespace

bool VariantTimeToSystemTime(double oleDate, SystemTime* out) {
    int64_t day = 0, ms = 0;
    if (!out || !Split(oleDate, 1000, &day, &ms)) return false;
    Fill(day, ms, out);
    return true;
}

bool SystemTimeToVariantTime(const SystemTime& time, double* out) {
    if (!out || !ValidFields(time)) return false;
    *out = FromFields(time, 0);
    return true;
}

bool EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliseconds, double* out) {
    SystemTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    if (!out || !ValidFields(t) || milliseconds < 0 || milliseconds > 999) return false;
    *out = FromFields(t, milliseconds);
    return true;
}

bool DecodeDateTime(double dateTime, SystemTime* out) {
    int64_t day = 0, ms = 0;
    if (!out || !Split(dateTime, 1, &day, &ms)) return false;
    Fill(day, ms, out);
    return true;
}

double NowLocalDateTime() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    return FromTm(tm, tv.tv_usec);
}

double NowUtcDateTime() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    gmtime_r(&tv.tv_sec, &tm);
    return FromTm(tm, tv.tv_usec);
}

}  // namespace win
