#pragma once

// Builders of test lines with real checksums, so each case states only the
// text that matters.

#include <cstdio>
#include <string>
#include <string_view>

namespace nmeatest {

inline std::string Hex2(unsigned value) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
    return digits;
}

inline unsigned Xor(std::string_view text) {
    unsigned sum = 0;
    for (char c : text) sum ^= static_cast<unsigned char>(c);
    return sum;
}

// "$GPHDT,1.0,T" -> "$GPHDT,1.0,T*hh" with the right checksum.
inline std::string Sentence(std::string_view body) { return std::string(body) + "*" + Hex2(Xor(body.substr(1))); }

// "s:GP0001,n:1" -> "\s:GP0001,n:1*hh\" with the right checksum.
inline std::string Tag(std::string_view params) { return "\\" + std::string(params) + "*" + Hex2(Xor(params)) + "\\"; }

}  // namespace nmeatest
