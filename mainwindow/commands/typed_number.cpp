#include "mainwindow/commands/typed_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace mainwindow::commands {

std::optional<double> ReadTypedNumber(std::string text, std::initializer_list<std::string_view> units) {
    for (std::string_view unit : units)
        if (!unit.empty())
            for (std::size_t at = text.find(unit); at != std::string::npos; at = text.find(unit))
                text.erase(at, unit.size());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    text.erase(0, first);
    if (text.empty() || text.front() == '.' || text.front() == ',' || text.back() == ',') return std::nullopt;
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace mainwindow::commands
