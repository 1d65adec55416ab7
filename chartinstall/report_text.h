#pragma once

// printf-style texts of the installer's reports.

#include <cstdint>
#include <cstdio>
#include <string>

namespace chartinstall {

// A result code in a format such as "%#08x".
inline std::string HexText(const char* format, int32_t value) {
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

// A format with up to two "%s".
inline std::string FillText(const char* format, const std::string& a, const std::string& b = {}) {
    char text[1024];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

}  // namespace chartinstall
