#include "shell/settingsfile/mask_text.h"

namespace settingsfile {

void MaskTextToFlags(const std::string& text, const FieldRef& flags)
{
    for (std::size_t i = 0; i < 26; ++i)
        flags.setFlag(i, true);
    std::size_t first = 0;
    for (auto it = text.rbegin(); it != text.rend() && first < 32; ++it, first += 4) {
        const char c = *it;
        int nibble = -1;
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        if (nibble < 0)
            continue;
        for (std::size_t b = 0; b < 4; ++b)
            flags.setFlag(first + b, (nibble >> b) & 1);
    }
}

std::string FlagsToMaskText(const FieldRef& flags)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s(8, '0');
    for (std::size_t d = 0; d < 8; ++d) {
        int nibble = 0;
        for (std::size_t b = 0; b < 4; ++b)
            if (flags.flag(d * 4 + b))
                nibble |= 1 << b;
        s[7 - d] = kDigits[nibble];
    }
    return s;
}

}  // namespace settingsfile
