#include "userobjects/lst_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/geodesy/geodesy.h"

namespace userobjects {

namespace {

void DegreesMinutes(int32_t chart, int* whole, double* minutes) {
    double deg = std::fabs(nrm2deg(chart));
    *whole = static_cast<int>(std::floor(deg));
    *minutes = (deg - *whole) * 60.0;
    // Minutes that print as 60.000 belong to the next degree.
    if (*minutes >= 59.9995) {
        ++*whole;
        *minutes = 0;
    }
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string LstPosition(int32_t lonChart, int32_t latChart) {
    int latDeg = 0, lonDeg = 0;
    double latMin = 0, lonMin = 0;
    DegreesMinutes(latChart, &latDeg, &latMin);
    DegreesMinutes(lonChart, &lonDeg, &lonMin);
    char text[64];
    std::snprintf(text, sizeof text, "%02d%06.3f,%c,%03d%06.3f,%c", latDeg, latMin, latChart <= 0 ? 'S' : 'N', lonDeg,
                  lonMin, lonChart <= 0 ? 'W' : 'E');
    return text;
}

bool ParseLstCoordinate(std::string_view field, std::string_view hemisphere, bool isLongitude, bool rounding,
                        int32_t* out) {
    const std::size_t degDigits = isLongitude ? 3 : 2;
    if (field.size() < degDigits || !AllDigits(field.substr(0, degDigits))) return false;
    const int degrees = std::atoi(std::string(field.substr(0, degDigits)).c_str());
    float minutes = 0;
    const std::string rest(field.substr(degDigits));
    if (!rest.empty()) {
        char* end = nullptr;
        minutes = std::strtof(rest.c_str(), &end);
        if (end == rest.c_str() || !std::isfinite(minutes) || minutes < 0 || minutes >= 1000) return false;
    }
    const char h = hemisphere.empty() ? '\0' : hemisphere.front();
    const char positive = isLongitude ? 'E' : 'N', negative = isLongitude ? 'W' : 'S';
    if (h != positive && h != negative) return false;
    double value = degrees * 600000.0 + static_cast<double>(minutes) * 10000.0 + (rounding ? 5.0 : 0.0);
    value = std::trunc(value);
    if (value > 2147483647.0) return false;
    *out = static_cast<int32_t>(h == negative ? -value : value);
    return true;
}

void MapDosLetters(std::string* line) {
    for (std::size_t i = 13; i < line->size(); ++i) {
        unsigned char& c = reinterpret_cast<unsigned char&>((*line)[i]);
        if (c == 146)
            c = 198;
        else if (c == 157)
            c = 216;
        else if (c == 143)
            c = 197;
    }
}

int64_t TakeNameTime(std::string* name, int64_t fallbackTime) {
    auto two = [&](std::size_t at) {
        if (name->size() < at + 2 || !AllDigits(std::string_view(*name).substr(at, 2))) return -1;
        return std::atoi(name->substr(at, 2).c_str());
    };
    if (name->size() >= 12) {
        const int day = two(0), month = two(2), year = two(4), hour = two(7), minute = two(9);
        if (day >= 1 && month >= 1 && year >= 0 && hour >= 0 && minute >= 0) {
            std::tm t{};
            t.tm_mday = day;
            t.tm_mon = month - 1;
            t.tm_year = (year < 70 ? 2000 + year : 1900 + year) - 1900;
            t.tm_hour = hour;
            t.tm_min = minute;
            t.tm_sec = 1;
            t.tm_isdst = 1;
            const std::time_t when = std::mktime(&t);
            if (when != static_cast<std::time_t>(-1)) {
                name->erase(0, 12);
                return when;
            }
        }
    }
    return fallbackTime;
}

int SymbolNumberOfKind(int kind) {
    int n = kind;
    switch (kind) {
        case 15: n = 48; break;
        case 16: n = 10; break;
        case 17: n = 15; break;
        case 18: n = 16; break;
        case 19: n = 72; break;
        case 48: n = 17; break;
        case 62: n = 18; break;
        case 66: n = 62; break;
        default: break;
    }
    if (n > 30) n -= 12;
    return n;
}

int LstColour(int index, bool serial) {
    static constexpr int kFile[14] = {6, 1, 2, 3, 4, 5, 6, 6, 2, 5, 1, 3, 6, 4};
    if (index < 0 || index > 13) return 6;
    if (serial && index == 10) return 10;
    return kFile[index];
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        out.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace userobjects
