#include "nmea/field_checks.h"

#include <charconv>

namespace nmea {

namespace {

// Clamps [from, to) to the field so no test reads past its end.
std::string_view Range(std::string_view field, std::size_t from, std::size_t to) {
    if (to > field.size()) to = field.size();
    if (from >= to) return {};
    return field.substr(from, to - from);
}

template <typename Pred>
bool AnyOutside(std::string_view field, std::size_t from, std::size_t to, Pred inClass) {
    for (char c : Range(field, from, to))
        if (!inClass(c)) return true;
    return false;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsUpperChar(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

bool NotInteger(std::string_view field, std::size_t from, std::size_t to, bool signAllowed) {
    const std::string_view r = Range(field, from, to);
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (IsDigitChar(r[i])) continue;
        if (i == 0 && signAllowed && r[i] == '-') continue;
        return true;
    }
    return false;
}

int64_t IntegerValue(std::string_view field, std::size_t from, std::size_t to) {
    constexpr int64_t kCap = 1000000000000LL;
    const std::string_view r = Range(field, from, to);
    std::size_t i = 0;
    bool negative = false;
    if (!r.empty() && r[0] == '-') {
        negative = true;
        i = 1;
    }
    int64_t value = 0;
    for (; i < r.size(); ++i) {
        if (!IsDigitChar(r[i])) break;
        value = value * 10 + (r[i] - '0');
        if (value > kCap) value = kCap;
    }
    return negative ? -value : value;
}

bool IntegerOutOfRange(std::string_view field, std::size_t from, std::size_t to, int64_t min, int64_t max) {
    if (NotInteger(field, from, to, true)) return true;
    const int64_t value = IntegerValue(field, from, to);
    return value < min || value > max;
}

bool NotDecimal(std::string_view field, std::size_t from, std::size_t to, bool signAllowed) {
    const std::string_view r = Range(field, from, to);
    bool point = false;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const char c = r[i];
        if (IsDigitChar(c)) continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (i == 0 && signAllowed && c == '-') continue;
        return true;
    }
    return false;
}

double DecimalValue(std::string_view field, std::size_t from, std::size_t to) {
    const std::string_view r = Range(field, from, to);
    double value = 0.0;
    const auto result = std::from_chars(r.data(), r.data() + r.size(), value);
    if (result.ec != std::errc()) return 0.0;  // "-", "." and "" read as 0
    return value;
}

bool DecimalOutOfRange(std::string_view field, std::size_t from, std::size_t to, double low, double limit) {
    if (NotDecimal(field, from, to, true)) return true;
    const double value = DecimalValue(field, from, to);
    return value < low || !(value < limit);
}

bool NotHex(std::string_view field, std::size_t from, std::size_t to) {
    return AnyOutside(field, from, to, [](char c) { return IsDigitChar(c) || (c >= 'A' && c <= 'F'); });
}

int64_t HexValue(std::string_view field) {
    int64_t value = 0;
    for (char c : field) {
        const int digit = IsDigitChar(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (digit < 0) break;
        value = value * 16 + digit;
        if (value > 0xFFFFFFFFFFLL) value = 0xFFFFFFFFFFLL;
    }
    return value;
}

bool NotUpper(std::string_view field, std::size_t from, std::size_t to) {
    return AnyOutside(field, from, to, IsUpperChar);
}

bool NotUpperAlnum(std::string_view field, std::size_t from, std::size_t to) {
    return AnyOutside(field, from, to, [](char c) { return IsDigitChar(c) || IsUpperChar(c); });
}

bool NotAlnum(std::string_view field, std::size_t from, std::size_t to) {
    return AnyOutside(field, from, to,
                      [](char c) { return IsDigitChar(c) || IsUpperChar(c) || (c >= 'a' && c <= 'z'); });
}

bool NotSixBit(std::string_view field, std::size_t count) {
    if (count == 0 || count > field.size()) return true;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = field[i];
        if (!((c >= '0' && c <= 'W') || (c >= '`' && c <= 'w'))) return true;
    }
    return false;
}

bool NotTime(std::string_view field) {
    return field.size() < 6 || IntegerOutOfRange(field, 0, 2, 0, 23) || IntegerOutOfRange(field, 2, 4, 0, 59) ||
           IntegerOutOfRange(field, 4, 6, 0, 59) || DecimalOutOfRange(field, 4, field.size(), 0.0, 60.0);
}

bool NotLatitude(std::string_view field) {
    return field.size() < 4 || IntegerOutOfRange(field, 0, 2, 0, 89) || IntegerOutOfRange(field, 2, 4, 0, 59) ||
           DecimalOutOfRange(field, 2, field.size(), 0.0, 60.0);
}

bool NotLongitude(std::string_view field) {
    return field.size() < 5 || IntegerOutOfRange(field, 0, 3, 0, 179) || IntegerOutOfRange(field, 3, 5, 0, 59) ||
           DecimalOutOfRange(field, 3, field.size(), 0.0, 60.0);
}

}  // namespace nmea
