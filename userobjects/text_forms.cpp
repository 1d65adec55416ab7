#include "userobjects/text_forms.h"

#include <ctime>

#include "shell/text/text_formats.h"

namespace userobjects {

std::string CompactLatLon(int32_t value, bool isLongitude) {
    std::string text = shell::text::FormatLatLon(value, isLongitude);
    if (text.size() >= 14) {
        text.erase(12, 1);
        text.erase(4, 1);
    }
    return text;
}

namespace {

std::string Strftime(int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[96];
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

}  // namespace

std::string LongDateTimeText(int64_t seconds) { return Strftime(seconds, "%A, %d %B %Y  %H:%M"); }

std::string LongDateText(int64_t seconds) { return Strftime(seconds, "%A, %d %B %Y"); }

bool LocalParts(int64_t seconds, int* year, int* month, int* day, int* hour, int* minute) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return false;
    if (year) *year = local.tm_year + 1900;
    if (month) *month = local.tm_mon + 1;
    if (day) *day = local.tm_mday;
    if (hour) *hour = local.tm_hour;
    if (minute) *minute = local.tm_min;
    return true;
}

}  // namespace userobjects
