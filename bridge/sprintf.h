#pragma once

// printf-style formatting into a std::string, for the fixed texts of the
// bridge windows, logs and files.

#include <cstdio>
#include <string>

namespace bridge {

template <typename... A>
std::string Sprintf(const char* format, A... args) {
    char buf[256];
    const int n = std::snprintf(buf, sizeof buf, format, args...);
    if (n < static_cast<int>(sizeof buf)) return buf;
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, args...);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

}  // namespace bridge
