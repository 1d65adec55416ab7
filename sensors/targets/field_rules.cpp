#include "sensors/targets/field_rules.h"

#include <cstring>

#include "nmea/field_checks.h"

using nmea::DecimalOutOfRange;
using nmea::DecimalValue;
using nmea::IntegerValue;
using nmea::NotDecimal;
using nmea::NotInteger;

namespace targets::rules {

bool NotNumber(std::string_view f, bool signAllowed) {
    if (NotDecimal(f, 0, f.size(), signAllowed)) return true;
    for (char c : f)
        if (c >= '0' && c <= '9') return false;
    return true;
}

bool NotRealIn(std::string_view f, double low, double limit) {
    return NotNumber(f, true) || DecimalOutOfRange(f, 0, f.size(), low, limit);
}

bool NotIntIn(std::string_view f, int maxDigits, long low, long high) {
    if (f.empty() || f.size() > static_cast<std::size_t>(maxDigits) || NotInteger(f, 0, f.size(), false)) return true;
    const long v = static_cast<long>(IntegerValue(f, 0, f.size()));
    return v < low || v > high;
}

bool NotDigits(std::string_view f, std::size_t n) { return f.size() != n || NotInteger(f, 0, f.size(), false); }

bool NotOneOf(std::string_view f, const char* set) {
    return f.size() != 1 || f[0] == '\0' || std::strchr(set, f[0]) == nullptr;
}

bool NotTimeOfDay(std::string_view f) {
    if (f.size() < 6) return true;
    return NotIntIn(f.substr(0, 2), 2, 0, 23) || NotIntIn(f.substr(2, 2), 2, 0, 59) ||
           NotRealIn(f.substr(4), 0.0, 60.0) || f[4] == '-';
}

double Number(std::string_view f) { return DecimalValue(f, 0, f.size()); }

long Integer(std::string_view f) { return static_cast<long>(IntegerValue(f, 0, f.size())); }

double UnitFactor(char unit) {
    if (unit == 'K') return 0.5399568;
    if (unit == 'S') return 0.8689762;
    return 1.0;
}

}  // namespace targets::rules
