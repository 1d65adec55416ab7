#include "shell/text/text_file.h"

#include <fstream>
#include <system_error>

#include "platform/win/code_page.h"

bool ReadTextFileAnyEncoding(const std::filesystem::path& file, std::string& text) {
    text.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)) || in.gcount() != static_cast<std::streamsize>(size))
        return false;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const bool littleEndian = bytes.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE;
    const bool bigEndian = bytes.size() >= 2 && b(0) == 0xFE && b(1) == 0xFF;
    if (!littleEndian && !bigEndian) {
        text = std::move(bytes);
        return true;
    }
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += littleEndian ? static_cast<char16_t>(b(i) | (b(i + 1) << 8))
                              : static_cast<char16_t>((b(i) << 8) | b(i + 1));
    text = win::Utf16ToCp1252(units);
    return true;
}
