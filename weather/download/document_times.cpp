#include "weather/download/document_times.h"

#include <cstdio>

#include "platform/win/ole_date.h"

namespace weatherdl {

namespace {

// A field of digits (an optional sign first) as a decimal number.
bool Field(const std::string& text, size_t pos, size_t length, int* value) {
    if (text.size() < pos + length) return false;
    int v = 0;
    size_t i = 0;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        i = 1;
        if (length == 1) return false;
    }
    for (; i < length; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = negative ? -v : v;
    return true;
}

int FieldOr(const std::string& text, size_t pos, size_t length, int fallback) {
    int v = 0;
    return Field(text, pos, length, &v) ? v : fallback;
}

}  // namespace

bool ToAutomationDate(double dateTime, double* oleDate) {
    win::SystemTime t;
    return win::DecodeDateTime(dateTime, &t) && win::SystemTimeToVariantTime(t, oleDate);
}

bool FromAutomationDate(double oleDate, double* dateTime) {
    win::SystemTime t;
    return win::VariantTimeToSystemTime(oleDate, &t) &&
           win::EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, 0, dateTime);
}

std::string RequestTimeText(double dateTime) {
    win::SystemTime t;
    if (!win::DecodeDateTime(dateTime, &t)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

double ParseRequestTime(const std::string& text) {
    if (text.size() < 19) return kNoTime;
    const int day = FieldOr(text, 8, 2, 31);
    const int month = FieldOr(text, 5, 2, 12);
    const int year = FieldOr(text, 0, 4, 1899);
    const int second = FieldOr(text, 17, 2, 58);
    const int minute = FieldOr(text, 14, 2, 59);
    const int hour = FieldOr(text, 11, 2, 23);
    double value = kNoTime;
    return win::EncodeDateTime(year, month, day, hour, minute, second, 0, &value) ? value : kNoTime;
}

double FileNameTime(const std::string& name) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    double value = kNoTime;
    if (!Field(name, 0, 4, &y) || !Field(name, 5, 2, &mo) || !Field(name, 8, 2, &d) || !Field(name, 11, 2, &h) ||
        !Field(name, 14, 2, &mi) || !Field(name, 17, 2, &s))
        return kNoTime;
    return win::EncodeDateTime(y, mo, d, h, mi, s, 0, &value) ? value : kNoTime;
}

}  // namespace weatherdl
