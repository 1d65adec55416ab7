#include "chart/view/legend_texts.h"

#include <cmath>
#include <cstdio>

namespace chart::view {

namespace {

constexpr double kNoValue = 100000000.0;

std::string Format(const char* format, double value, char side) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value, side);
    return buffer;
}

}  // namespace

std::string MagneticVariationText(double variation, int32_t year, double change) {
    if (variation > kNoValue && year > kNoValue && change > kNoValue) return {};
    std::string first, second, third;
    if (variation == 0)
        first = "0.00\xB0";
    else if (variation < kNoValue)
        first = Format("%.2f\xB0%c", std::fabs(variation), variation > 0 ? 'E' : 'W');
    if (year != 0 && year < kNoValue) second = std::to_string(year);
    if (change == 0)
        third = "(0')";
    else if (change < kNoValue)
        third = Format("(%.f'%c)", std::fabs(change), change > 0 ? 'E' : 'W');
    return first + " " + second + " " + third;
}

std::string PositionAccuracyText(double metres) {
    if (!(metres > 0 && metres < kNoValue)) return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "\xB1 %.1fm", metres);
    return buffer;
}

std::string LegendUnitsText(std::string text) {
    static const std::string from = "Meters", to = "metres";
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool OleDateFromFileTime(int64_t fileTime, double* out) {
    // 109205 days from 1601-01-01 to 1899-12-30; 864,000,000,000 per day.
    if (fileTime <= 0 || !out) return false;
    const double days = static_cast<double>(fileTime) / 864000000000.0 - 109205.0;
    if (days < 0 || days > 2958465) return false;  // up to the year 9999
    *out = days;
    return true;
}

}  // namespace chart::view
