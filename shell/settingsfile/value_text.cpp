#include "shell/settingsfile/value_text.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace settingsfile {

namespace {

// Day 0 of the date-time count.
constexpr std::chrono::sys_days kDateTimeEpoch =
    std::chrono::sys_days{std::chrono::year{1899} / std::chrono::December / 30};

std::optional<double> DateTimeOf(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{mo}, std::chrono::day{d}};
    if (!ymd.ok() || y < 100 || y > 9999 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const double dayCount = (std::chrono::sys_days{ymd} - kDateTimeEpoch).count();
    return dayCount + (h * 3600 + mi * 60 + s) / 86400.0;
}

}  // namespace

std::string DateTimeToText(double dateTime) {
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3.0e6) dateTime = 0.0;
    // Whole seconds, rounded, so that a value survives a write and read.
    long long secs = std::llround(dateTime * 86400.0);
    long long dayCount = secs / 86400;
    long long rest = secs % 86400;
    if (rest < 0) {
        rest += 86400;
        --dayCount;
    }
    const std::chrono::year_month_day ymd{kDateTimeEpoch + std::chrono::days{dayCount}};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), rest / 3600, rest / 60 % 60,
                  rest % 60);
    return buf;
}

std::optional<double> DateTimeFromText(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const char* t = text.c_str();
    int n = std::sscanf(t, "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if ((n == 3 || n == 5 || n == 6) && mo > 0 && d > 0) return DateTimeOf(y, mo, d, h, mi, s);
    h = mi = s = 0;
    n = std::sscanf(t, "%d.%d.%d %d:%d:%d%c", &d, &mo, &y, &h, &mi, &s, &tail);
    if ((n == 3 || n == 5 || n == 6) && mo > 0 && d > 0) return DateTimeOf(y, mo, d, h, mi, s);
    // A plain day count, as a date-time is held.
    char* end = nullptr;
    const double v = std::strtod(t, &end);
    if (end != t && *end == '\0' && std::isfinite(v) && std::fabs(v) <= 3.0e6) return v;
    return std::nullopt;
}

std::string FlagsToText(const FieldRef& flags) {
    std::string s(flags.size(), '0');
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags.flag(i)) s[i] = '1';
    return s;
}

void FlagsFromText(const std::string& text, const FieldRef& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i) flags.setFlag(i, i < text.size() && text[i] == '1');
}

}  // namespace settingsfile
