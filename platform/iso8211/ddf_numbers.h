#pragma once

// Decimal slots of leaders and directories (internal to the layer).

#include <string>

namespace iso8211::detail {

inline int digitsFor(long long value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

inline void appendNumber(std::string& out, long long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) out.append(static_cast<size_t>(width) - text.size(), '0');
    out += text;
}

}  // namespace iso8211::detail
