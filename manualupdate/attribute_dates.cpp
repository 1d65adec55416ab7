#include "manualupdate/attribute_dates.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/chartkernel/variant.h"

namespace manualupdate {

namespace {

constexpr double kDateMillisecondsPerDay = 86400000.0;
constexpr int kDateFixedFlags = 2 + 4;
constexpr int kDatePeriodicFlag = 32;
constexpr int kDateIgnoreMonthFlag = 16;
constexpr int kDateIgnoreDayFlag = 8;

bool DateDigits(std::string_view text, int* out) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::from_chars(text.data(), text.data() + text.size(), *out).ec == std::errc();
}

bool ValidAttributeDay(int year, int month, int day) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    if (year == 0 || month != 2 || day != 29) return true;  // a periodic 29 February stands
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

bool IsPeriodicDateAttribute(std::string_view acronym) { return acronym == "PERSTA" || acronym == "PEREND"; }

double FlaggedDate(const AttributeDate& date) {
    // A periodic date's year does not count; a leap year keeps 29 February.
    const int year = date.periodic && date.year == 0 ? 2000 : date.year;
    int flags = kDateFixedFlags;
    if (date.periodic) {
        flags += kDatePeriodicFlag;
        if (date.ignoreMonth) flags += kDateIgnoreMonthFlag;
        if (date.ignoreDay) flags += kDateIgnoreDayFlag;
    }
    return chartkernel::OleDateFromCivil(year, date.month, date.day) + flags / kDateMillisecondsPerDay;
}

bool ReadFlaggedDate(double value, AttributeDate* out) {
    if (!std::isfinite(value) || !out) return false;
    const double day = std::floor(value);
    long long ms = std::llround((value - day) * kDateMillisecondsPerDay) % 1000;
    if (ms == 1000) ms = 0;
    AttributeDate d;
    if (!chartkernel::CivilFromOleDate(day, &d.year, &d.month, &d.day)) return false;
    d.periodic = (ms & kDatePeriodicFlag) != 0;
    d.ignoreMonth = d.periodic && (ms & kDateIgnoreMonthFlag) != 0;
    d.ignoreDay = d.periodic && (ms & kDateIgnoreDayFlag) != 0;
    *out = d;
    return true;
}

std::string S57DateText(const AttributeDate& date) {
    char text[16];
    if (!date.periodic) {
        if (date.year < 1 || date.year > 9999 || !ValidAttributeDay(date.year, date.month, date.day)) return {};
        std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
        return text;
    }
    if (!ValidAttributeDay(0, date.month, date.day) || (date.ignoreMonth && date.ignoreDay)) return {};
    if (date.ignoreDay)
        std::snprintf(text, sizeof text, "--%02d", date.month);
    else if (date.ignoreMonth)
        std::snprintf(text, sizeof text, "---%02d", date.day);
    else
        std::snprintf(text, sizeof text, "--%02d%02d", date.month, date.day);
    return text;
}

bool ParseS57Date(std::string_view text, bool periodic, AttributeDate* out) {
    AttributeDate d;
    if (text.size() == 8 && DateDigits(text.substr(0, 4), &d.year) && DateDigits(text.substr(4, 2), &d.month) &&
        DateDigits(text.substr(6, 2), &d.day)) {
        if (d.year < 1 || !ValidAttributeDay(d.year, d.month, d.day)) return false;
        // A periodic attribute written with a year recurs on its day all the same.
        d.periodic = periodic;
        if (periodic) d.year = 0;
        *out = d;
        return true;
    }
    if (!periodic) return false;
    d.periodic = true;
    if (text.size() == 6 && text.substr(0, 2) == "--" && DateDigits(text.substr(2, 2), &d.month) &&
        DateDigits(text.substr(4, 2), &d.day)) {
    } else if (text.size() == 4 && text.substr(0, 2) == "--" && DateDigits(text.substr(2, 2), &d.month)) {
        d.day = 1;
        d.ignoreDay = true;
    } else if (text.size() == 5 && text.substr(0, 3) == "---" && DateDigits(text.substr(3, 2), &d.day)) {
        d.month = 1;
        d.ignoreMonth = true;
    } else {
        return false;
    }
    if (!ValidAttributeDay(0, d.month, d.day)) return false;
    *out = d;
    return true;
}

}  // namespace manualupdate
