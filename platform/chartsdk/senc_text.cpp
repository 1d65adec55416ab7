#include "platform/chartsdk/senc_text.h"

namespace chartsdk {

namespace {

// 0x80 .. 0x9F of code page 1252; 0 where the code page has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::u16string WidenCp1252(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0)
            wide.push_back(kHigh[b - 0x80] ? kHigh[b - 0x80] : static_cast<char16_t>(b));
        else
            wide.push_back(static_cast<char16_t>(b));
    }
    return wide;
}

std::string NarrowCp1252(const std::u16string& text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            narrow.push_back(static_cast<char>(c));
            continue;
        }
        char out = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == c) out = static_cast<char>(0x80 + i);
        narrow.push_back(out);
    }
    return narrow;
}

}  // namespace chartsdk
