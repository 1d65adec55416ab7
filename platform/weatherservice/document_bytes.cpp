#include "platform/weatherservice/document_bytes.h"

#include "platform/win/code_page.h"

namespace weatherservice {

std::string DocumentBytes(std::string_view text) { return "\xFF\xFE" + win::Utf16ToBytes(win::Cp1252ToUtf16(text)); }

std::string DocumentText(std::string_view bytes) {
    if (bytes.size() < 2) return std::string(bytes);
    const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
    const unsigned char b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return win::Utf16ToCp1252(win::BytesToUtf16(bytes.substr(2)));
    if (b0 == 0xFE && b1 == 0xFF) {
        std::string swapped(bytes.substr(2));
        for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
        return win::Utf16ToCp1252(win::BytesToUtf16(swapped));
    }
    return std::string(bytes);
}

}  // namespace weatherservice
