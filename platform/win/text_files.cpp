#include "platform/win/text_files.h"

#include <sys/stat.h>

#include "platform/win/code_page.h"

namespace win {

std::string Utf16FileBytes(std::string_view text) { return "\xFF\xFE" + Utf16ToBytes(Cp1252ToUtf16(text)); }

std::string TextOfFileBytes(std::string_view bytes) {
    if (bytes.size() < 2) return std::string(bytes);
    const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
    const unsigned char b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return Utf16ToCp1252(BytesToUtf16(bytes.substr(2)));
    if (b0 == 0xFE && b1 == 0xFF) {
        std::string swapped(bytes.substr(2));
        for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
        return Utf16ToCp1252(BytesToUtf16(swapped));
    }
    return std::string(bytes);
}

bool ReadTextFileAnyEncoding(const std::filesystem::path& file, std::string* text) {
    if (!text) return false;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string bytes;
    if (!ReadFileBytes(file, &bytes) || bytes.empty() || bytes.size() != static_cast<size_t>(st.st_size)) return false;
    const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
    const unsigned char b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    const bool marked = (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
    if (marked && bytes.size() == 3) return false;
    *text = marked && bytes.size() > 2 ? TextOfFileBytes(bytes) : bytes;
    return true;
}

bool WriteUtf16File(const std::filesystem::path& file, std::string_view text, FileAccess access) {
    return ReplaceFileContents(file, Utf16FileBytes(text), access);
}

}  // namespace win
