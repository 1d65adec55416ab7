#include "shell/navtex/navtex_mask.h"

namespace shell::navtex {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr int kNavtexLetters = 26;

}  // namespace

void NavtexMaskToFlags(const std::string& mask, bool* flags, bool defaultValue) {
    for (int i = 0; i < kNavtexLetters; ++i) flags[i] = defaultValue;
    const int length = static_cast<int>(mask.size());
    for (int k = 0; k < length && 4 * k + 3 < kNavtexMaskFlags; ++k) {
        const int value = HexDigitValue(mask[static_cast<std::size_t>(length - 1 - k)]);
        if (value < 0) continue;
        for (int bit = 0; bit < 4; ++bit) flags[4 * k + bit] = (value >> bit) & 1;
    }
}

std::string NavtexFlagsToMask(const bool* flags, int count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string mask;
    for (int k = 0; 4 * k < count - 3; ++k) {
        const int value =
            int(flags[4 * k]) + 2 * int(flags[4 * k + 1]) + 4 * int(flags[4 * k + 2]) + 8 * int(flags[4 * k + 3]);
        mask.insert(mask.begin(), kDigits[value]);
    }
    return mask;
}

std::string NavtexMaskText(const std::string& mask) {
    bool flags[kNavtexMaskFlags] = {};
    NavtexMaskToFlags(mask, flags, true);
    std::string text;
    int letter = 0;
    while (letter < kNavtexLetters) {
        if (!flags[letter]) {
            ++letter;
            continue;
        }
        int last = letter;
        while (last + 1 < kNavtexLetters && flags[last + 1]) ++last;
        if (!text.empty()) text += ", ";
        const int run = last - letter + 1;
        if (run >= 3) {
            text += char('A' + letter);
            text += '-';
            text += char('A' + last);
        } else {
            for (int i = letter; i <= last; ++i) {
                if (i > letter) text += ", ";
                text += char('A' + i);
            }
        }
        letter = last + 1;
    }
    return text.empty() ? "<empty>" : text;
}

}  // namespace shell::navtex
