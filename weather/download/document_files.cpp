#include "weather/download/document_files.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/win/code_page.h"

namespace weatherdl {

bool ReadTextFileAnyEncoding(const std::string& path, std::string* text) {
    if (!text) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    const std::string bytes = s.str();
    if (bytes.empty() || bytes.size() != static_cast<size_t>(st.st_size)) return false;
    const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
    const unsigned char b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    const bool little = b0 == 0xFF && b1 == 0xFE;
    const bool big = b0 == 0xFE && b1 == 0xFF;
    if ((little || big) && bytes.size() > 2) {
        // One byte behind the mark holds no whole character: nothing to read.
        if (bytes.size() == 3) return false;
        std::string units = bytes.substr(2, (bytes.size() - 2) / 2 * 2);
        if (big)
            for (size_t i = 0; i + 1 < units.size(); i += 2) std::swap(units[i], units[i + 1]);
        *text = win::Utf16ToCp1252(win::BytesToUtf16(units));
        return true;
    }
    *text = bytes;
    return true;
}

bool WriteUtf16File(const std::string& path, const std::string& text, win::FileAccess access) {
    return win::ReplaceFileContents(path, "\xFF\xFE" + win::Utf16ToBytes(win::Cp1252ToUtf16(text)), access);
}

bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace weatherdl
