#include "chart/manager/date_conversions.h"

#include <cmath>
#include <cstdint>

namespace chart::manager {

namespace {

constexpr int64_t kMsPerDay = 86400000;
// 1 January 100 and the day after 31 December 9999.
constexpr double kFirstDay = -657434.0;
constexpr double kEndDay = 2958466.0;

// A date split the way the system time holds it: the calendar day (days
// from the epoch) and the milliseconds of that day.
struct DayTime {
    int64_t day = 0;
    int64_t ms = 0;
};

bool Split(double v, DayTime* out) {
    if (!std::isfinite(v) || v <= kFirstDay - 1.0 || v >= kEndDay) return false;
    DayTime t;
    const double whole = std::trunc(v);
    t.day = static_cast<int64_t>(whole);
    t.ms = std::llround(std::fabs(v - whole) * static_cast<double>(kMsPerDay));
    if (t.ms >= kMsPerDay) {  // rounds up to the next midnight
        t.ms -= kMsPerDay;
        ++t.day;
    }
    if (static_cast<double>(t.day) < kFirstDay || static_cast<double>(t.day) >= kEndDay) return false;
    *out = t;
    return true;
}

double Join(const DayTime& t) {
    const double fraction = static_cast<double>(t.ms) / static_cast<double>(kMsPerDay);
    return t.day >= 0 ? static_cast<double>(t.day) + fraction : static_cast<double>(t.day) - fraction;
}

}  // namespace

double DateTimeToOleDate(double dateTime) {
    DayTime t;
    if (!Split(dateTime, &t)) return dateTime;
    t.ms -= t.ms % 1000;
    return Join(t);
}

double ConvertDateTimeFields(double dateTime, bool flag32, bool flag16, bool flag8, bool flag4, bool flag2) {
    const int m = 32 * flag32 + 16 * flag16 + 8 * flag8 + 4 * flag4 + 2 * flag2;
    const double date = DateTimeToOleDate(dateTime);
    // Before 30 December 1899 the fraction counts away from zero: the flags
    // go where SplitVariantTime reads them back.
    const double flags = static_cast<double>(m) / static_cast<double>(kMsPerDay);
    return date < 0.0 ? date - flags : date + flags;
}

double VariantTimeToDate(double oleDate) {
    DayTime t;
    if (!Split(oleDate, &t)) return oleDate;
    t.ms = 0;
    return Join(t);
}

double SplitVariantTime(double oleDate, bool* flag16, bool* flag8) {
    int ms = 0;
    if (std::isfinite(oleDate)) {
        const double x = std::fabs(oleDate);
        const double s = (x - std::floor(x)) * 86400.0;
        ms = static_cast<int>((s - std::floor(s)) * 1000.0 + 0.5);
        if (ms >= 1000) ms = 0;
    }
    if (flag16) *flag16 = (ms & 0xFF & 16) != 0;
    if (flag8) *flag8 = (ms & 0xFF & 8) != 0;
    return VariantTimeToDate(oleDate);
}

}  // namespace chart::manager
