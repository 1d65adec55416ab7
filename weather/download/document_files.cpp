#include "weather/download/document_files.h"

#include <sys/stat.h>

#include "platform/weatherservice/document_bytes.h"

namespace weatherdl {

bool ReadTextFileAnyEncoding(const std::string& path, std::string* text) {
    if (!text) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string bytes;
    if (!win::ReadFileBytes(path, &bytes) || bytes.empty() || bytes.size() != static_cast<size_t>(st.st_size))
        return false;
    const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
    const unsigned char b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    const bool little = b0 == 0xFF && b1 == 0xFE;
    const bool big = b0 == 0xFE && b1 == 0xFF;
    // One byte behind the mark holds no whole character: nothing to read.
    if ((little || big) && bytes.size() == 3) return false;
    // A mark with nothing behind it is read as 8-bit text.
    *text = (little || big) && bytes.size() > 2 ? weatherservice::DocumentText(bytes) : bytes;
    return true;
}

bool WriteUtf16File(const std::string& path, const std::string& text, win::FileAccess access) {
    return win::ReplaceFileContents(path, weatherservice::DocumentBytes(text), access);
}

bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace weatherdl
