#include "rtz/rtz_values.h"

#include <charconv>
#include <cmath>

#include "nmea/field_checks.h"
#include "shell/text/ship_time.h"

using nmea::IntegerValue;
using nmea::NotDecimal;
using nmea::NotInteger;

namespace rtz {

namespace {

bool InRange(double v, double lower, double upper, bool lowerInclusive, bool upperInclusive) {
    if (lowerInclusive ? v < lower : v <= lower) return false;
    if (upperInclusive ? v > upper : v >= upper) return false;
    return true;
}

// An integer field of the date-time with the default a non-integer gives:
// an optional sign and digits, nothing else.
long FieldOrDefault(std::string_view text, size_t from, size_t to, long def) {
    const std::string_view f = text.substr(from, to - from);
    if (f.empty()) return def;
    size_t i = (f[0] == '-' || f[0] == '+') ? 1 : 0;
    if (i == f.size()) return def;
    long v = 0;
    for (; i < f.size(); ++i) {
        if (f[i] < '0' || f[i] > '9') return def;
        v = v * 10 + (f[i] - '0');
    }
    return f[0] == '-' ? -v : v;
}

// The decimal value of text[from, to), which passed the character test; an
// out-of-range magnitude reads as infinite so that it fails every range.
double DecimalOf(std::string_view t, size_t from, size_t to) {
    const std::string_view r = t.substr(from, to - from);
    double v = 0.0;
    const auto res = std::from_chars(r.data(), r.data() + r.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        const size_t first = r.find_first_of("123456789");
        const size_t point = r.find('.');
        const bool large = first != std::string_view::npos && (point == std::string_view::npos || first < point);
        return large ? (r[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
    }
    return res.ec == std::errc() ? v : 0.0;  // "", "-" and "." read as 0
}

}  // namespace

bool IsRTZSignedInt(std::string_view t) { return !NotInteger(t, 0, t.size(), true); }
bool IsRTZUnsignedInt(std::string_view t) { return !NotInteger(t, 0, t.size(), false); }
bool IsRTZSignedDecimal(std::string_view t) { return !NotDecimal(t, 0, t.size(), true); }
bool IsRTZUnsignedDecimal(std::string_view t) { return !NotDecimal(t, 0, t.size(), false); }

bool IsRTZDecimalInRange(std::string_view t, double lower, double upper, bool lowerInclusive, bool upperInclusive) {
    return !RTZCheckDecimalRange(t, 0, t.size(), lower, upper, lowerInclusive, upperInclusive);
}

bool IsRTZTime(std::string_view t) { return !RTZCheckTime(t); }
bool IsRTZStay(std::string_view t) { return !RTZCheckStay(t); }
bool IsRTZDateTime(std::string_view t) { return !RTZCheckDateTime(t); }

bool RTZCheckIntRange(std::string_view t, size_t from, size_t to, long lower, long upper, bool lowerInclusive,
                      bool upperInclusive) {
    if (NotInteger(t, from, to, true)) return true;
    const double v = static_cast<double>(IntegerValue(t, from, to));
    return !InRange(v, static_cast<double>(lower), static_cast<double>(upper), lowerInclusive, upperInclusive);
}

bool RTZCheckDecimalRange(std::string_view t, size_t from, size_t to, double lower, double upper, bool lowerInclusive,
                          bool upperInclusive) {
    if (NotDecimal(t, from, to, true)) return true;
    return !InRange(DecimalOf(t, from, to), lower, upper, lowerInclusive, upperInclusive);
}

long ParseRTZIntField(std::string_view t, size_t from, size_t to) {
    if (NotInteger(t, from, to, true)) return 0;
    return static_cast<long>(IntegerValue(t, from, to));
}

bool RTZCheckTime(std::string_view t) {
    if (t.size() < 8 || t[2] != ':' || t[5] != ':') return true;
    return RTZCheckIntRange(t, 0, 2, 0, 24, true, false) || RTZCheckIntRange(t, 3, 5, 0, 60, true, false) ||
           RTZCheckDecimalRange(t, 6, t.size(), 0.0, 60.0, true, false);
}

bool RTZCheckStay(std::string_view t) {
    if (t.size() != 8) return true;
    if ((t[2] != '.' && t[2] != ':') || (t[5] != '.' && t[5] != ':')) return true;
    return NotInteger(t, 0, 2, false) || RTZCheckIntRange(t, 3, 5, 0, 24, true, false) ||
           RTZCheckIntRange(t, 6, 8, 0, 60, true, false);
}

bool RTZCheckDateTime(std::string_view t) {
    if (t.size() < 19) return true;
    size_t zone = t.size();  // where the zone starts (0-based), the end when there is none
    if (t.size() > 19) {
        zone = t.find_first_of("Z+-", 19);
        if (zone == std::string_view::npos) return true;
        if (t[zone] != 'Z') {
            if (t.size() - zone < 6 || t[zone + 3] != ':') return true;
            if (RTZCheckIntRange(t, zone + 1, zone + 3, 0, 23, true, true) ||
                RTZCheckIntRange(t, zone + 4, zone + 6, 0, 59, true, true))
                return true;
        }
    }
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return true;
    if (NotInteger(t, 0, 4, false) || NotInteger(t, 5, 7, false) || NotInteger(t, 8, 10, false) ||
        NotInteger(t, 11, 13, false) || NotInteger(t, 14, 16, false))
        return true;
    if (RTZCheckDecimalRange(t, 17, zone, 0.0, 60.0, true, false)) return true;
    return ParseRTZDateTime(t) == 0.0;
}

double ParseRTZDateTime(std::string_view t) {
    if (t.size() < 19) return 0.0;
    const long year = FieldOrDefault(t, 0, 4, 1899), month = FieldOrDefault(t, 5, 7, 13),
               day = FieldOrDefault(t, 8, 10, 32), hour = FieldOrDefault(t, 11, 13, 25),
               minute = FieldOrDefault(t, 14, 16, 61), second = FieldOrDefault(t, 17, 19, 61);
    if (year == 1899 || month == 13 || day == 32 || hour == 25 || minute == 61 || second == 61) return 0.0;
    shell::text::DateTimeParts parts;
    parts.year = static_cast<int>(year);
    parts.month = static_cast<int>(month);
    parts.day = static_cast<int>(day);
    parts.hour = static_cast<int>(hour);
    parts.minute = static_cast<int>(minute);
    parts.second = static_cast<int>(second);
    double value = 0.0;
    return shell::text::EncodeDateTime(parts, value) ? value : 0.0;
}

}  // namespace rtz
